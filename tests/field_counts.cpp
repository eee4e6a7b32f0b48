// field_counts.cpp - counts the pair fields formatted and reused, by standing
// in for format_changed_fields at link time: the test and benchmark programs
// link with -Wl,--wrap on its name, so every call from the report comes here
// first and goes on to the real writer.
#include <cstring>

#include "number.h"
#include "support.h"

namespace {
FieldCounts counts;
}

FieldCounts field_counts() { return counts; }
void reset_field_counts() { counts = FieldCounts{}; }

// The names that --wrap gives the report's call and the real function
// (format_changed_fields(const double *, double *, char *, int, char *),
// mangled).
extern "C" std::size_t __real__Z21format_changed_fieldsPKdPdPciS2_(const double *, double *, char *,
                                                                   int, char *);

extern "C" std::size_t __wrap__Z21format_changed_fieldsPKdPdPciS2_(const double *values, double *saved,
                                                                   char *saved_text, int count, char *out)
{
    std::size_t size = static_cast<std::size_t>(count > 0 ? count : 0);
    if (std::memcmp(values, saved, size * sizeof(double)) == 0)
        counts.reused += size;
    else
        counts.formatted += size;
    return __real__Z21format_changed_fieldsPKdPdPciS2_(values, saved, saved_text, count, out);
}
