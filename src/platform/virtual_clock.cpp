/*
 * Keeps a counter that only reads and sleeps advance. The real clock decides how long a paced
 * caller waits, never which value it gets.
 */
#include "platform/virtual_clock.h"

namespace {
constexpr uint64_t kNsPerMs = 1000000;
}

VirtualClock::VirtualClock(bool paced, uint64_t (*realNs)(), void (*sleepNs)(uint64_t))
    : paced(paced), realNs(realNs), sleepNs(sleepNs) {}

uint32_t VirtualClock::Read() {
    Pace();
    uint32_t value = static_cast<uint32_t>(nowMs);
    ++nowMs;
    return value;
}

void VirtualClock::Sleep(uint32_t ms) {
    nowMs += ms;
    Pace();
}

void VirtualClock::Pace() {
    if (!paced) {
        return;
    }
    uint64_t real = realNs();
    if (!started) {
        started = true;
        realStartNs = real;
        baseMs = nowMs;
    }
    uint64_t target = realStartNs + (nowMs - baseMs) * kNsPerMs;
    if (real < target) {
        sleepNs(target - real);
    } else if (real - target > kMaxLagMs * kNsPerMs) {
        // After a 1000 ms stall the reference moves 750 ms forward, so 250 ms of lag remain to be
        // caught up.
        realStartNs += real - target - kMaxLagMs * kNsPerMs;
    }
}
