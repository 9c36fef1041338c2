ff_bench(reactive_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/reactive_bench.cpp LIBS ff_reactive)
