# Cross-build for Windows x86-64 with Debian's mingw-w64 (posix thread model,
# which std::thread needs). Test programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARVEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARVEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVEL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZARVEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every .exe carries its runtime (libgcc, libstdc++, winpthread) so it runs
# alone, on a user's machine as under wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)

# ctest starts the Windows programs through wine, in a prefix of the build
# tree's own; wine's own chatter and its Mono and Gecko installers stay off.
find_program(ZARVEL_WINE wine REQUIRED)
find_program(ZARVEL_WINESERVER wineserver REQUIRED)
set(ZARVEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(ZARVEL_WINE_ENV env WINEPREFIX=${ZARVEL_WINEPREFIX} WINEARCH=win64 WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARVEL_WINE_ENV} ${ZARVEL_WINE})
