// matrix.cpp - the matrix store and the reader of the data file.
#include "matrix.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "decimal.h"
#include "output.h"

// 0 when they are more than a size_t counts, which would wrap around to a
// block too small for them.
std::size_t matrix_bytes(std::size_t rows)
{
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    if (rows != 0 && rows > most / rows)
        return 0;
    std::size_t entries = rows * rows;
    if (entries > most / sizeof(double))
        return 0;
    // rows <= entries and a row reference is no larger than an entry, so
    // the table's bytes fit as the entries' do.
    static_assert(sizeof(double *) <= sizeof(double), "a row reference larger than an entry");
    std::size_t table = rows * sizeof(double *);
    if (entries * sizeof(double) > most - table)
        return 0;
    return table + entries * sizeof(double);
}

Matrix new_matrix(int n)
{
    std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t bytes = matrix_bytes(rows);
    if (rows != 0 && bytes == 0)
        return nullptr;
    // calloc gives the zero-filled entries; a zero-byte request may return
    // null, so ask for at least one byte.
    void *block = std::calloc(1, bytes != 0 ? bytes : 1);
    if (block == nullptr)
        return nullptr;
    Matrix M = static_cast<double **>(block);
    double *entries = reinterpret_cast<double *>(M + rows);
    for (std::size_t i = 0; i < rows; ++i)
        M[i] = entries + i * rows;
    return M;
}

row_scale new_vector(int n)
{
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 1;
    return static_cast<double *>(std::calloc(count, sizeof(double)));
}

void free_matrix(Matrix M) { std::free(M); }
void free_vector(row_scale s) { std::free(s); }

void set_identity(Matrix M, int n)
{
    for (int i = 0; i < n; ++i)
        M[i][i] = 1.0;
}

void copy_matrix(Matrix source, Matrix destination, int n)
{
    for (int i = 0; i < n; ++i)
        std::memcpy(destination[i], source[i],
                    static_cast<std::size_t>(n) * sizeof(double));
}

// A file that cannot be read to its end is as good as one that cannot be
// opened: the entries not yet read would stay 0, and the report would show
// a matrix that is not the file's.
void load_matrix_file(Matrix M, int n)
{
    int fd = open_file("matrix.txt");
    if (fd >= 0) {
        ByteSource data;
        unsigned char block[source_block];
        open_fd_source(data, fd, block, sizeof block);
        read_matrix(data, M, n);
        close_file(fd);
        if (!data.failed)
            return;
    }
    put_text(texts::file_error);
    end_program(101);
}

void read_matrix(ByteSource &data, Matrix M, int n)
{
    read_matrix_to(data, M, n, 0, false);
}

void read_matrix_to(ByteSource &data, Matrix M, int n, int digits, bool chopping)
{
    end_at_ctrl_z(data);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            read_number_to(data, M[i][j], digits, chopping);
}
