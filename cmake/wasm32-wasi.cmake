# Builds the program for WebAssembly (wasm32-wasi) with Debian's clang 14,
# wasi-libc and libc++ (clang-14, lld-14, wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32), for the web page and
# for node's WASI, which runs its tests:
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Debian's libc++ for wasm32 is built without exceptions.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)

find_program(GJ_NODE node)
if(GJ_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GJ_NODE} --no-warnings
      ${CMAKE_CURRENT_LIST_DIR}/../tests/e2e/run_wasi.mjs)
endif()
