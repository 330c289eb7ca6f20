# What the Windows build adds to the project: the wine prefix that ctest runs
# the programs in, and the libraries it compiles from source for itself.
include(${CMAKE_CURRENT_LIST_DIR}/wine-prefix.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian-sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/test-libraries.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/gui-libraries.cmake)
