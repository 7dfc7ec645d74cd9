/*
 * Runs the start menu as a tick-driven state. Each tick samples the cursor and buttons, then
 * updates music, highlight and result, and draws last, if that tick is to be drawn. Updating and
 * drawing share the cursor position, tick counter and highlight, so the picture shows the state
 * just computed. The highlight points at an image obtained from the menu sprites, and the result
 * stays 0 until a click lands on an entry.
 */
#include "game/start_menu.h"

#include "audio/sound_effects.h"
#include "core/tick_input.h"
#include "graphics/core_act.h"
#include "graphics/game_window.h"
#include "graphics/screen_fade.h"

// The rectangles do not overlap, so at most one matches; the gaps between them, such as y 297 to
// 309, belong to no entry.
const StartMenuClickBox StartMenuClickBoxes[kStartMenuEntries] = {
    {211, 211, 434, 253, 0, kResultMenuNewGame},    // new game
    {206, 273, 440, 296, 1, kResultMenuLoadGame},   // load game
    {185, 310, 469, 333, 2, kResultMenuIntroMovie}, // intro movie
    {279, 356, 371, 378, 3, kResultMenuQuit},       // quit
};

namespace {

constexpr int kMusicPeriodSeconds = 90;
constexpr int kBackgroundLayer = 0;
constexpr int kCursorLayer = 1;
constexpr int kForegroundLayer = 2;

void PlaySound(IDirectSoundBuffer* buffer) {
    if (PtrSfxObject != nullptr) {
        PtrSfxObject->RunPlay(buffer, 255, 128);
    }
}

} // namespace

CoreStartMenu::CoreStartMenu()
    : window(std::make_unique<GameWindow>(0, 0, 640, 480)),
      menuSprites(std::make_unique<CoreActClass>("mainmenu.act")),
      cursorSprites(std::make_unique<CoreActClass>("cursor.act")) {
    frameAction = menuSprites->GetActionIndexByName("frame");
    stringAction = menuSprites->GetActionIndexByName("string");
    cursorAction = cursorSprites->GetActionIndexByName("normal");
    menuSound = RunMenuSound("menu.snd", 11025);
}

CoreStartMenu::~CoreStartMenu() {
    cursorSprites.reset();
    menuSprites.reset();
    window.reset();
    PixelCalculations_DirectDrawSurface(8, 0);
    if (PtrSfxObject != nullptr) {
        PtrSfxObject->CallRuntimeFunction(menuSound);
    }
}

int CoreStartMenu::runTick() {
    const int draw = GetTickCountsAndAsyncStates(&cursorX, &cursorY, &buttons);
    StartMenuAnimationAndSound();
    if (draw == 1) {
        RenderStartMenu();
    }
    return result;
}

void CoreStartMenu::StartMenuAnimationAndSound() {
    // A rate below 1 would stop the music rather than divide by zero.
    const int period = TimeResolution_45or15 * kMusicPeriodSeconds;
    // The counter is still 0 on the first tick, so the music starts at once; at a rate of 45 it
    // restarts every 45 * 90 = 4050 ticks.
    if (period > 0 && tickCounter % period == 0) {
        PlaySound(menuSound);
    }
    ++tickCounter;

    const StartMenuClickBox* entry = nullptr;
    for (const StartMenuClickBox& box : StartMenuClickBoxes) {
        if (box.left <= cursorX && cursorX <= box.right && box.top <= cursorY && cursorY <= box.bottom) {
            entry = &box;
            break;
        }
    }
    if (entry == nullptr) {
        highlight = nullptr;
        return;
    }
    // Label n has its plain image at index 2n and its highlighted one at 2n + 1: load game, label
    // 1, uses 2 and 3.
    const ImageVectorWithHeader* label = menuSprites->GetSolidSpriteForAction(
        stringAction, static_cast<unsigned short>(2 * entry->label + 1), 0);
    // An entry that cannot be highlighted (no "string" action) stays silent; otherwise its entering
    // sound would restart on every tick the cursor rests on it.
    if (label == nullptr) {
        highlight = nullptr;
        return;
    }
    // Only a change from no highlight to some highlight sounds; going from one entry to another
    // between two ticks is silent.
    if (highlight == nullptr) {
        PlaySound(ListOfSfxBuffers[kSfxMenuEnter]);
    }
    highlight = label;
    // Passes when bit 0 is set and bit 4 is clear: 0x01 counts as a click, 0x11 does not.
    if ((buttons & 0x11) == 1) {
        result = entry->result;
        if (result != kResultMenuQuit) {
            PlaySound(ListOfSfxBuffers[kSfxMenuClick]);
        }
    }
}

void CoreStartMenu::RenderStartMenu() {
    window->PrepareRenderArrays();
    window->RenderClippedSprite(0, 0, menuSprites->GetSolidSpriteForAction(frameAction, 0, 0),
                                kBackgroundLayer);
    window->RenderClippedSprite(0, 0, menuSprites->GetSolidSpriteForAction(frameAction, 1, 0),
                                kForegroundLayer);
    // The counter was already raised this tick, so the first tick draws with 1; the cast keeps the
    // low 16 bits, so 65536 becomes 0.
    window->RenderClippedSprite(
        cursorX, cursorY,
        cursorSprites->GetSolidSpriteForAction(cursorAction, static_cast<unsigned short>(tickCounter), 0),
        kCursorLayer);
    for (int label = 0; label < kStartMenuEntries; ++label) {
        window->RenderClippedSprite(
            0, 0,
            menuSprites->GetSolidSpriteForAction(stringAction, static_cast<unsigned short>(2 * label), 0),
            kBackgroundLayer);
    }
    window->RenderClippedSprite(0, 0, highlight, kBackgroundLayer);
    window->RenderWithDirectDrawSurface();
}
