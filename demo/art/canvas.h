// An 8-bit indexed canvas for the demo's sprite art: palette index 0 is transparent, 1 is shadow, 2 and
// up are the colours of a shared palette. Drawn with simple shapes and written as indexed PNG frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

class Palette {
public:
    // Adds a colour (at most 254 in all) and returns its index.
    uint8_t Add(Rgb colour);
    // Adds count colours blending from one colour to another and returns the first index.
    uint8_t AddRamp(Rgb from, Rgb to, int count);
    const std::vector<Rgb>& Colours() const { return colours; }

private:
    std::vector<Rgb> colours{{0, 0, 0}, {0, 0, 0}};
};

class Canvas {
public:
    Canvas(int width, int height, uint8_t fill = 0);

    int Width() const { return width; }
    int Height() const { return height; }
    uint8_t At(int x, int y) const;
    void Set(int x, int y, uint8_t index);
    void FillRect(int x, int y, int w, int h, uint8_t index);
    // A filled ellipse centred at (cx, cy) with radii rx, ry (in half pixels for odd sizes: centres may
    // be fractional).
    void FillEllipse(double cx, double cy, double rx, double ry, uint8_t index);
    void Ring(double cx, double cy, double radius, double thickness, uint8_t index);
    void Line(double x0, double y0, double x1, double y1, double thickness, uint8_t index);
    // A filled polygon, even-odd rule, sampled at pixel centres.
    void FillPolygon(const std::vector<std::pair<double, double>>& points, uint8_t index);
    // Paints index around every pixel whose index is not 0 and not 'except' (one pixel, 8 neighbours).
    void Outline(uint8_t index, uint8_t except = 0);
    // Text in the 5 x 7 capitals font, each font pixel scale x scale, left-top at (x, y).
    void Text(int x, int y, const std::string& text, int scale, uint8_t index);
    static int TextWidth(const std::string& text, int scale);

    // Writes the canvas as an indexed PNG with the palette; false on failure.
    bool WritePng(const std::string& path, const Palette& palette) const;

private:
    int width;
    int height;
    std::vector<uint8_t> pixels;
};
