# Cross-builds for 32-bit ARM Linux with hardware floating point (armhf)
# with Debian's g++-arm-linux-gnueabihf, tested under qemu-arm (Debian's
# qemu-user):
#   cmake -S . -B build-arm-linux-gnueabihf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(GJ_CROSS_PREFIX arm-linux-gnueabihf)
set(GJ_CROSS_PROCESSOR arm)
set(GJ_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
