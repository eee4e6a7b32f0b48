// driver.cpp - the program entry and the loop over the sizes entered.
#include "driver.h"

#include <cstdint>

#include "console.h"
#include "engine.h"
#include "matrix.h"
#include "output.h"
#include "report.h"

namespace {

// A, B, C, the product and the scale vector: 8 * (4n^2 + n) bytes, which
// stays below 2^64 for every n of 32 bits.
bool fits_in_memory(int n)
{
    std::uint64_t count = static_cast<std::uint64_t>(n);
    std::uint64_t doubles = 4 * count * count + count;
    return doubles <= physical_memory() / sizeof(double);
}

} // namespace

int read_matrix_size(ByteSource &console)
{
    for (;;) {
        put_text(text::size_prompt);
        flush_output();
        Answer answer = read_size_answer(console);
        switch (answer.kind) {
        case answer_end:
            put_text("\n");
            return -1;
        case answer_not_integer:
            put_text(text::size_not_integer);
            break;
        case answer_below_zero:
            put_text(text::size_below_zero);
            break;
        case answer_too_large:
            put_text(text::size_too_large);
            break;
        case answer_size:
            if (answer.size == -1 || fits_in_memory(answer.size))
                return answer.size;
            put_text(text::size_too_large);
            break;
        }
    }
}

void run_iteration(int n)
{
    Matrix A = new_matrix(n);
    if (A == nullptr) {
        put_text(text::size_too_large);
        return;
    }
    load_matrix_file(A, n);
    Matrix B = new_matrix(n);
    Matrix C = new_matrix(n);
    row_scale s = new_vector(n);
    if (B != nullptr && C != nullptr && s != nullptr) {
        set_identity(B, n);
        copy_matrix(A, C, n);

        open_pair_memory(n);
        section_header(text::section_rule, text::original);
        print_pair(A, B, n);
        gauss_jordan(A, B, s, n);
        normalize_rows(A, B, n);
        section_header(text::section_rule, text::result);
        print_pair(A, B, n);
        // Freed before the product is made: the memory must not be what
        // keeps a size from fitting.
        close_pair_memory();
        verify_inverse(C, B, n);
    } else {
        put_text(text::size_too_large);
    }
    free_vector(s);
    free_matrix(C);
    free_matrix(B);
    free_matrix(A);
}

int main()
{
    put_text(text::caution);
    put_text(text::banner_1);
    put_text(text::banner_2);
    put_text(text::banner_3);
    put_text(text::banner_4);
    put_text(text::banner_end_rule);

    ByteSource console;
    open_fd_source(console, console_fd);
    for (int n = read_matrix_size(console); n != -1; n = read_matrix_size(console))
        run_iteration(n);
    flush_output();
    return 0;
}
