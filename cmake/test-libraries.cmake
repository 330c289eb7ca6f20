# GoogleTest from Debian's /usr/src/googletest and Google Benchmark from
# Debian's source package, built for mingw. The project's find_package()
# calls for GTest and benchmark are answered by the targets made here.

# find_package(<name>) finds the targets already made instead of searching.
function(zarvel_provide_package name)
  string(TOLOWER ${name} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake "")
endfunction()

set(ZARVEL_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)

if(ZARVEL_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${ZARVEL_THIRD_PARTY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  zarvel_provide_package(GTest)
endif()

if(ZARVEL_BUILD_BENCH)
  zarvel_debian_sources(benchmark)
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_INSTALL_DOCS OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  # Checks that cannot run while cross-compiling; mingw-w64 has both.
  set(HAVE_STD_REGEX 1)
  set(HAVE_STEADY_CLOCK 1)
  # Debian's sources no longer read the version from git; it is passed in.
  set(GIT_VERSION 1.7.1)
  add_subdirectory(${ZARVEL_DEBIAN_SOURCES_DIR}/benchmark ${ZARVEL_THIRD_PARTY_DIR}/benchmark
                   EXCLUDE_FROM_ALL SYSTEM)
  zarvel_provide_package(benchmark)
endif()
