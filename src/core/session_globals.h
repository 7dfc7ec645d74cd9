// The globals of a running game that the session and the objects it owns share: the pointer and mouse of
// the current tick, the mouse capture, the start scene, the party's gold and fallen members' rows, the
// sidebar window and the screenshot numbering. The session sets them; scene objects and windows read them.
// Main thread only.
#pragma once

#include <cstdint>

class GameWindow;
struct CharacterRecord;

// Cursor position (640 x 480) and mouse-button history (tick_input.h's MouseInput) of the current tick,
// written by the session's runTick before anything else of the tick runs.
extern int CursorXCoord;
extern int CursorYCoord;
extern int MouseButtonClick;

// The interface slot that holds the mouse while a button is down, -1 for none.
extern int32_t FlagCursorRelated;

// The first word of "scene.txt": the scene a new game starts in (15 characters at most).
constexpr int kCurrentSceneNameSize = 16;
extern char CurrentSceneName[kCurrentSceneNameSize];

// The party's gold; 500 at a new game.
extern int32_t GoldAmount;

// Per sidebar row, a party member that has fallen and keeps its row; null for a row free for the living.
constexpr int kActiveTeamRows = 5;
extern CharacterRecord* ActiveTeamCharacterSlots[kActiveTeamRows];

// The sidebar window (145 x 480 at the screen's left edge); null outside a session.
extern GameWindow* GameWindowLeftSidebar;

// The number of the next screenshot and the name last formatted from it ("morvik#N.bmp").
constexpr int kScreenshotFilenameSize = 32;
extern int32_t ScreenshotCounter;
extern char ScreenshotFilename[kScreenshotFilenameSize];
