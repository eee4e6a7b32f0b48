// layout.cpp - writes web/report/layout.js, what the page knows of the
// program from the program's own tables: the sections (src/report.h) and
// the texts (src/texts.h), the field width (src/number.h), the record
// kinds (src/steps.h), the engine's rules, slips and phases
// (src/elimination.h), the digits of its arithmetic (src/arithmetic.h) and
// what engine.wasm takes and refuses (web/student/engine_wasm.h). So the
// page has no copy of its own to keep in step.
//
//   write-layout FILE            writes FILE
//   write-layout --check FILE    fails, saying so, where FILE is not what it would write
//
// The suite runs the check (layout.Current); `make update-layout` writes the
// file anew after a change of the program's texts.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "arithmetic.h"
#include "elimination.h"
#include "engine_wasm.h"
#include "number.h"
#include "report.h"
#include "steps.h"
#include "texts.h"

namespace {

// A name that the page gives a value of one of the program's enums. Each
// table lists every value of its enum, in its order: a value added to an
// enum without its name here fails the build, at this place.
struct Named {
    const char *name;
    int value;
};

constexpr bool names_every(const Named *table, std::size_t count, int last)
{
    for (std::size_t k = 0; k < count; ++k)
        if (table[k].value != static_cast<int>(k))
            return false;
    return static_cast<int>(count) == last + 1;
}

constexpr Named sections[] = {
    {"original", static_cast<int>(Section::original)}, {"forward", static_cast<int>(Section::forward)},
    {"backward", static_cast<int>(Section::backward)}, {"result", static_cast<int>(Section::result)},
    {"verification", static_cast<int>(Section::verification)},
};
static_assert(names_every(sections, std::size(sections), static_cast<int>(last_section)), "every section has the page's name, in order");

constexpr Named rules[] = {
    {"none", static_cast<int>(PivotRule::none)}, {"partial", static_cast<int>(PivotRule::partial)},
    {"scaled", static_cast<int>(PivotRule::scaled)}, {"complete", static_cast<int>(PivotRule::complete)},
};
static_assert(names_every(rules, std::size(rules), static_cast<int>(last_rule)), "every pivot rule has the page's name, in order");

constexpr Named slips[] = {
    {"none", static_cast<int>(Slip::none)},
    {"scalesAgain", static_cast<int>(Slip::scales_again)},
    {"scalesUnmoved", static_cast<int>(Slip::scales_unmoved)},
    {"noAbsolute", static_cast<int>(Slip::no_absolute)},
    {"unscaled", static_cast<int>(Slip::unscaled)},
    {"rowsAbove", static_cast<int>(Slip::rows_above)},
    {"lowerOfTie", static_cast<int>(Slip::lower_of_tie)},
    {"sign", static_cast<int>(Slip::sign)},
    {"upsideDown", static_cast<int>(Slip::upside_down)},
    {"leftOnly", static_cast<int>(Slip::left_only)},
    {"divideFirst", static_cast<int>(Slip::divide_first)},
    {"unexchangedRight", static_cast<int>(Slip::unexchanged_right)},
};
static_assert(names_every(slips, std::size(slips), static_cast<int>(last_slip)), "every slip has the page's name, in order");

constexpr Named phases[] = {
    {"scales", static_cast<int>(Phase::scales)}, {"forward", static_cast<int>(Phase::forward)},
    {"backward", static_cast<int>(Phase::backward)}, {"divisions", static_cast<int>(Phase::divisions)},
};
static_assert(names_every(phases, std::size(phases), static_cast<int>(last_phase)), "every phase has the page's name, in order");

constexpr Named orders[] = {
    {"divisionsLast", static_cast<int>(Order::divisions_last)}, {"divideFirst", static_cast<int>(Order::divide_first)},
};
static_assert(names_every(orders, std::size(orders), static_cast<int>(last_order)),
              "every order of the divisions has the page's name, in order");

constexpr Named one_steps[] = {
    {"search", static_cast<int>(OneStep::search)}, {"below", static_cast<int>(OneStep::below)},
    {"above", static_cast<int>(OneStep::above)},   {"whole", static_cast<int>(OneStep::whole)},
    {"divisions", static_cast<int>(OneStep::divisions)},
};
static_assert(names_every(one_steps, std::size(one_steps), static_cast<int>(last_one_step)),
              "every step that engine.wasm runs alone has the page's name, in order");

// The step whose pair a run keeps, for each phase the page names a place by.
constexpr KeptStep kept_of_phase[] = {KeptStep::none, KeptStep::forward_pass, KeptStep::backward_pass,
                                      KeptStep::divisions};
static_assert(std::size(kept_of_phase) == std::size(phases), "each phase keeps one step's pair");

constexpr Named refusals[] = {
    {"size", static_cast<int>(Refusal::size)},     {"rule", static_cast<int>(Refusal::rule)},
    {"digits", static_cast<int>(Refusal::digits)}, {"slip", static_cast<int>(Refusal::slip)},
    {"phase", static_cast<int>(Refusal::phase)},   {"kept", static_cast<int>(Refusal::kept)},
    {"order", static_cast<int>(Refusal::order)},   {"step", static_cast<int>(Refusal::step)},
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

// A table's names as a frozen array of JavaScript strings, typed by them.
std::string names_of(const Named *table, std::size_t count)
{
    std::string out = "Object.freeze(/** @type {const} */ ([";
    for (std::size_t k = 0; k < count; ++k)
        out += std::string(k == 0 ? "" : ", ") + "'" + table[k].name + "'";
    return out + "]))";
}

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
        "// layout.js - the report's layout, the step log's records and the engine's\n"
        "// enums as the program has them, for the page: written by\n"
        "// web/report/layout.cpp from the program's own tables (src/report.h,\n"
        "// src/texts.h, src/number.h, src/steps.h, src/elimination.h,\n"
        "// src/arithmetic.h, web/student/engine_wasm.h). Do not edit it:\n"
        "// `make update-layout` writes it anew, and the suite fails where it differs.\n"
        "\n"
        "/** The sections of a report by name, in the order written: each one's title. */\n"
        "export const SECTIONS = Object.freeze({\n";
    for (const Named &section : sections)
        out += std::string("    ") + section.name + ": " + quoted(section_title(static_cast<Section>(section.value)).utf8) +
               ",\n";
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
           "export const RECORD_WIDTH = " + std::to_string(step_record_doubles) + ";\n"
           "\n"
           "/** The engine's pivot rules, slips and phases, each in its enum's order (src/elimination.h). */\n"
           "export const RULES = " + names_of(rules, std::size(rules)) + ";\n"
           "export const SLIPS = " + names_of(slips, std::size(slips)) + ";\n"
           "export const PHASES = " + names_of(phases, std::size(phases)) + ";\n"
           "/** The orders of the divisions, and the steps that engine.wasm runs alone from a state. */\n"
           "export const ORDERS = " + names_of(orders, std::size(orders)) + ";\n"
           "export const ONE_STEPS = " + names_of(one_steps, std::size(one_steps)) + ";\n"
           "/** For a place named by its phase, the step whose pair engine.wasm keeps (-1: none). */\n"
           "export const KEPT = Object.freeze({";
    for (std::size_t k = 0; k < std::size(phases); ++k)
        out += std::string(k == 0 ? " " : ", ") + phases[k].name + ": " +
               std::to_string(static_cast<int>(kept_of_phase[k]));
    out += " });\n"
           "/** What engine.wasm's run refuses, by the code it gives. */\n"
           "export const REFUSALS = Object.freeze({";
    for (std::size_t k = 0; k < std::size(refusals); ++k)
        out += std::string(k == 0 ? " " : ", ") + refusals[k].name + ": " + std::to_string(refusals[k].value);
    out += " });\n"
           "/** The digits of k-digit arithmetic (src/arithmetic.h), and the largest size engine.wasm runs. */\n"
           "export const DIGITS = Object.freeze({ fewest: " + std::to_string(fewest_digits) +
           ", most: " + std::to_string(most_digits) + " });\n"
           "export const ENGINE_MOST_SIZE = " + std::to_string(engine_most_size) + ";\n";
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
