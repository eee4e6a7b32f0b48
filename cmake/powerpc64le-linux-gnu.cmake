# Cross-builds for 64-bit little-endian POWER Linux with Debian's
# g++-powerpc64le-linux-gnu, tested under qemu-ppc64le (Debian's qemu-user):
#   cmake -S . -B build-powerpc64le-linux-gnu -DCMAKE_TOOLCHAIN_FILE=cmake/powerpc64le-linux-gnu.cmake
set(GJ_CROSS_PREFIX powerpc64le-linux-gnu)
set(GJ_CROSS_PROCESSOR ppc64le)
set(GJ_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
