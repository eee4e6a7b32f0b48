# Cross-builds for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu,
# tested under qemu-riscv64 (Debian's qemu-user):
#   cmake -S . -B build-riscv64-linux-gnu -DCMAKE_TOOLCHAIN_FILE=cmake/riscv64-linux-gnu.cmake
set(GJ_CROSS_PREFIX riscv64-linux-gnu)
set(GJ_CROSS_PROCESSOR riscv64)
set(GJ_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
