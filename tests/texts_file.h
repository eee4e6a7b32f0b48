// texts_file.h - the program's texts as the tests expect them, read from the
// suite's one copy of them, tests/texts.json (kept apart from the program's
// own table, which is what it checks): its name -> its UTF-8 text.
#ifndef GAUSS_JORDAN_TESTS_TEXTS_FILE_H
#define GAUSS_JORDAN_TESTS_TEXTS_FILE_H

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

// The file holds one JSON object of strings, written as UTF-8; the only
// escapes in it are \n, \" and \\, which is all this reads.
inline std::map<std::string, std::string> read_test_texts(const char *path = GJ_TEST_TEXTS)
{
    std::FILE *file = std::fopen(path, "rb");
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot open ") + path);
    std::string json;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        json.append(buffer, got);
    std::fclose(file);

    std::map<std::string, std::string> texts;
    std::size_t at = 0;
    auto string_at = [&]() {
        at = json.find('"', at);
        if (at == std::string::npos)
            return std::string();
        std::string text;
        for (++at; at < json.size() && json[at] != '"'; ++at) {
            if (json[at] != '\\') {
                text += json[at];
                continue;
            }
            char escaped = json[++at];
            if (escaped != 'n' && escaped != '"' && escaped != '\\')
                throw std::runtime_error(std::string("an escape this does not read: \\") + escaped);
            text += escaped == 'n' ? '\n' : escaped;
        }
        ++at;
        return text;
    };
    for (;;) {
        std::string name = string_at();
        if (at == std::string::npos || at > json.size())
            break;
        at = json.find(':', at);
        texts[name] = string_at();
    }
    return texts;
}

#endif
