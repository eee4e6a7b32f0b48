// number.h - the number fields of the report: "%10.5f" and "%10.4f", exact.
#ifndef GAUSS_JORDAN_NUMBER_H
#define GAUSS_JORDAN_NUMBER_H

#include <cstddef>

// The fields are correctly rounded from the exact binary value (an exact
// half goes to the even neighbour), written as inf and -inf when infinite and
// as nan for every NaN whatever its sign bit, right-aligned in 10 columns, and
// never cut: the largest double takes 309 digits before the point.
constexpr std::size_t field_width = 10;
constexpr std::size_t max_field_size = 330;

// The report's two formats.
enum class FieldFormat {
    pair_entry,      // "%10.5f": every entry of a pair printout
    product_entry    // "%10.4f": every entry of the verification product
};

// Writes one field at out, which must have room for max_field_size bytes;
// returns the field's length.
std::size_t format_field(double value, FieldFormat format, char *out);

// Writes count fields one after another; out must have room for
// count * max_field_size bytes. Returns the length written.
std::size_t format_fields(const double *values, int count, FieldFormat format, char *out);

// One side of a pair row, given the side last printed in the same place:
// saved holds its values and saved_text their fields of ten columns. A side
// bit for bit the saved one takes the saved text whole; any other is
// formatted whole, and saved with its text when every field takes ten
// columns. out must have room for count * max_field_size bytes.
struct SideWritten {
    std::size_t length;   // bytes written at out
    bool reused;          // the saved text was copied, nothing formatted
};
SideWritten format_pair_side(const double *values, double *saved, char *saved_text,
                             int count, char *out);

#endif
