/*
 * Adds shadows to a finished sprite by filling pixels that are still 0, so the sprite has to be
 * drawn first.
 */
#include "shading.h"

#include <vector>

void ShadowEllipse(Canvas& canvas, double cx, double cy, double rx, double ry) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            // The 0.5 above measures from pixel centres; a sum of 1 is the ellipse's rim.
            if (dx * dx + dy * dy <= 1.0 && canvas.At(x, y) == 0) {
                canvas.Set(x, y, kShadow);
            }
        }
    }
}

void ShadowOfSilhouette(Canvas& canvas, int dx, int dy) {
    std::vector<std::pair<int, int>> marks;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint8_t v = canvas.At(x - dx, y - dy);
            // Pixels that are already shadow cast none, so an earlier ellipse is not thrown again.
            if (canvas.At(x, y) == 0 && v != 0 && v != kShadow) {
                marks.emplace_back(x, y);
            }
        }
    }
    for (const auto& [x, y] : marks) {
        canvas.Set(x, y, kShadow);
    }
}
