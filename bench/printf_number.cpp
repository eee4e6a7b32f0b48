// printf_number.cpp - the number fields written with snprintf, one call per
// number: the measure the fast writer is compared with.
#include "number.h"

#include <cmath>
#include <cstdio>

std::size_t format_field(double value, FieldFormat format, char *out)
{
    if (std::isnan(value))   // the report's NaN has no sign
        return static_cast<std::size_t>(std::snprintf(out, max_field_size, "%10s", "nan"));
    return static_cast<std::size_t>(std::snprintf(
        out, max_field_size, format == FieldFormat::pair_entry ? "%10.5f" : "%10.4f", value));
}

std::size_t format_fields(const double *values, int count, FieldFormat format, char *out)
{
    char *at = out;
    for (int j = 0; j < count; ++j)
        at += format_field(values[j], format, at);
    return static_cast<std::size_t>(at - out);
}

// The reference formats every number, so it ignores the saved rows.
SideWritten format_pair_side(const double *values, double *, char *, int count, char *out)
{
    return {format_fields(values, count, FieldFormat::pair_entry, out), false};
}
