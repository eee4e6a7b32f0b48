// temporary.h - a new folder of the test's own in the temporary folder.
#ifndef GAUSS_JORDAN_TESTS_TEMPORARY_H
#define GAUSS_JORDAN_TESTS_TEMPORARY_H

#include <filesystem>
#include <string>

// The first name not yet taken, made at once, so that two tests running at
// the same time never share one.
inline std::filesystem::path new_temporary_folder(const std::string &purpose)
{
    for (int k = 0;; ++k) {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("gauss-jordan-" + purpose + "-" + std::to_string(k));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}

#endif
