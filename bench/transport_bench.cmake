find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
ff_bench(transport_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/transport_bench.cpp
         LIBS ff_net Threads::Threads CURL::libcurl)
