/*
 * Runs a script as a window: attaching claims an interface slot and opens a reader at the script's
 * section, and each tick message then takes a script step. Drawing and input meet in answerState,
 * which starts at -1 and keeps the window undrawn, is 1 while a question waits for a click, and
 * becomes 0 on an answer. Input also shortens countdown, and it reads the cursor, button and key
 * globals, so these must be sampled earlier in the tick.
 */
#include "dialogue/game_window_dialogue.h"

#include <cstdarg>
#include <cstdio>

#include "core/session_globals.h"
#include "core/tick_input.h"
#include "dialogue/script_file.h"
#include "graphics/core_act.h"
#include "graphics/game_window.h"
#include "graphics/play_area_window.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"
#include "scene/window_slot_record.h"

namespace {

constexpr int kDialogueSlot = 5;
// Box and face positions count from the play area's left edge, unlike the button bounds below,
// which are compared with the screen cursor.
constexpr int kTalkboxX = 0;
constexpr int kTalkboxY = 385;
constexpr int kTalkboxDepth = 0xFFF8;
constexpr int kFaceX = 20;
constexpr int kFaceY = 409;
constexpr int kButtonDepth = 0xFFF9;
// The yes/no buttons are drawn at (-145, 0) of the play area, so their sprites carry screen positions.
constexpr int kButtonsX = -145;
constexpr int kCursorTalk = 9;
// The question's buttons on the screen, bounds included.
constexpr int kButtonTop = 454;
constexpr int kButtonBottom = 468;
// With both ends included, yes is 49 pixels wide (525 to 573), and 574 to 578 belongs to neither
// button.
constexpr int kYesLeft = 525;
constexpr int kYesRight = 573;
constexpr int kNoLeft = 579;
constexpr int kNoRight = 627;
constexpr int kYesHover = 2;
constexpr int kNoHover = 3;
constexpr int kRightClickWait = 8;
constexpr int kControlSpeed = 64;

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

// The owner is not known yet, so slot, camera and section wait for MsgAttach.
GameWindowDialogue::GameWindowDialogue(int scriptNumber, GameWindowBase* talker)
    : talker(talker), scriptNumber(scriptNumber) {
    LoadDialogueFontAndTalkbox();
    windowAct = std::make_unique<CoreActClass>("win4.act");
    faceAction = windowAct->GetActionIndexByName("face");
    yesNoAction = windowAct->GetActionIndexByName("yesno");
    if (talker != nullptr) {
        talker->primarySwitchSingleParam(MsgCenterOnMe, 0, 0);
    }
}

// A window that was never attached holds no slot; otherwise the owner must still be alive here.
GameWindowDialogue::~GameWindowDialogue() {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgSetWindowSlot, kDialogueSlot, 0);
    }
}

void GameWindowDialogue::primarySwitchSingleParam(int code, long long p1, long long p2) {
    switch (code) {
    case MsgAttach:
        Attach(p1);
        break;
    case MsgTick:
        ParseScriptTxt();
        break;
    case MsgDraw:
        Draw();
        break;
    case MsgInput:
        Input(p1);
        break;
    case MsgGiveItem:
        if (talker != nullptr) {
            talker->primarySwitchSingleParam(code, p1, p2);
        }
        break;
    case MsgPlaySound:
    case MsgFillSlot:
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(code, p1, p2);
        }
        break;
    case MsgAddToInventory:
        if (SceneHandler* scene = TalkerScene()) {
            scene->primarySwitchSingleParam(code, p1, p2);
        }
        break;
    default:
        break;
    }
}

void GameWindowDialogue::Attach(long long newOwner) {
    owner = AsObject(newOwner);
    if (owner == nullptr) {
        return;
    }
    // The record is a local passed by address, so that pointer is dead once Attach returns.
    const WindowSlotRecord record{0, 0, 640, 480, this};
    owner->primarySwitchSingleParam(MsgSetWindowSlot, kDialogueSlot, AsParam(&record));
    if (SceneHandler* scene = TalkerScene(); scene != nullptr && scene->Camera() != nullptr) {
        // A non-null scene implies a talker, so talker needs no check of its own. Cells become
        // pixels at 16 each: cell (10, 4) centres on (160, 64).
        scene->Camera()->primarySwitchSingleParam(MsgCameraCenter, talker->cellX * 16, talker->cellY * 16);
    }
    FindSection();
}

void GameWindowDialogue::FindSection() {
    file = LoadScriptFile();
    const ScriptSectionStart* start = file != nullptr ? file->FindSection(scriptNumber) : nullptr;
    if (start == nullptr) {
        // Without a loaded file nothing is printed here. The message has to come before
        // scriptNumber is zeroed, or it would report script 0.
        if (file != nullptr) {
            std::fprintf(stderr, "dialogue: script-e.txt: no script %d; the dialogue ends\n",
                         static_cast<int>(scriptNumber));
        }
        // Zero makes Draw return at once, should the owner still send MsgDraw before the window is
        // gone.
        scriptNumber = 0;
        Close();
        return;
    }
    reader = std::make_unique<ScriptReader>(file->Bytes(), start->offset, start->line);
}

void GameWindowDialogue::Close() {
    // A repeated Close sends no second request. finished is written after the send, so this object
    // must still exist when the owner's handler returns.
    if (!finished && owner != nullptr) {
        owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(this), 0);
    }
    finished = true;
}

void GameWindowDialogue::Talkbox(const char* text, char colourMode) {
    picture.Talkbox(text, colourMode);
}

void GameWindowDialogue::Draw() {
    if (scriptNumber == 0 || answerState < 0 || GameWindowRightSide == nullptr) {
        return;
    }
    if (const int16_t* box = picture.Current()) {
        GameWindowRightSide->RenderClippedRectangle(kTalkboxX, kTalkboxY, box, kTalkboxWidth, kTalkboxHeight,
                                                    kTalkboxDepth);
        GameWindowRightSide->RenderClippedSprite(kFaceX, kFaceY, facePicture, kButtonDepth);
    }
    if (answerState == 1) {
        GameWindowRightSide->RenderClippedSprite(
            kButtonsX, 0, windowAct->GetSolidSpriteForAction(yesNoAction, 0, 0), kButtonDepth);
        GameWindowRightSide->RenderClippedSprite(
            kButtonsX, 0, windowAct->GetSolidSpriteForAction(yesNoAction, 1, 0), kButtonDepth);
        GameWindowRightSide->RenderClippedSprite(kButtonsX, 0, hoverPicture, kButtonDepth);
    }
}

// Clearing the hover picture first makes the highlight last just as long as the pointer stays on a
// button.
void GameWindowDialogue::Input(long long overWindow) {
    hoverPicture = nullptr;
    if (overWindow == 0 || owner == nullptr) {
        return;
    }
    owner->primarySwitchSingleParam(MsgSetCursor, kCursorTalk, 0);
    if (answerState != 1) {
        // Mask 0x22 compares the right button's latest two samples, so holding it counts once. A
        // countdown of 500 drops to 8, while one of 5 stays 5 and is never lengthened.
        if ((MouseButtonClick & 0x22) == 0x02 && countdown > kRightClickWait - 1) {
            countdown = kRightClickWait;
        }
        // Bit 0 alone is tested, so a held key counts on every call. The countdown can pass below
        // zero: 8 - 64 = -56.
        if ((InputStates128[kSlotControl] & 0x01) != 0) {
            countdown -= kControlSpeed;
        }
        return;
    }
    if (!Within(CursorYCoord, kButtonTop, kButtonBottom)) {
        return;
    }
    const bool clicked = (MouseButtonClick & 0x11) == 0x01;
    if (Within(CursorXCoord, kYesLeft, kYesRight)) {
        hoverPicture = windowAct->GetSolidSpriteForAction(yesNoAction, kYesHover, 0);
        if (clicked) {
            // Yes leaves the reader where it stands, so the script resumes right after the
            // question; no calls SkipSection before it releases the wait.
            answerState = 0;
        }
    } else if (Within(CursorXCoord, kNoLeft, kNoRight)) {
        hoverPicture = windowAct->GetSolidSpriteForAction(yesNoAction, kNoHover, 0);
        if (clicked) {
            SkipSection(true);
            answerState = 0;
        }
    }
}

void GameWindowDialogue::Diagnose(const char* format, ...) const {
    char message[256];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 255 characters plus the terminator.
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    std::fprintf(stderr, "dialogue: script-e.txt:%d: script %d: %s\n", reader != nullptr ? reader->Line() : 0,
                 static_cast<int>(scriptNumber), message);
}

SceneHandler* GameWindowDialogue::TalkerScene() const {
    // The cast gives null for an owner that is missing or no scene, so callers have one test for
    // every case.
    return talker != nullptr ? dynamic_cast<SceneHandler*>(talker->owner) : nullptr;
}
