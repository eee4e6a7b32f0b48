// check_wasm.cpp - the data file's check (src/data_check.h) as the page's
// WebAssembly module, check.wasm: the program's own scanner and decimal
// converter, which the page asks what the program reads of its data file.
// The page writes the file into the room that file_room gives, then calls
// check_file, whose answer lies in the exported reading.
#include <cstddef>
#include <cstdint>

#include "data_check.h"
#include "platform.h"

// The end of the static data and the stack, where the memory that the
// linker lays out ends; the file lies from there.
extern unsigned char __heap_base;

namespace {

// numbers, entries, end, how (0 blanks, 1 Ctrl-Z, 2 a character), first
// empty entry, first number read as infinity, first read as 0 below the
// range (each -1 for none): doubles, which hold every count of a 4 GiB
// memory exactly, and which JavaScript reads as they are.
double reading[7];

double offset_or_none(std::size_t offset) { return offset == no_offset ? -1 : static_cast<double>(offset); }

constexpr std::size_t page = 65536;

} // namespace

// The check reads a block of memory and never a file. (The C library's
// strtod, which the converter uses here, scans through a stream and so
// links the stream's closing, seeking and writing, which it never calls:
// the page gives those three imports as calls that fail.)
long read_bytes(int, unsigned char *, std::size_t) { return -1; }

// Room for a file of size bytes, right after the linker's memory, which
// grows as far as it needs to; null when it cannot grow so far. Nothing
// else takes memory from there: the check allocates nothing.
extern "C" __attribute__((export_name("file_room"))) unsigned char *file_room(std::size_t size)
{
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(&__heap_base);
    std::uintptr_t have = __builtin_wasm_memory_size(0) * page;
    if (size > UINTPTR_MAX - start)
        return nullptr;
    if (start + size > have) {
        std::uintptr_t more = (start + size - have + page - 1) / page;
        if (__builtin_wasm_memory_grow(0, more) == SIZE_MAX)
            return nullptr;
    }
    return &__heap_base;
}

extern "C" __attribute__((export_name("check_file"))) double *check_file(std::size_t size)
{
    DataReading got = check_data(&__heap_base, size);
    reading[0] = static_cast<double>(got.numbers);
    reading[1] = static_cast<double>(got.entries);
    reading[2] = static_cast<double>(got.end);
    reading[3] = got.how == DataEnd::blanks ? 0 : got.how == DataEnd::ctrl_z ? 1 : 2;
    reading[4] = offset_or_none(got.first_empty);
    reading[5] = offset_or_none(got.first_infinite);
    reading[6] = offset_or_none(got.first_zeroed);
    return reading;
}
