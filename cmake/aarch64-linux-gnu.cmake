# Cross-builds for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The runtime is linked statically, so the program and its tests run under
# qemu-aarch64 (Debian's qemu-user) with no target libraries installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GJ_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${GJ_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${GJ_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GJ_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(GJ_QEMU qemu-aarch64)
if(GJ_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GJ_QEMU})
endif()
