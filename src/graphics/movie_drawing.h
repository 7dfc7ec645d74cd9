// The drawing object of the movie state: puts a movie frame onto the primary surface, each source row
// twice. Only DrawMovie does anything; the other operations keep the interface's shape.
#pragma once

#include <cstdint>

class DirectDrawClassBase {
public:
    virtual ~DirectDrawClassBase() = default;
    virtual void Nothing1() {}
    virtual void Nothing2() {}
    virtual void DrawMovie(int /*x*/, int /*y*/, const uint16_t* /*pixels*/, int /*width*/, int /*height*/,
                           unsigned char /*mode*/) {}
    virtual void Nothing3() {}
    virtual void Nothing4() {}
};

class DirectDrawClass : public DirectDrawClassBase {
public:
    // Called by the movie state once per tick with its 640x160 frame at (0, 40): restores a lost surface,
    // locks the rectangle (x, 2y) to (x + width, 2y + 2 height), that is screen rows 80 to 399, and copies
    // every source row of width pixels to two consecutive rows. The rest of the screen is not touched;
    // the part of the rectangle outside the 640x480 surface is left out. mode is not used.
    void DrawMovie(int x, int y, const uint16_t* pixels, int width, int height, unsigned char mode) override;
};
