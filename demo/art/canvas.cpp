/*
 * Draws shapes and text into a byte-per-pixel canvas and saves it as a colour-mapped PNG. The
 * shape methods scan pixels, test each pixel's centre at (x + 0.5, y + 0.5) and paint through Set,
 * which clips, so shapes may overhang the edges. Pixels hold only palette indices; colours come in
 * when WritePng is given the palette that issued them. Later drawing overwrites earlier drawing,
 * so Outline belongs after the shapes it should surround.
 */
#include "canvas.h"

#include "font5x7.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

uint8_t Palette::Add(Rgb colour) {
    colours.push_back(colour);
    // The list starts with two reserved entries, so the first colour added gets index 2; past 256
    // entries the cast would wrap round to 0, the transparent index.
    return static_cast<uint8_t>(colours.size() - 1);
}

uint8_t Palette::AddRamp(Rgb from, Rgb to, int count) {
    const auto first = static_cast<uint8_t>(colours.size());
    for (int i = 0; i < count; ++i) {
        // A single colour takes the start of the ramp, which avoids 0 / 0. With 5 steps from 0 to
        // 100, t runs 0, 0.25 up to 1 and gives 0, 25, 50, 75, 100.
        const double t = count == 1 ? 0.0 : static_cast<double>(i) / (count - 1);
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
        colours.push_back({mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)});
    }
    return first;
}

Canvas::Canvas(int width, int height, uint8_t fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

uint8_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        // Outside the canvas reads as transparent.
        return 0;
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

void Canvas::Set(int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < width && y < height) {
        pixels[static_cast<size_t>(y) * width + x] = index;
    }
}

void Canvas::FillRect(int x, int y, int w, int h, uint8_t index) {
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) {
            Set(xx, yy, index);
        }
    }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, uint8_t index) {
    // The box is a pixel wider on each side because the casts drop fractions; the test below
    // decides. With cx 8 and rx 3, the middle rows cover x 5 to 10.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::Ring(double cx, double cy, double radius, double thickness, uint8_t index) {
    const int reach = static_cast<int>(radius + thickness) + 1;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The thickness straddles the radius: radius 10 with thickness 2 paints distances 9 to
            // 11.
            if (std::fabs(d - radius) <= thickness / 2) {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double thickness, uint8_t index) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int minX = static_cast<int>(std::min(x0, x1) - thickness) - 1;
    const int maxX = static_cast<int>(std::max(x0, x1) + thickness) + 1;
    const int minY = static_cast<int>(std::min(y0, y1) - thickness) - 1;
    const int maxY = static_cast<int>(std::max(y0, y1) + thickness) + 1;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const double px = x + 0.5 - x0;
            const double py = y + 0.5 - y0;
            // t is the pixel's projection along the line, 0 at the start and 1 at the end.
            // Clamping it measures distance to the nearer end point beyond the ends, which rounds
            // them; a zero-length line becomes a dot.
            double t = length > 0 ? (px * (x1 - x0) + py * (y1 - y0)) / (length * length) : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double d = std::hypot(px - t * (x1 - x0), py - t * (y1 - y0));
            if (d <= thickness / 2) {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& points, uint8_t index) {
    for (int y = 0; y < height; ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [ax, ay] = points[i];
            const auto [bx, by] = points[(i + 1) % points.size()];
            // The half-open test counts a vertex shared by a rising pair of edges once, and skips
            // horizontal edges, so by - ay is never zero below.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) {
                crossings.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Crossings 2.3 and 5.5 fill x 2 to 5, whose centres are 2.5 to 5.5.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x) {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::Outline(uint8_t index, uint8_t except) {
    // Neighbours are read from a copy; otherwise fresh outline pixels would count as painted and
    // the outline would spread.
    const std::vector<uint8_t> before = pixels;
    auto painted = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        const uint8_t v = before[static_cast<size_t>(y) * width + x];
        return v != 0 && v != except;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (before[static_cast<size_t>(y) * width + x] != 0) {
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = painted(x + dx, y + dy);
                }
            }
            if (near) {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::Text(int x, int y, const std::string& text, int scale, uint8_t index) {
    for (char c : text) {
        const uint8_t* glyph = Font5x7Glyph(c);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Bit 4 of a glyph row is its leftmost column.
                if ((glyph[row] >> (4 - col)) & 1) {
                    FillRect(x + col * scale, y + row * scale, scale, scale, index);
                }
            }
        }
        x += 6 * scale;
    }
}

int Canvas::TextWidth(const std::string& text, int scale) {
    // Each character advances 6 font pixels, and the gap after the last is dropped: 3 characters
    // at scale 2 give 34.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

bool Canvas::WritePng(const std::string& path, const Palette& palette) const {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // All 256 entries are written, so every possible pixel byte has a colour; unused ones stay
    // black. The format has no alpha, so index 0 is saved as plain black.
    image.colormap_entries = 256;
    std::vector<uint8_t> map(256 * 3, 0);
    for (size_t i = 0; i < palette.Colours().size() && i < 256; ++i) {
        map[i * 3] = palette.Colours()[i].r;
        map[i * 3 + 1] = palette.Colours()[i].g;
        map[i * 3 + 2] = palette.Colours()[i].b;
    }
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, map.data()) != 0;
}
