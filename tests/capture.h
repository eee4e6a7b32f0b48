// capture.h - runs a piece of the program with standard output sent to a
// file, and returns what it wrote.
#ifndef GAUSS_JORDAN_TESTS_CAPTURE_H
#define GAUSS_JORDAN_TESTS_CAPTURE_H

#include <cstdio>
#include <functional>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "output.h"

inline std::string capture_output(const std::function<void()> &run)
{
    std::fflush(stdout);
    std::FILE *file = std::tmpfile();
    int saved = dup(1);
    dup2(fileno(file), 1);
    run();
    flush_output();
    dup2(saved, 1);
    close(saved);
    std::string text;
    std::rewind(file);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

#endif
