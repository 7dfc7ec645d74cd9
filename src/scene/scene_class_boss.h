// SceneClassBoss: a large picture that dialogue scripts drive through two story flags. Setting the
// attack flag to 1 plays an attack (the boss clears the flag again); a new value of the phase flag plays
// the change into that phase, whose stand action it then shows. It only shows pictures and plays sounds
// (80 for an attack, 81 for a change). Created by the scene file's "boss" keyword and by dialogue scripts;
// owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;
struct ImageVectorWithHeader;

class SceneClassBoss : public GameWindowBase {
public:
    enum State : int32_t { kStanding = 0, kAttacking = 1, kChanging = 2 };

    static constexpr int kActionTableSize = 12;
    static constexpr int kAttackSound = 80;
    static constexpr int kChangeSound = 81;

    SceneClassBoss(const char* spriteFile, int x, int y, int attackFlag, int phaseFlag);
    ~SceneClassBoss() override;

    // MsgAttach (registers as always drawn), MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    // The action of an entry of the table; -1 (nothing shown) for entries 4 and 8, which name no action,
    // and for entries outside the table.
    int ActionOfEntry(long long entry) const;

    int32_t attackFlag;
    int32_t phaseFlag;
    int32_t phase = 0;
    int32_t state = kStanding;
    int32_t pixelX;
    int32_t pixelY;
    // 0 .. 3 "stand1" .. "stand4", 5 .. 7 "attack1" .. "attack3", 9 .. 11 "change1" .. "change3".
    int32_t actionTable[kActionTableSize];
    int32_t counter = 0;
    std::unique_ptr<CoreActClass> sprite;
    ImageVectorWithHeader* currentImage = nullptr;

private:
    void Tick();
    void Show(long long entry);
    // Shows the next frame of an attack or change, counter step frames on; back to standing at its end.
    void PlayOnce(long long entry, int step);
    void PlaySound(int sound);
};
