/*
 * Counts ticks and, each time the count runs out, draws a random number to decide whether to ask
 * the owner for the sound.
 */
#include "scene/scene_class_noise.h"

#include "core/pseudo_rng.h"
#include "scene/messages.h"

namespace {

constexpr int kTicksBetweenTries = 161;

} // namespace

SceneClassNoise::SceneClassNoise(short sound)
    : counter(static_cast<int16_t>(PseudoRng() % 100)), soundNumber(sound) {}

void SceneClassNoise::primarySwitchSingleParam(int code, long long p1, long long) {
    if (code == MsgAttach) {
        owner = AsObject(p1);
    } else if (code == MsgTick) {
        const int before = counter;
        counter = static_cast<int16_t>(counter + 1);
        // The value before the increment is tested: a counter starting at 99 makes its first try
        // on the 63rd tick.
        if (before >= kTicksBetweenTries) {
            if (PseudoRng() % 3 == 0 && owner != nullptr) {
                owner->primarySwitchSingleParam(MsgPlaySound, soundNumber, 0);
            }
            counter = 0;
        }
    }
}
