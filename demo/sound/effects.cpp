// The demo's sound effects, one short synthesised sound per slot of "sfx.txt".
#include "sounds.h"
#include "synth.h"

using synth::AddNoise;
using synth::AddTone;
using synth::LowPass;
using synth::NoteHz;

namespace {

constexpr int kRate = 22050;

std::vector<float> Refusal() { // 26: a low double buzz
    std::vector<float> s;
    AddTone(s, kRate, 0.00, 0.09, 140, 120, 2, 0.6, 0.005, 0.03);
    AddTone(s, kRate, 0.13, 0.12, 140, 110, 2, 0.6, 0.005, 0.05);
    return s;
}

std::vector<float> OutOfSight() { // 27: a muffled knock
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.05, 220, 90, 0, 0.8, 0.002, 0.06);
    AddNoise(s, kRate, 0.0, 0.03, 1800, 400, 0.4, 0.001, 0.04, 27);
    return s;
}

std::vector<float> WindowSwish() { // 29: paper sliding
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.16, 900, 5200, 0.9, 0.04, 0.08, 29);
    return s;
}

std::vector<float> WindowClose() { // 30: the swish the other way with a soft tap
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.14, 5200, 900, 0.9, 0.02, 0.06, 30);
    AddTone(s, kRate, 0.14, 0.03, 320, 260, 0, 0.4, 0.002, 0.05);
    return s;
}

std::vector<float> GameOver() { // 37: a slow falling minor chord with a bell on top
    std::vector<float> s;
    const double notes[] = {57, 60, 64};
    for (int i = 0; i < 3; ++i) {
        AddTone(s, kRate, i * 0.18, 1.4 - i * 0.18, NoteHz(notes[i]), NoteHz(notes[i] - 2), 1, 0.35, 0.05,
                0.8);
    }
    AddTone(s, kRate, 0.0, 0.02, NoteHz(81), NoteHz(81), 0, 0.3, 0.001, 1.6);
    return s;
}

std::vector<float> PickUp() { // 60: a quick rising pluck
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.05, NoteHz(72), NoteHz(79), 1, 0.7, 0.002, 0.08);
    AddTone(s, kRate, 0.05, 0.05, NoteHz(84), NoteHz(84), 0, 0.4, 0.002, 0.12);
    return s;
}

std::vector<float> MenuSelect() { // 61: a bright two-note chime
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.06, NoteHz(76), NoteHz(76), 0, 0.6, 0.002, 0.2);
    AddTone(s, kRate, 0.07, 0.08, NoteHz(83), NoteHz(83), 0, 0.6, 0.002, 0.35);
    return s;
}

std::vector<float> Coins() { // 62: three small metallic clinks
    std::vector<float> s;
    for (int i = 0; i < 3; ++i) {
        AddTone(s, kRate, i * 0.07, 0.01, 2900 + 240 * i, 2900 + 240 * i, 0, 0.4, 0.001, 0.12);
        AddTone(s, kRate, i * 0.07, 0.01, 4100 + 180 * i, 4100 + 180 * i, 0, 0.25, 0.001, 0.08);
    }
    return s;
}

std::vector<float> NotAllowed() { // 63: a short falling beep
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.12, NoteHz(74), NoteHz(67), 2, 0.5, 0.004, 0.06);
    return s;
}

std::vector<float> Hover() { // 66: a soft tick
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.012, NoteHz(91), NoteHz(88), 0, 0.5, 0.001, 0.03);
    return s;
}

std::vector<float> LevelUp() { // 73: a rising major arpeggio with a shimmer
    std::vector<float> s;
    const double notes[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) {
        AddTone(s, kRate, i * 0.08, 0.1, NoteHz(notes[i]), NoteHz(notes[i]), 1, 0.45, 0.004, 0.5);
    }
    AddNoise(s, kRate, 0.35, 0.3, 6000, 9000, 0.12, 0.05, 0.3, 73);
    return s;
}

std::vector<float> Roar() { // 80: a growling swell
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.7, 70, 55, 3, 0.5, 0.12, 0.3);
    AddNoise(s, kRate, 0.0, 0.7, 500, 250, 0.5, 0.15, 0.3, 80);
    return s;
}

std::vector<float> Rumble() { // 81: a deep rolling rumble
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 1.0, 180, 90, 1.0, 0.2, 0.5, 81);
    AddTone(s, kRate, 0.0, 1.0, 48, 40, 0, 0.4, 0.2, 0.5);
    return s;
}

// The characters' sounds, named by the "@sfx" keyword of their sprite files: two blows, then the hurt and
// the death sounds of people and of creatures.

std::vector<float> BladeSwing() { // 40: a quick airy swish with a ring of steel at its end
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.12, 1200, 6800, 0.8, 0.03, 0.05, 40);
    AddTone(s, kRate, 0.09, 0.02, 2600, 2500, 0, 0.2, 0.001, 0.1);
    return s;
}

std::vector<float> HeavyBlow() { // 41: a dull thump
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.06, 150, 60, 0, 0.9, 0.002, 0.08);
    AddNoise(s, kRate, 0.0, 0.05, 900, 200, 0.5, 0.001, 0.05, 41);
    return s;
}

std::vector<float> Hurt() { // 42: a short voiced grunt
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.11, 210, 150, 3, 0.5, 0.01, 0.05);
    LowPass(s, kRate, 1400);
    return s;
}

std::vector<float> Fall() { // 43: a falling groan and a body meeting the ground
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.35, 190, 90, 3, 0.45, 0.02, 0.15);
    LowPass(s, kRate, 1200);
    AddTone(s, kRate, 0.42, 0.05, 110, 50, 0, 0.8, 0.002, 0.12);
    AddNoise(s, kRate, 0.42, 0.06, 700, 150, 0.5, 0.001, 0.1, 43);
    return s;
}

std::vector<float> Squeal() { // 44: a creature's shrill yelp
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.1, 720, 980, 2, 0.45, 0.005, 0.05);
    AddNoise(s, kRate, 0.0, 0.08, 2500, 1500, 0.25, 0.005, 0.04, 44);
    return s;
}

std::vector<float> Croak() { // 45: a creature's rattling last breath
    std::vector<float> s;
    for (int i = 0; i < 6; ++i) {
        AddTone(s, kRate, i * 0.07, 0.04, 160 - i * 12, 130 - i * 12, 3, 0.5 - i * 0.06, 0.004, 0.03);
    }
    AddNoise(s, kRate, 0.0, 0.45, 600, 200, 0.3, 0.02, 0.2, 45);
    return s;
}

std::vector<float> DoorOpen() { // 50: a wooden creak and a soft thud
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.35, 180, 320, 3, 0.35, 0.03, 0.08);
    AddNoise(s, kRate, 0.0, 0.3, 600, 1400, 0.3, 0.05, 0.1, 50);
    AddTone(s, kRate, 0.34, 0.06, 110, 80, 0, 0.6, 0.002, 0.08);
    return s;
}

std::vector<float> DoorLocked() { // 51: a latch rattling against its bolt
    std::vector<float> s;
    for (int i = 0; i < 3; ++i) {
        AddNoise(s, kRate, i * 0.06, 0.02, 3000, 2000, 0.6, 0.001, 0.02, 51 + i);
        AddTone(s, kRate, i * 0.06, 0.02, 700, 650, 0, 0.3, 0.001, 0.03);
    }
    return s;
}

std::vector<float> LeverThrow() { // 52: a ratchet and a clunk
    std::vector<float> s;
    for (int i = 0; i < 5; ++i) {
        AddNoise(s, kRate, i * 0.035, 0.01, 4000, 3000, 0.4, 0.001, 0.01, 52 + i);
    }
    AddTone(s, kRate, 0.19, 0.08, 150, 90, 0, 0.8, 0.002, 0.1);
    return s;
}

std::vector<float> PlateDown() { // 53: stone sinking with a low click
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.15, 500, 200, 0.6, 0.01, 0.05, 53);
    AddTone(s, kRate, 0.12, 0.03, 400, 300, 0, 0.5, 0.001, 0.04);
    return s;
}

std::vector<float> PlateUp() { // 54: the same click, higher, as the plate rises
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.1, 300, 700, 0.4, 0.01, 0.04, 54);
    AddTone(s, kRate, 0.08, 0.03, 520, 600, 0, 0.45, 0.001, 0.04);
    return s;
}

std::vector<float> ChestOpen() { // 55: hinges and a bright shimmer
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.25, 260, 420, 3, 0.3, 0.02, 0.05);
    const double notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        AddTone(s, kRate, 0.22 + i * 0.06, 0.05, NoteHz(notes[i]), NoteHz(notes[i]), 0, 0.3, 0.002, 0.3);
    }
    return s;
}

std::vector<float> PlanksSlide() { // 56: wood grinding over stone
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.9, 300, 500, 0.7, 0.1, 0.2, 56);
    AddTone(s, kRate, 0.0, 0.9, 70, 80, 2, 0.25, 0.1, 0.2);
    return s;
}

std::vector<float> Birds() { // 57: two chirps in the trees
    std::vector<float> s;
    for (int i = 0; i < 2; ++i) {
        AddTone(s, kRate, i * 0.16, 0.06, NoteHz(96), NoteHz(100), 0, 0.35, 0.005, 0.03);
        AddTone(s, kRate, i * 0.16 + 0.07, 0.05, NoteHz(98), NoteHz(93), 0, 0.3, 0.005, 0.03);
    }
    return s;
}

std::vector<float> Water() { // 58: running water
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 1.2, 900, 1300, 0.45, 0.3, 0.4, 58);
    return s;
}

std::vector<float> Drip() { // 59: a drop falling into a pool, echoing
    std::vector<float> s;
    for (int i = 0; i < 3; ++i) {
        AddTone(s, kRate, i * 0.18, 0.04, NoteHz(88), NoteHz(100), 0, 0.5 / (i + 1), 0.001, 0.08);
    }
    return s;
}

// The spells' sounds, named by the "@sfx" keyword of their hit and summon sprites.

std::vector<float> EmberBurst() { // 64: a roaring whoosh that bursts
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.45, 300, 2400, 0.8, 0.05, 0.25, 64);
    AddTone(s, kRate, 0.0, 0.3, 90, 60, 2, 0.4, 0.01, 0.2);
    return s;
}

std::vector<float> FrostChime() { // 65: a cold glassy chime that shatters
    std::vector<float> s;
    AddTone(s, kRate, 0.0, 0.25, NoteHz(96), NoteHz(95), 0, 0.4, 0.002, 0.2);
    AddTone(s, kRate, 0.02, 0.2, NoteHz(103), NoteHz(102), 0, 0.25, 0.002, 0.15);
    AddNoise(s, kRate, 0.12, 0.15, 6000, 4000, 0.35, 0.001, 0.1, 65);
    return s;
}

std::vector<float> Thunder() { // 67: a crack of lightning rolling into thunder
    std::vector<float> s;
    AddNoise(s, kRate, 0.0, 0.08, 5000, 3000, 1.0, 0.001, 0.05, 67);
    AddNoise(s, kRate, 0.05, 1.1, 400, 80, 0.8, 0.05, 0.6, 68);
    return s;
}

} // namespace

std::vector<SoundEffect> DemoSoundEffects() {
    const struct {
        int slot;
        const char* name;
        std::vector<float> (*make)();
    } table[] = {
        {26, "refuse.snd", Refusal},      {27, "unseen.snd", OutOfSight},
        {29, "winopen.snd", WindowSwish}, {30, "winclose.snd", WindowClose},
        {37, "gameover.snd", GameOver},   {60, "pickup.snd", PickUp},
        {61, "select.snd", MenuSelect},   {62, "coins.snd", Coins},
        {63, "denied.snd", NotAllowed},   {66, "hover.snd", Hover},
        {73, "levelup.snd", LevelUp},     {80, "roar.snd", Roar},
        {81, "rumble.snd", Rumble},       {40, "swing.snd", BladeSwing},
        {41, "thump.snd", HeavyBlow},     {42, "hurt.snd", Hurt},
        {43, "fall.snd", Fall},           {44, "squeal.snd", Squeal},
        {45, "croak.snd", Croak},         {50, "door.snd", DoorOpen},
        {51, "locked.snd", DoorLocked},   {52, "lever.snd", LeverThrow},
        {53, "platedn.snd", PlateDown},   {54, "plateup.snd", PlateUp},
        {55, "chest.snd", ChestOpen},     {56, "planks.snd", PlanksSlide},
        {57, "birds.snd", Birds},         {58, "water.snd", Water},
        {59, "drip.snd", Drip},           {64, "ember.snd", EmberBurst},
        {65, "frost.snd", FrostChime},    {67, "thunder.snd", Thunder},
    };
    std::vector<SoundEffect> effects;
    for (const auto& entry : table) {
        std::vector<float> signal = entry.make();
        synth::Normalise(signal, 0.85);
        effects.push_back({entry.slot, entry.name, kRate, std::move(signal)});
    }
    return effects;
}
