// temporary.h - a new folder of the test's own in the temporary folder.
#ifndef GAUSS_JORDAN_TESTS_TEMPORARY_H
#define GAUSS_JORDAN_TESTS_TEMPORARY_H

#include <filesystem>
#include <string>
#include <system_error>

// The first name not yet taken, made at once, so that two tests running at
// the same time never share one. A name another test holds, or is just
// removing (mkdir then fails while the folder is gone), is passed over.
inline std::filesystem::path new_temporary_folder(const std::string &purpose)
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int k = 0; k < 100000; ++k) {
        std::filesystem::path folder = temporary / ("gauss-jordan-" + purpose + "-" + std::to_string(k));
        std::error_code taken;
        if (std::filesystem::create_directory(folder, taken))
            return folder;
    }
    throw std::filesystem::filesystem_error("no folder of its own can be made", temporary,
                                            std::make_error_code(std::errc::file_exists));
}

#endif
