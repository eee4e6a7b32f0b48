// bench_report.cpp - the whole program for sizes 50 to 200, standard output
// to /dev/null, against the same program writing each number with snprintf;
// then the peak memory at size 300.
//
//   bench_report FAST_PROGRAM PRINTF_PROGRAM [benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

std::string folder;                              // holds matrix.txt
std::map<std::string, double> seconds_per_run;   // "fast/150" -> the fastest run
std::map<std::string, long> runs;                // "fast/150" -> how many runs

// The report's size for n: bytes and numbers, counted once from a run.
struct Volume {
    double bytes, numbers;
};

// Runs the program in the data file's folder with the answers "n -1",
// standard output to output_fd; returns its peak memory in KiB.
long run_program(const std::string &program, int n, int output_fd)
{
    std::string answers = std::to_string(n) + " -1\n";
    int input[2];
    if (pipe(input) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (write(input[1], answers.data(), answers.size()) < 0)
        std::abort();
    close(input[1]);
    int status;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

Volume measure_volume(const std::string &program, int n)
{
    std::FILE *file = std::tmpfile();
    run_program(program, n, fileno(file));
    double bytes = static_cast<double>(lseek(fileno(file), 0, SEEK_END));
    std::rewind(file);
    double numbers = 0;
    int c, previous = ' ';
    while ((c = std::fgetc(file)) != EOF) {   // a number ends in a digit before a blank or line end
        if (previous >= '0' && previous <= '9' && (c == ' ' || c == '\n' || c == '|'))
            ++numbers;
        previous = c;
    }
    std::fclose(file);
    return {bytes, numbers};
}

void BM_report(benchmark::State &state, std::string name, std::string program)
{
    int n = static_cast<int>(state.range(0));
    Volume volume = measure_volume(program, n);
    int null_fd = open("/dev/null", O_WRONLY);
    // The fastest run stands for the program: on a shared machine the
    // others carry the noise of whatever else ran.
    double fastest = 1e30;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        run_program(program, n, null_fd);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        fastest = elapsed.count() < fastest ? elapsed.count() : fastest;
    }
    close(null_fd);
    double iterations = static_cast<double>(state.iterations());
    state.counters["MB/s"] = benchmark::Counter(volume.bytes * iterations / 1e6, benchmark::Counter::kIsRate);
    state.counters["numbers/s"] = benchmark::Counter(volume.numbers * iterations, benchmark::Counter::kIsRate);
    seconds_per_run[name + "/" + std::to_string(n)] = fastest;
    runs[name + "/" + std::to_string(n)] = static_cast<long>(state.iterations());
}

void write_data_file()
{
    char pattern[] = "/tmp/gauss-jordan-bench-XXXXXX";
    folder = mkdtemp(pattern);
    std::FILE *file = std::fopen((folder + "/matrix.txt").c_str(), "w");
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> entry(-10.0, 10.0);
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j)
            std::fprintf(file, "%.6f ", entry(random));
        std::fputc('\n', file);
    }
    std::fclose(file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FAST_PROGRAM PRINTF_PROGRAM [benchmark options]\n", argv[0]);
        return 2;
    }
    // The programs run in the data file's folder: make their names absolute.
    char fast_path[PATH_MAX], slow_path[PATH_MAX];
    if (realpath(argv[1], fast_path) == nullptr || realpath(argv[2], slow_path) == nullptr) {
        std::perror("bench_report");
        return 2;
    }
    std::string fast = fast_path, slow = slow_path;
    write_data_file();
    for (int n : {50, 100, 150, 200}) {
        benchmark::RegisterBenchmark("report/fast", BM_report, "fast", fast)
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
        benchmark::RegisterBenchmark("report/snprintf", BM_report, "snprintf", slow)
            ->Arg(n)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(n >= 150 ? 3 : 5);
    }
    argc -= 2;
    argv += 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nfastest runs\n%-6s %18s %18s %10s\n", "n", "fast ms (runs)", "snprintf ms (runs)", "ratio");
    for (int n : {50, 100, 150, 200}) {
        std::string key = "/" + std::to_string(n);
        double a = seconds_per_run["fast" + key], b = seconds_per_run["snprintf" + key];
        if (a > 0 && b > 0)
            std::printf("%-6d %12.1f (%3ld) %12.1f (%3ld) %9.1fx\n", n, a * 1e3, runs["fast" + key],
                        b * 1e3, runs["snprintf" + key], b / a);
    }
    double f100 = seconds_per_run["fast/100"], f200 = seconds_per_run["fast/200"];
    if (f100 > 0)
        std::printf("time(200) / time(100) = %.2f (cubic: 8)\n", f200 / f100);
    int null_fd = open("/dev/null", O_WRONLY);
    std::printf("peak memory at n = 300: %.1f MiB\n", static_cast<double>(run_program(fast, 300, null_fd)) / 1024);
    close(null_fd);
    std::remove((folder + "/matrix.txt").c_str());
    rmdir(folder.c_str());
    return 0;
}
