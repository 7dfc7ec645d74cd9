/*
 * Defines the shared session state at its idle values: no mouse capture (-1), no sidebar and no
 * fallen members' rows.
 */
#include "core/session_globals.h"

int CursorXCoord = 0;
int CursorYCoord = 0;
int MouseButtonClick = 0;
int32_t FlagCursorRelated = -1;
char CurrentSceneName[kCurrentSceneNameSize] = {};
int32_t GoldAmount = 0;
CharacterRecord* ActiveTeamCharacterSlots[kActiveTeamRows] = {};
GameWindow* GameWindowLeftSidebar = nullptr;
int32_t ScreenshotCounter = 0;
char ScreenshotFilename[kScreenshotFilenameSize] = {};
