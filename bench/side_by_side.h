// Timing a case beside its peer in one run: the cases are sampled in turn, sample by sample, so that a
// load on the machine weighs on all of them alike, and their medians of thread CPU time are compared.
#pragma once

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace side_by_side {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each case is timed over enough repetitions to lie well above the clock's resolution; a sample is
// the time of one repetition.
struct TCase {
    std::function<void()> Run;
    int Repeats;
    std::vector<double> Samples;
    void Sample() {
        const double t0 = ThreadCpuSeconds();
        for (int r = 0; r < Repeats; ++r) Run();
        Samples.push_back((ThreadCpuSeconds() - t0) / Repeats);
    }
};

}  // namespace side_by_side
