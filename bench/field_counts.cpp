// field_counts.cpp - how many fields of the pair printouts one size formats
// and how many it takes from the saved rows.
//
//   field_counts [N] [SEED]
//
// Runs the report of size N (150 by default) on a matrix of random entries
// from -10 to 10 (the distribution of bench_report's), as the driver does
// it (report_matrix), standard output to /dev/null, and prints the counts.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <unistd.h>

#include "driver.h"
#include "matrix.h"
#include "output.h"

int main(int argc, char **argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 150;
    if (n <= 0)
        return 2;
    Matrix A = new_matrix(n);
    std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 42);
    std::uniform_real_distribution<double> entry(-10.0, 10.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            A[i][j] = entry(random);

    int saved_stdout = dup(1);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    SavedRowCounts counts = report_matrix(A, n);
    flush_output();
    dup2(saved_stdout, 1);

    double all = static_cast<double>(counts.formatted + counts.reused);
    std::printf("n = %d: %llu pair fields, %llu formatted (%.1f%%), %llu reused (%.1f%%)\n", n,
                static_cast<unsigned long long>(counts.formatted + counts.reused),
                static_cast<unsigned long long>(counts.formatted), 100.0 * static_cast<double>(counts.formatted) / all,
                static_cast<unsigned long long>(counts.reused), 100.0 * static_cast<double>(counts.reused) / all);
    free_matrix(A);
    return 0;
}
