// SceneClassCommand: the scene's input object. Each tick the scene passes it MsgInput, and it turns the
// keyboard and mouse into camera scrolling, the cursor shape for what lies under the pointer, and orders
// to the selected characters: walk, attack, talk, use, select, drag-select and guard. Created for the
// scene file's "command 0" line; owned by its scene.
#pragma once

#include <cstdint>

#include "scene/game_window_base.h"

class SceneHandler;

// The talk counter sent with every talk order, then advanced modulo 256.
extern int32_t SCCommandRelated;
// Black pixels: the source of the selection rectangle's bands.
constexpr int kCursorSpritePixels = 2560;
extern short CursorSpriteRelated[kCursorSpritePixels];

// Cursor kinds: the actions of "cursor.act" the session shows for MsgSetCursor.
enum CursorKind : int {
    kCursorNormal = 0,
    kCursorGo = 1,
    kCursorDontGo = 2,
    kCursorSelect = 3,
    kCursorAttack = 4,
    kCursorCtrl = 5,
    kCursorBoard = 6,
    kCursorOutOfSight = 7,
    kCursorMagic = 8,
    kCursorTalk = 9,
    kCursorGet = 10,
    kCursorOpen = 11,
    kCursorWarp = 12,
};
constexpr int kCursorKinds = 13;

class SceneClassCommand : public GameWindowBase {
public:
    // Drag states: a press in the play area arms the drag, 32 pixels of movement with the button held make
    // it a selection rectangle, and losing the mouse disarms it.
    enum DragState : int32_t { kArmed = 0, kDragging = 1, kNotArmed = 2 };

    // MsgAttach (registers as always drawn and as the scene's input object), MsgInput (p1 = 1 while the
    // play area has the mouse), MsgDraw (the selection rectangle while dragging).
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t dragEndX = 0;
    int32_t dragEndY = 0;
    int32_t dragState = kNotArmed;

private:
    // What the pointer is over and what a click there does.
    struct Pointed {
        int cursor;
        int clickKind; // -1: nothing to click; kClickFloor, kClickUnseen or an object's click kind
        int id;
        GameWindowBase* object;
        bool hasWalkTarget;
        int walkX;
        int walkY;
    };
    static constexpr int kClickNothing = -1;
    static constexpr int kClickFloor = 0x100;
    static constexpr int kClickUnseen = 0x101;

    void Input(bool hasMouse);
    void Scroll();
    void SelectAll();
    Pointed WhatIsPointedAt(int mx, int my) const;
    void Click(const Pointed& pointed, int cx, int cy);
    void SelectByRectangle();
    void Guard(const Pointed& pointed, int cx, int cy);
    void SendToSelected(int code, long long p1, long long p2);
    void DrawSelectionRectangle();

    SceneHandler* scene = nullptr;
    int32_t walkAndUseCell[2] = {0, 0}; // the cell passed by pointer with a walk-and-use order
};
