// The report's printouts: the pair printout and its saved rows, the
// verification; exact bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "driver.h"
#include "matrix.h"
#include "number.h"
#include "output.h"
#include "report.h"
#include "support.h"

namespace {

TEST(PairPrintout, Layout)
{
    Matrix A = make_matrix(2, {2, -0.0, 12345.678, -2.2e-16});
    Matrix B = make_matrix(2, {1, 0, 0, 0.5});
    std::string printed = capture_output([&] { print_pair(A, B, 2); });
    EXPECT_EQ(printed,
              "\xC7\xE0\xB7\xC4\n"
              "   2.00000  -0.00000     |        1.00000   0.00000\n"
              "12345.67800  -0.00000     |        0.00000   0.50000\n");
    EXPECT_EQ(capture_output([&] { print_pair(A, B, 0); }), "\xC7\xE0\xB7\xC4\n");
    EXPECT_EQ(capture_output([&] { print_pair(A, B, -3); }), "\xC7\xE0\xB7\xC4\n");
    free_matrix(A);
    free_matrix(B);
}

// --- the saved rows of the pair printouts ----------------------------------

// The rows of a pair printout of 2 x 2 matrices, title left out.
std::string rows_of(const std::string &printout)
{
    return printout.substr(texts::pair_title.cp949.size());
}

// One entry changed between two printouts: the second printout, through
// the saved rows, must show the new value, however close its bits lie.
TEST(SavedRows, AChangedEntryIsPrintedAnew)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double before, after;
        const char *row;   // row 0 of the second printout
    };
    const Case cases[] = {
        {0.0, -0.0, "   1.00000  -0.00000     |        1.00000   0.00000\n"},
        {-0.0, 0.0, "   1.00000   0.00000     |        1.00000   0.00000\n"},
        {1.0, std::nextafter(1.0, 2.0), "   1.00000   1.00000     |        1.00000   0.00000\n"},
        {nan, 1.0, "   1.00000   1.00000     |        1.00000   0.00000\n"},
        {1.0, nan, "   1.00000       nan     |        1.00000   0.00000\n"},
        {from_bits(0xFFF8000000000000), 0.0, "   1.00000   0.00000     |        1.00000   0.00000\n"},
        {12345.678, 2.0, "   1.00000   2.00000     |        1.00000   0.00000\n"},   // a wide field first
        {2.0, 12345.678, "   1.0000012345.67800     |        1.00000   0.00000\n"},
    };
    for (const Case &c : cases) {
        Matrix A = make_matrix(2, {1, c.before, 3, 4});
        Matrix B = make_matrix(2, {1, 0, 0, 1});
        open_saved_rows(2);
        std::string first = capture_output([&] { print_pair(A, B, 2); });
        A[0][1] = c.after;
        std::string second = capture_output([&] { print_pair(A, B, 2); });
        SavedRowCounts counts = saved_row_counts();
        close_saved_rows();
        EXPECT_EQ(rows_of(second), std::string(c.row) +
                  "   3.00000   4.00000     |        0.00000   1.00000\n") << c.row;
        // Row 0's left side formatted again; row 1 and the right sides reused.
        EXPECT_EQ(counts.formatted, 8u + 2u) << c.row;
        EXPECT_EQ(counts.reused, 6u) << c.row;
        free_matrix(A);
        free_matrix(B);
    }
}

TEST(SavedRows, BelongToOneSize)
{
    Matrix A = make_matrix(2, {1, 2, 3, 4});
    Matrix B = make_matrix(2, {1, 0, 0, 1});
    const std::string rows = "   1.00000   2.00000     |        1.00000   0.00000\n"
                             "   3.00000   4.00000     |        0.00000   1.00000\n";
    open_saved_rows(2);
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(saved_row_counts().formatted, 8u);
    EXPECT_EQ(saved_row_counts().reused, 8u);
    // Another size's printout goes around the saved rows.
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 1); })),
              "   1.00000     |        1.00000\n");
    EXPECT_EQ(saved_row_counts().formatted + saved_row_counts().reused, 16u);
    close_saved_rows();
    // Closed, they are not used...
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(saved_row_counts().formatted + saved_row_counts().reused, 0u);
    // ...and nothing carries over to the next size, even of the same n.
    open_saved_rows(2);
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(saved_row_counts().formatted, 8u);
    EXPECT_EQ(saved_row_counts().reused, 0u);
    close_saved_rows();
    free_matrix(A);
    free_matrix(B);
}

// The whole report of a size is the same with the saved rows as without
// them: exchanges, residuals of either sign, zero pivots (NaNs and
// infinities), fields wider than ten columns.
TEST(SavedRows, TheReportIsTheSameWithoutThem)
{
    const std::vector<std::vector<double>> loaded = {
        {1, 2, 3, 4},
        {2, 1, 1, 4, 3, 3, 8, 7, 9},
        {1, 2, 3, 0, 0, 0, 4, 5, 6},
        {0, 0, 1, 0, 1, 0, 1, 0, 0},
        {20000, 1, 0.5, 1, -3000, 2, 7, 1e-300, 1e300},
        {-2, 1, 1, 1},
        {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18},
    };
    for (const std::vector<double> &entries : loaded) {
        int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(entries.size()))));
        std::string reports[2];
        for (int saved = 0; saved < 2; ++saved) {
            Matrix A = make_matrix(n, entries);
            SavedRowCounts counts{0, 0};
            reports[saved] = capture_output([&] { counts = report_matrix(A, n, saved != 0); });
            EXPECT_EQ(counts.reused > 0, saved != 0) << "size " << n;
            free_matrix(A);
        }
        EXPECT_EQ(reports[1], reports[0]) << "size " << n;
    }
}

// Rows longer than the output buffer: the widest fields, with saved rows
// (sizes up to the buffer's reach) and without them (larger ones).
TEST(SavedRows, RowsLongerThanTheBuffer)
{
    const double largest = std::numeric_limits<double>::max();
    for (int n : {700, 800}) {
        Matrix A = new_matrix(n), B = new_matrix(n);
        for (int j = 0; j < n; ++j) {
            A[0][j] = largest;
            B[0][j] = -largest;
        }
        std::string row0, zero_side;
        char field[max_field_size];
        for (int j = 0; j < n; ++j)
            row0.append(field, format_field(largest, FieldFormat::pair_entry, field));
        row0 += texts::pair_separator.cp949;
        for (int j = 0; j < n; ++j)
            row0.append(field, format_field(-largest, FieldFormat::pair_entry, field));
        for (int j = 0; j < n; ++j)
            zero_side.append(field, format_field(0.0, FieldFormat::pair_entry, field));
        ASSERT_GT(row0.size(), output_buffer_size);
        std::string expected = std::string(texts::pair_title.cp949) + row0 + "\n";
        for (int i = 1; i < n; ++i)
            expected += zero_side + std::string(texts::pair_separator.cp949) + zero_side + "\n";

        open_saved_rows(n);
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(capture_output([&] { print_pair(A, B, n); }), expected) << "size " << n;
        EXPECT_EQ(saved_row_counts().reused, n <= 700 ? 4u * (n - 1u) * n : 0u) << "size " << n;
        close_saved_rows();
        free_matrix(A);
        free_matrix(B);
    }
}

// The size check's figure for the saved rows: for each of the 2n^2 places
// of a pair printout a double and a field of ten columns. Too small a
// figure would let a container's memory limit end the program without a
// word where the size check would have said so.
TEST(SavedRows, TheirMemoryAsTheSizeCheckCountsIt)
{
    const struct {
        int n;
        std::uint64_t bytes;
    } sizes[] = {{-1, 0}, {0, 0}, {1, 36}, {150, 810000}, {1000, 36000000}, {46341, 77309578116u}};
    for (const auto &size : sizes)
        EXPECT_EQ(saved_rows_size(size.n), size.bytes) << "size " << size.n;
    EXPECT_EQ(saved_rows_size(1), 2 * (sizeof(double) + field_width));
}

const std::string verification_header =
    "\n\n-----------------------------------------------------------------------\n"
    "5. Verification"
    "\n-----------------------------------------------------------------------\n" +
    std::string(texts::verification_note.cp949);

// The product of the loaded matrix and an inverse, in the order of k.
TEST(Verification, Products)
{
    struct Case {
        int n;
        std::vector<double> C, B;
        const char *rows;
    };
    const Case cases[] = {
        // 0.6*4 + -0.2*7 etc.: residuals of a few ulps, one negative.
        {2, {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}, "    1.0000    0.0000\n   -0.0000    1.0000\n"},
        {2, {2, 1, 1, 1}, {1, -1, -1, 2}, "    1.0000    0.0000\n    0.0000    1.0000\n"},
        {1, {3}, {1.0 / 3.0}, "    1.0000\n"},
        {0, {}, {}, ""},
        {1, {1e6}, {1}, "1000000.0000\n"},
        {1, {-2}, {INFINITY}, "      -inf\n"},
    };
    for (const Case &c : cases) {
        Matrix C = make_matrix(c.n, c.C);
        Matrix B = make_matrix(c.n, c.B);
        std::string printed = capture_output([&] { verify_inverse(C, B, c.n); });
        EXPECT_EQ(printed, verification_header + c.rows + "\n");
        free_matrix(C);
        free_matrix(B);
    }
}

} // namespace
