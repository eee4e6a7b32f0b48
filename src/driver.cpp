// driver.cpp - the session: the banner, the size prompt and the loop over
// the sizes entered.
#include "driver.h"

#include <cstdint>

#include "console.h"
#include "engine.h"
#include "matrix.h"
#include "output.h"
#include "report.h"
#include "steps.h"

namespace {

// A, B, C, the product and the scale vector: 4n^2 + n doubles. Counted in
// doubles, not bytes: the count stays below 2^64 for every n of 32 bits
// (2^64 - 2^34 + 2^31 + 3 at n = 2^31 - 1), where the bytes, about 2^67,
// would not.
bool fits_in_memory(int n)
{
    std::uint64_t count = static_cast<std::uint64_t>(n);
    std::uint64_t doubles = 4 * count * count + count;
    return doubles <= usable_memory() / sizeof(double);
}

// The saved rows of the printouts beside A, B, C and s. They only make the
// printouts faster: where they would not fit, the printouts go without
// them, rather than take what a limit of the process's memory does not
// allow (the kernel then ends the program without a word).
bool saved_rows_fit(int n)
{
    std::uint64_t count = static_cast<std::uint64_t>(n);
    std::uint64_t matrices = (3 * count * count + count) * sizeof(double);
    std::uint64_t usable = usable_memory();
    return matrices <= usable && saved_rows_size(n) <= usable - matrices;
}

} // namespace

int read_matrix_size(ByteSource &console)
{
    for (;;) {
        put_text(texts::size_prompt);
        flush_output();
        Answer answer = read_size_answer(console);
        switch (answer.kind) {
        case AnswerKind::end:
            put_text(texts::line_end);
            return -1;
        case AnswerKind::not_integer:
            put_text(texts::size_not_integer);
            break;
        case AnswerKind::below_minus_one:
            put_text(texts::size_below_zero);
            break;
        case AnswerKind::too_large:
            put_text(texts::size_too_large);
            break;
        case AnswerKind::size:
            if (answer.size == -1 || fits_in_memory(answer.size))
                return answer.size;
            put_text(texts::size_too_large);
            break;
        }
    }
}

void run_iteration(int n)
{
    Matrix A = new_matrix(n);
    if (A == nullptr) {
        put_text(texts::size_too_large);
        return;
    }
    load_matrix_file(A, n);
    report_matrix(A, n);
    free_matrix(A);
}

SavedRowCounts report_matrix(Matrix A, int n, bool saved_rows)
{
    SavedRowCounts counts{0, 0};
    Matrix B = new_matrix(n);
    Matrix C = new_matrix(n);
    row_scale s = new_vector(n);
    if (B != nullptr && C != nullptr && s != nullptr) {
        set_identity(B, n);
        copy_matrix(A, C, n);

        if (saved_rows && saved_rows_fit(n))
            open_saved_rows(n);
        section_header(texts::section_rule, Section::original);
        print_pair(A, B, n);
        gauss_jordan(A, B, s, n);
        normalize_rows(A, B, n);
        section_header(texts::section_rule, Section::result);
        print_pair(A, B, n);
        // Freed before the product is allocated, so that the saved rows are
        // never what keeps a size from fitting.
        counts = saved_row_counts();
        close_saved_rows();
        verify_inverse(C, B, n);
        step_end();
    } else {
        put_text(texts::size_too_large);
    }
    free_vector(s);
    free_matrix(C);
    free_matrix(B);
    return counts;
}

int run_program()
{
    put_text(texts::caution);
    put_text(texts::banner_1);
    put_text(texts::banner_2);
    put_text(texts::banner_3);
    put_text(texts::banner_4);
    put_text(texts::banner_end_rule);

    ByteSource console;
    unsigned char block[source_block];
    open_fd_source(console, console_fd, block, sizeof block);
    for (int n = read_matrix_size(console); n != -1; n = read_matrix_size(console))
        run_iteration(n);
    finish_output();
    return 0;
}
