# The part that the Linux cross toolchain files share; each sets
# GJ_CROSS_PREFIX (Debian's compiler prefix), GJ_CROSS_PROCESSOR and GJ_QEMU
# (the qemu-user program that runs the result) and includes this file. The
# runtime is linked statically, so the program and its tests run under qemu
# with no target libraries installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${GJ_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${GJ_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${GJ_CROSS_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GJ_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(GJ_QEMU_PATH ${GJ_QEMU})
if(GJ_QEMU_PATH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GJ_QEMU_PATH})
endif()
