// capture.h - runs a piece of the program with standard output sent to a
// file, and returns what it wrote.
#ifndef GAUSS_JORDAN_TESTS_CAPTURE_H
#define GAUSS_JORDAN_TESTS_CAPTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "output.h"
#include "temporary.h"

// A file of the test's own in a new temporary folder, not tmpfile(): on
// Windows that one is made in the root of the drive, which a user may not
// write.
inline std::string capture_output(const std::function<void()> &run)
{
    const std::filesystem::path folder = new_temporary_folder("capture");
    const std::filesystem::path path = folder / "stdout";
    std::string text;
    std::fflush(stdout);
    std::FILE *file = std::fopen(path.string().c_str(), "w+b");
    int saved = file != nullptr ? dup(1) : -1;
    if (saved < 0 || dup2(fileno(file), 1) < 0) {
        ADD_FAILURE() << "cannot send standard output to " << path;
        text = "<not captured>";
    } else {
        run();
        flush_output();
        dup2(saved, 1);
        std::rewind(file);
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
    }
    if (saved >= 0)
        close(saved);
    if (file != nullptr)
        std::fclose(file);
    std::filesystem::remove_all(folder);
    return text;
}

#endif
