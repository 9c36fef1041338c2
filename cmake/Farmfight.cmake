# Helpers shared by every layer's CMakeLists.txt.

# ff_layer(NAME [DEPS target...]) builds the static library ff_NAME from every .cpp below src/NAME.
# Headers are included as "NAME/File.hpp" from the src/ root.
function(ff_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(sources)
    add_library(ff_${name} STATIC ${sources})
    target_include_directories(ff_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(ff_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(ff_${name} INTERFACE)
    target_include_directories(ff_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(ff_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ff_tests(NAME [LIBS target...] [DIR folder]) builds NAME_tests from every .cpp in tests/NAME (or DIR)
# and registers each GoogleTest case with CTest.
function(ff_tests name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_SOURCE_DIR}/tests/${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    FF_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FF_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES TIMEOUT 300)
endfunction()

# ff_bench(NAME SOURCES... [LIBS target...]) builds one Google Benchmark program.
function(ff_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE FF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# ff_list_targets(FILE) writes the name of every program and library that building "all" makes in
# this tree, one a line, for the set-up scripts' "building N targets" line.
function(ff_list_targets file)
  set(names "")
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT excluded)
        string(APPEND names "${target}\n")
      endif()
    endforeach()
  endwhile()
  file(WRITE ${file} "${names}")
endfunction()
