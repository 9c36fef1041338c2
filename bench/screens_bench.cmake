# The real screens' frames: home, land, arena, chest and combat (in its dice playback), built from
# their layouts against recorded server replies, drawn by the software renderer at 1920 × 1080.
# Build in Release to compare:  cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_TESTS=OFF && \
#   cmake --build build-rel --target screens_bench && build-rel/bench/screens_bench --benchmark_repetitions=5
if(TARGET ff_app)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  find_package(nlohmann_json REQUIRED)
  find_package(Threads REQUIRED)
  ff_bench(screens_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp
    LIBS ff_app PkgConfig::HTTPLIB nlohmann_json::nlohmann_json Threads::Threads)
  target_include_directories(screens_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
