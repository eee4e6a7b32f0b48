// bench_number.cpp - ns per number: the number writer, snprintf, to_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "number.h"

namespace {

// Values as the trace holds them: entries of a few digits, exact zeros and
// ones, and the tiny residuals of elimination.
const std::vector<double> &trace_values()
{
    // Built on the first call and shared by the three benchmarks, which fetch it before their
    // timed loops; the fixed seed gives them the same numbers.
    static std::vector<double> values = [] {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> entry(-10.0, 10.0);
        std::uniform_real_distribution<double> residual(-1e-15, 1e-15);
        std::vector<double> v;
        for (int i = 0; i < 4096; ++i) {
            // About a quarter zeros, a quarter residuals and half entries; at five decimals a
            // residual prints as zero, with a minus sign when negative.
            switch (random() % 4) {
            case 0: v.push_back(0.0); break;
            case 1: v.push_back(residual(random)); break;
            default: v.push_back(entry(random)); break;
            }
        }
        return v;
    }();
    return values;
}

void BM_number_writer(benchmark::State &state)
{
    const std::vector<double> &values = trace_values();
    // Room for every field at its widest, since one call writes all 4096 one after another.
    std::vector<char> out(values.size() * max_field_size);
    for (auto _ : state) {
        std::size_t size = format_fields(values.data(), static_cast<int>(values.size()),
                                         FieldFormat::pair_entry, out.data());
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
    }
    // Counts numbers, not passes: one iteration is 4096 items.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void BM_snprintf(benchmark::State &state)
{
    const std::vector<double> &values = trace_values();
    // A single field, overwritten by each number, so this loop touches far less memory than the
    // writer's.
    char out[max_field_size];
    for (auto _ : state) {
        for (double v : values) {
            int size = std::snprintf(out, sizeof out, "%10.5f", v);
            benchmark::DoNotOptimize(size);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void BM_to_chars(benchmark::State &state)
{
    const std::vector<double> &values = trace_values();
    char out[max_field_size];
    for (auto _ : state) {
        for (double v : values) {
            // No padding to ten columns and no terminator: 0.0 gives the 7 characters 0.00000,
            // where %10.5f gives 10. The time is thus for the bare digits.
            auto result = std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, 5);
            benchmark::DoNotOptimize(result.ptr);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

} // namespace

BENCHMARK(BM_number_writer);
BENCHMARK(BM_snprintf);
BENCHMARK(BM_to_chars);
BENCHMARK_MAIN();
