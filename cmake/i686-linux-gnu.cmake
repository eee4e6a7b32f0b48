# Cross-builds for 32-bit x86 Linux with Debian's g++-i686-linux-gnu, tested
# under qemu-i386 (Debian's qemu-user):
#   cmake -S . -B build-i686-linux-gnu -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
# The project's CMakeLists.txt adds -msse2 -mfpmath=sse for this target.
set(GJ_CROSS_PREFIX i686-linux-gnu)
set(GJ_CROSS_PROCESSOR i686)
set(GJ_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
