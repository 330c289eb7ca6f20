# What the Windows build adds to the project: the wine prefix that ctest runs
# the programs in, and the libraries it compiles from source for itself.
include(${CMAKE_CURRENT_LIST_DIR}/wine-prefix.cmake)
# The programs' resources, compiled by mingw's windres.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/debian-sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/test-libraries.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/gui-libraries.cmake)

# Without sanitizers, GCC 12 at -O2 takes libstdc++'s std::optional for "may
# be used uninitialized" where it is not (GCC bug 80635); the sanitized Linux
# build never sees it. Here it stays a warning, not an error.
target_compile_options(zarvel_warnings INTERFACE -Wno-error=maybe-uninitialized)
