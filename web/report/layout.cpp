// layout.cpp - writes web/report/layout.js, what the page knows of the report's
// layout and of the step log's records, from the program's own tables: the
// texts (src/texts.h), the field width (src/number.h) and the record kinds
// (src/steps.h). So the page has no copy of its own to keep in step.
//
//   write-layout FILE            writes FILE
//   write-layout --check FILE    fails, saying so, where FILE is not what it would write
//
// The suite runs the check (layout.Current); `make update-layout` writes the
// file anew after a change of the program's texts.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "number.h"
#include "steps.h"
#include "texts.h"

namespace {

// The sections in the order the report writes them, by the names the page
// gives them: the page's tests hold the program's output to this order.
struct Section {
    const char *name;
    Text title;
};
constexpr Section sections[] = {
    {"original", texts::original},         {"forward", texts::forward}, {"backward", texts::backward},
    {"result", texts::result},             {"verification", texts::verification},
};

struct Kind {
    const char *name;
    StepKind kind;
};
constexpr Kind kinds[] = {
    {"report", StepKind::report},   {"scale", StepKind::scale},         {"candidate", StepKind::candidate},
    {"pivot", StepKind::pivot},     {"multiplier", StepKind::multiplier}, {"divisor", StepKind::divisor},
    {"check", StepKind::check},     {"column", StepKind::column},
};

constexpr int lines_of(std::string_view text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// A trace is its label, the pair printout (its title, then a line a row)
// and a line end; the two labels take as many lines.
static_assert(lines_of(texts::after_exchange.utf8) == lines_of(texts::after_elimination.utf8),
              "the two traces' labels take as many lines");

// A text as a JavaScript string: its line end left out, every character
// outside ASCII as \u escapes of UTF-16, so that the file is ASCII.
std::string quoted(std::string_view utf8)
{
    if (!utf8.empty() && utf8.back() == '\n')
        utf8.remove_suffix(1);
    std::string out = "'";
    for (std::size_t at = 0; at < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[at]);
        unsigned long code = c;
        std::size_t size = 1;
        if (c >= 0xF0)
            code = c & 0x07u, size = 4;
        else if (c >= 0xE0)
            code = c & 0x0Fu, size = 3;
        else if (c >= 0xC0)
            code = c & 0x1Fu, size = 2;
        for (std::size_t k = 1; k < size; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3Fu);
        at += size;
        char escaped[16];
        if (code == '\'' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code == '\n') {
            out += "\\n";
        } else if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            std::snprintf(escaped, sizeof escaped, "\\u%04lX", code);
            out += escaped;
        } else {
            code -= 0x10000;
            std::snprintf(escaped, sizeof escaped, "\\u%04lX\\u%04lX", 0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF));
            out += escaped;
        }
    }
    return out + "'";
}

std::string layout()
{
    std::string out =
        "// layout.js - the report's layout and the step log's records as the program\n"
        "// writes them, for the page: written by web/report/layout.cpp from the program's\n"
        "// own tables (src/texts.h, src/number.h, src/steps.h). Do not edit it:\n"
        "// `make update-layout` writes it anew, and the suite fails where it differs.\n"
        "\n"
        "/** The sections of a report by name, in the order written: each one's title. */\n"
        "export const SECTIONS = Object.freeze({\n";
    for (const Section &section : sections)
        out += std::string("    ") + section.name + ": " + quoted(section.title.utf8) + ",\n";
    out += "});\n"
           "/** @typedef {keyof typeof SECTIONS} SectionName */\n"
           "\n"
           "/** The line above the rows of a pair printout. */\n"
           "export const PAIR_TITLE = " + quoted(texts::pair_title.utf8) + ";\n"
           "/** Between the two sides of a pair row. */\n"
           "export const SEPARATOR = " + quoted(texts::pair_separator.utf8) + ";\n"
           "/** The lines that open a trace: after an exchange, after an elimination pass. */\n"
           "export const LABELS = Object.freeze({ exchange: " + quoted(texts::after_exchange.utf8) +
           ", elimination: " + quoted(texts::after_elimination.utf8) + " });\n"
           "/** The verification's line above its product. */\n"
           "export const PRODUCT_NOTE = " + quoted(texts::verification_note.utf8.substr(
               0, texts::verification_note.utf8.find('\n'))) + ";\n"
           "/** Columns of a field of a pair row and of the product, which a wider value widens. */\n"
           "export const FIELD_WIDTH = " + std::to_string(field_width) + ";\n"
           "/** Lines from a section's title to what follows its header: the title's and the rule's. */\n"
           "export const AFTER_TITLE = " + std::to_string(lines_of(texts::section_rule.utf8)) + ";\n"
           "/** Lines of a trace beside its n rows: its label, the pair title and the line end after the rows. */\n"
           "export const TRACE_LINES = " +
           std::to_string(lines_of(texts::after_elimination.utf8) + lines_of(texts::pair_title.utf8) +
                          lines_of(texts::line_end.utf8)) + ";\n"
           "/** Lines from the verification's title to its product's first row. */\n"
           "export const BEFORE_PRODUCT = " +
           std::to_string(lines_of(texts::section_rule.utf8) + lines_of(texts::verification_note.utf8)) + ";\n"
           "\n"
           "/** The kinds of the step log's records, as the first double of each. */\n"
           "export const STEP = Object.freeze({\n";
    for (const Kind &kind : kinds)
        out += std::string("    ") + kind.name + ": " + std::to_string(static_cast<int>(kind.kind)) + ",\n";
    out += "});\n"
           "/** Doubles a record: its kind, column (or the size), row, value, scale factor, measure. */\n"
           "export const RECORD_WIDTH = " + std::to_string(step_record_doubles) + ";\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: write-layout [--check] FILE\n");
        return 2;
    }
    const char *path = argv[argc - 1];
    std::string wanted = layout();
    if (check) {
        std::string have;
        if (std::FILE *file = std::fopen(path, "rb")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                have.append(buffer, got);
            std::fclose(file);
        }
        if (have == wanted)
            return 0;
        std::fprintf(stderr, "%s is not what the program's tables give: run make update-layout\n", path);
        return 1;
    }
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr || std::fwrite(wanted.data(), 1, wanted.size(), file) != wanted.size() ||
        std::fclose(file) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
