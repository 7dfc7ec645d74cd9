// The screen windows: rectangles of the primary surface, each with its own layer buffer. Each frame the
// owner calls PrepareRenderArrays, then any number of drawing calls, then RenderWithDirectDrawSurface.
// Made and deleted by the game state that shows them (session, start menu, load screen).
#pragma once

#include "graphics/render_arrays.h"
#include "graphics/sprite_image.h"

// The interface of a game window; every operation does nothing.
class BareGameWindow {
public:
    virtual ~BareGameWindow() = default;
    virtual void PrepareRenderArrays() {}
    virtual void Nothing0() {}
    virtual void RenderClippedRectangle(int /*x*/, int /*y*/, const int16_t* /*pixels*/, short /*width*/,
                                        short /*height*/, int /*depth*/) {}
    virtual void RenderClippedSprite(int /*x*/, int /*y*/, const ImageVectorWithHeader* /*sprite*/,
                                     int /*depth*/) {}
    virtual void RenderWithDirectDrawSurface() {}
};

class GameWindow : public BareGameWindow, public RenderArrays {
public:
    // A window at (left, top) of the primary surface; both frames start black.
    GameWindow(int left, int top, int width, int height);

    // Starts a frame.
    void PrepareRenderArrays() override;
    // Draws width x height pixels stored row after row with the top-left corner at window (x, y), clipped
    // to the window.
    void RenderClippedRectangle(int x, int y, const int16_t* pixels, short width, short height,
                                int depth) override;
    // Draws a sprite with its reference point at window (x, y), clipped to the window; null draws nothing.
    void RenderClippedSprite(int x, int y, const ImageVectorWithHeader* sprite, int depth) override;
    // Composes the frame onto the primary surface (restoring it first when lost, which forces a full
    // redraw) and unlocks it, which presents it. Lowers PauseState by one when it is above 0.
    void RenderWithDirectDrawSurface() override;

    int Left() const { return left; }
    int Top() const { return top; }

private:
    int left;
    int top;
};
