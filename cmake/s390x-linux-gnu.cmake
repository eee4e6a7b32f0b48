# Cross-builds for 64-bit IBM Z Linux, the one big-endian target, with
# Debian's g++-s390x-linux-gnu, tested under qemu-s390x (Debian's qemu-user):
#   cmake -S . -B build-s390x-linux-gnu -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(GJ_CROSS_PREFIX s390x-linux-gnu)
set(GJ_CROSS_PROCESSOR s390x)
set(GJ_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
