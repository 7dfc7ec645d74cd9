// CoreStartMenu: the top-level state shown after the intro movies, after a game and after the load
// screen. It shows the menu picture with its four entries and the animated cursor, highlights the entry
// under the cursor with a sound, restarts the menu music every 90 seconds, and on a click returns the
// entry's code to the state machine: 1 new game, 2 load a game, 3 quit, 4 the intro movie again.
// Made by the state machine when it enters the menu state and deleted when it leaves it.
#pragma once

#include "game/run_tick.h"

#include <memory>

class CoreActClass;
class GameWindow;
class IDirectSoundBuffer;
struct ImageVectorWithHeader;

// One entry of the menu: an inclusive rectangle in 640x480 coordinates, its label number in the "string"
// action of "mainmenu.act", and the code runTick returns when it is clicked.
struct StartMenuClickBox {
    int left;
    int top;
    int right;
    int bottom;
    int label;
    int result;
};
constexpr int kStartMenuEntries = 4;
// The entries in hit-test order: new game, load game, intro movie, quit.
extern const StartMenuClickBox StartMenuClickBoxes[kStartMenuEntries];

// Sound effects of "sfx.txt" the menu plays: the cursor entering an entry, and a click on one.
constexpr int kSfxMenuEnter = 66;
constexpr int kSfxMenuClick = 61;

class CoreStartMenu : public RunTickClass {
public:
    // Builds the full-screen window, loads "mainmenu.act" and "cursor.act", looks up the actions "frame",
    // "string" and "normal" (-1 when missing: those sprites are not drawn, and without "string" no entry
    // can be chosen) and loads the menu music "menu.snd".
    CoreStartMenu();
    // Frees the sprites and the window, fades the screen out over 9 steps and releases the music.
    ~CoreStartMenu() override;

    // Samples the input, runs StartMenuAnimationAndSound and, on drawn ticks, RenderStartMenu. Returns 0
    // until an entry is clicked, then that entry's code for the rest of the menu's life.
    int runTick() override;

    // Once per tick: the music every 90 seconds from the first tick, the hit test, the highlight with its
    // entering sound, and the click.
    void StartMenuAnimationAndSound();
    // On drawn ticks: background, cursor, labels and highlight composed and presented.
    void RenderStartMenu();

    // What the tests look at.
    const ImageVectorWithHeader* Highlight() const { return highlight; }
    int TickCounter() const { return tickCounter; }
    IDirectSoundBuffer* MenuSound() const { return menuSound; }

private:
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<CoreActClass> menuSprites;
    std::unique_ptr<CoreActClass> cursorSprites;
    const ImageVectorWithHeader* highlight = nullptr;
    int frameAction = -1;
    int stringAction = -1;
    int cursorAction = -1;
    int result = 0;
    int tickCounter = 0;
    int cursorX = 0;
    int cursorY = 0;
    int buttons = 0;
    IDirectSoundBuffer* menuSound = nullptr;
};
