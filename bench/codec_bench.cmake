# JSON codec against simdjson's parse alone and against nlohmann::json with case-insensitive extraction.
# Build in Release to compare:  cmake -S . -B build-codec-rel -DCMAKE_BUILD_TYPE=Release && \
#   cmake --build build-codec-rel --target codec_bench && build-codec-rel/bench/codec_bench
find_package(nlohmann_json REQUIRED)
find_package(simdjson REQUIRED)
ff_bench(codec_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/codec_bench.cpp
  LIBS ff_net ff_models nlohmann_json::nlohmann_json simdjson::simdjson)
