find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
ff_bench(transport_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/transport_bench.cpp
         LIBS ff_net PkgConfig::BENCH_HTTPLIB Threads::Threads CURL::libcurl)
