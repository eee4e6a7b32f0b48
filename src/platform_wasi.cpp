// platform_wasi.cpp - what the WebAssembly program has of its own: code
// page 949 on every stream, its memory, and the buffer of Asyncify.
#include <cstddef>

#include "platform.h"

// The web page decodes the program's bytes itself, and node's WASI passes
// them on as they are: both get the code page 949 bytes of the report.
Encoding stream_encoding(int) { return Encoding::cp949; }

// A WebAssembly program has one linear memory, of at most 4 GiB for wasm32,
// which grows as the allocator asks; what the host grants is learnt only
// from an allocation that fails.
std::uint64_t usable_memory() { return std::uint64_t(1) << 32; }

// Where the web page's runtime saves the call stack while the program waits
// for an answer (Binaryen's Asyncify unwinds it from the console read and
// winds it up again when the answer comes): a few hundred bytes for the
// frames from main down to the read, so 16 KiB leaves room.
alignas(16) static unsigned char asyncify_data[16384];
extern "C" __attribute__((export_name("asyncify_data"))) void *asyncify_data_start() { return asyncify_data; }
extern "C" __attribute__((export_name("asyncify_data_size"))) std::size_t asyncify_data_size()
{
    return sizeof asyncify_data;
}
