# Cross-builds the Windows program with Debian's MinGW-w64 (POSIX threads):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The runtime is linked statically, so the .exe runs on its own; tests run
# under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GJ_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GJ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GJ_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${GJ_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GJ_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(GJ_WINE wine)
if(GJ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GJ_WINE})
endif()
