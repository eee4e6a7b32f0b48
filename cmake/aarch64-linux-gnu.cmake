# Cross-builds for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu,
# tested under qemu-aarch64 (Debian's qemu-user):
#   cmake -S . -B build-aarch64-linux-gnu -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(GJ_CROSS_PREFIX aarch64-linux-gnu)
set(GJ_CROSS_PROCESSOR aarch64)
set(GJ_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
