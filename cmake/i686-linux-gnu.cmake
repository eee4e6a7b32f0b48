# Cross-builds for 32-bit x86 Linux with Debian's g++-i686-linux-gnu:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
# The runtime is linked statically, so the program and its tests run under
# qemu-i386 (Debian's qemu-user) with no target libraries installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(GJ_CROSS_PREFIX i686-linux-gnu)
set(CMAKE_C_COMPILER ${GJ_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${GJ_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GJ_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(GJ_QEMU qemu-i386)
if(GJ_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GJ_QEMU})
endif()
