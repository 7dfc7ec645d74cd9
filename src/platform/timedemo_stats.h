// The figures of a --timedemo run: ticks, presented frames, the wall time, and the CPU time of every
// drawn tick (from its sample to the next one, counted when at least one frame was presented in between).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TimedemoStats {
public:
    // Called at each tick sample with the process CPU time in milliseconds.
    void Sample(double cpuMs);

    // Called by plat_present.
    void Presented() {
        ++frames;
        ++framesThisTick;
    }

    // Called once at the end of the run; closes the last tick.
    void Finish(double cpuMs);

    // "timedemo: T ticks, F frames, S s, R ticks/s, frame ms p50 A p99 B max C".
    std::string Line(double wallSeconds) const;

    uint64_t Ticks() const { return ticks; }
    uint64_t Frames() const { return frames; }

    // The nearest-rank percentile (0 < p <= 100) of the drawn ticks' CPU times; 0 without any.
    double Percentile(double p) const;

private:
    void CloseTick(double cpuMs);

    uint64_t ticks = 0;
    uint64_t frames = 0;
    uint64_t framesThisTick = 0;
    bool inTick = false;
    double tickStartMs = 0;
    std::vector<double> drawnTickMs;
};
