# The CPU time of the whole client idling on a screen in a window, the idle loop side by side with
# a loop that draws every frame. Needs a display (a virtual one will do) and the development server:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target idle_bench && \
#   xvfb-run -a build-rel/bench/idle_bench --scene=HomeScene --seconds=10
if(TARGET ff_app AND TARGET farmfight-server)
  find_package(Threads REQUIRED)
  ff_bench(idle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/idle_bench.cpp LIBS ff_app Threads::Threads)
  target_include_directories(idle_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(idle_bench PRIVATE FF_FARMFIGHT_SERVER="$<TARGET_FILE:farmfight-server>")
  add_dependencies(idle_bench farmfight-server)
endif()
