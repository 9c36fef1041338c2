# One software-rendered 1920 × 1080 frame: empty, against 300 pictures and 100 texts.
# Build in Release to compare:  cmake -S . -B build-sdl-rel -DCMAKE_BUILD_TYPE=Release -DFARMFIGHT_SKIP=server && \
#   cmake --build build-sdl-rel --target render_bench && build-sdl-rel/bench/render_bench
if(TARGET ff_engine)
  ff_bench(render_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp LIBS ff_engine)
endif()
