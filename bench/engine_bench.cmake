if(TARGET ff_engine)
  ff_bench(engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp LIBS ff_engine ff_automation)
endif()
