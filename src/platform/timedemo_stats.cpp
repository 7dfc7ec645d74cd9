/*
 * Cuts the run's CPU time into ticks and summarises those that drew something. Each Sample closes
 * the tick before it, and Finish closes the last one, so Line includes that tick only after
 * Finish.
 */
#include "platform/timedemo_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void TimedemoStats::Sample(double cpuMs) {
    CloseTick(cpuMs);
    ++ticks;
    inTick = true;
    tickStartMs = cpuMs;
    framesThisTick = 0;
}

void TimedemoStats::Finish(double cpuMs) {
    CloseTick(cpuMs);
    inTick = false;
}

void TimedemoStats::CloseTick(double cpuMs) {
    if (inTick && framesThisTick > 0) {
        drawnTickMs.push_back(cpuMs - tickStartMs);
    }
}

double TimedemoStats::Percentile(double p) const {
    if (drawnTickMs.empty()) {
        return 0;
    }
    std::vector<double> sorted = drawnTickMs;
    std::sort(sorted.begin(), sorted.end());
    // With 10 drawn ticks, p 50 gives rank 5 (index 4) and p 99 gives ceil(9.9) = 10 (index 9).
    // The clamp keeps the index valid if p lies outside its range.
    auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string TimedemoStats::Line(double wallSeconds) const {
    double rate = wallSeconds > 0 ? static_cast<double>(ticks) / wallSeconds : 0;
    char line[200];
    std::snprintf(
        line, sizeof line,
        "timedemo: %llu ticks, %llu frames, %.3f s, %.1f ticks/s, frame ms p50 %.3f p99 %.3f max %.3f",
        static_cast<unsigned long long>(ticks), static_cast<unsigned long long>(frames), wallSeconds, rate,
        Percentile(50), Percentile(99), Percentile(100));
    return line;
}
