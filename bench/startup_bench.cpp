// The program's start beside a bare Qt Widgets program's (bare_qt_window.cpp), side by side in one run:
// each iteration launches both, in turns, each with a fresh data folder, and takes the wall time from the
// launch to the line its main window prints once painted, and the processor time the child used.
// Counters: the medians of both and of the ratio program / bare (the goal is 1.5 at most).
// TALLYRA_START_OTHER names another build of the program (an older one, say) to run in the same turns, so
// a change is measured beside the program it changes under the same load: other_ms and other_ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct Launch {
    double shownMs = 0;  // wall time from the launch to the shown line
    double cpuMs = 0;    // the child's user + system time, to its end
    bool ok = false;
};

long long wallNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

Launch Run(const std::string& program)
{
    Launch result;
    char folder[] = "/tmp/tallyra-start-XXXXXX";
    if (!mkdtemp(folder))
        return result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "TALLYRA_TIMING", 14) != 0)
            env.emplace_back(*e);
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back(std::string("XDG_DATA_HOME=") + folder);
    env.emplace_back("TALLYRA_NO_TIPS=1");
    env.emplace_back("TALLYRA_TIMING_SHOWN_ONLY=1");
    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    env.emplace_back("TALLYRA_TIMING=" + std::to_string(wallNs()));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned == 0) {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while (text.find("main window shown:") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(n));
        const auto shown = std::chrono::steady_clock::now();
        result.ok = text.find("main window shown:") != std::string::npos;
        result.shownMs = std::chrono::duration<double, std::milli>(shown - start).count();
        while (read(out[0], buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    close(out[0]);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_StartToMainWindowShownAgainstBareQt(benchmark::State& state)
{
    const std::string program = TALLYRA_PROGRAM, bare = TALLYRA_BARE_QT_PROGRAM;
    const char* otherName = std::getenv("TALLYRA_START_OTHER");
    const std::string other = otherName ? otherName : "";
    std::vector<double> programMs, bareMs, ratio, programCpu, bareCpu, otherMs, otherRatio, otherCpu;
    int turn = 0;
    for (auto _ : state) {
        // Each program starts first, second and last in turn, so none always meets a cache the one
        // before it warmed.
        Launch p, b, o;
        const int runs = other.empty() ? 2 : 3;
        for (int i = 0; i < runs; ++i)
            switch ((turn + i) % runs) {
            case 0: p = Run(program); break;
            case 1: b = Run(bare); break;
            default: o = Run(other); break;
            }
        ++turn;
        if (!p.ok || !b.ok || (!other.empty() && !o.ok)) {
            state.SkipWithError("a program did not report its main window shown");
            break;
        }
        if (!other.empty()) {
            otherMs.push_back(o.shownMs);
            otherRatio.push_back(o.shownMs / b.shownMs);
            otherCpu.push_back(o.cpuMs);
        }
        state.SetIterationTime(p.shownMs / 1e3);
        programMs.push_back(p.shownMs);
        bareMs.push_back(b.shownMs);
        ratio.push_back(p.shownMs / b.shownMs);
        programCpu.push_back(p.cpuMs);
        bareCpu.push_back(b.cpuMs);
    }
    state.counters["program_ms"] = Median(programMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(ratio);
    state.counters["program_cpu_ms"] = Median(programCpu);
    state.counters["bare_cpu_ms"] = Median(bareCpu);
    if (!other.empty()) {
        state.counters["other_ms"] = Median(otherMs);
        state.counters["other_ratio"] = Median(otherRatio);
        state.counters["other_cpu_ms"] = Median(otherCpu);
    }
}
BENCHMARK(BM_StartToMainWindowShownAgainstBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
