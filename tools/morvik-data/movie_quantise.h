// Turning true-colour movie frames into palette frames for "morvik-data movie build".
#pragma once

#include "sprite_png.h"

#include <memory>
#include <string>
#include <vector>

struct liq_attr;
struct liq_histogram;
struct liq_result;

// The palette of one scene of a movie, made in two passes over its frames so that no more than one frame
// is held at a time: Count sees every frame, then Index makes each frame indexed in the same order.
// Indexed frames keep their palettes. With a fixed palette (256 colours of three bytes) each true-colour
// pixel takes the nearest colour of it; without one, all true-colour frames of the scene are quantised
// together by libimagequant to one shared 256-colour palette, so the movie needs no palette change between
// them. Alpha is ignored.
class SceneQuantiser {
public:
    explicit SceneQuantiser(const std::vector<uint8_t>& fixedPalette);
    ~SceneQuantiser();
    SceneQuantiser(const SceneQuantiser&) = delete;
    SceneQuantiser& operator=(const SceneQuantiser&) = delete;

    // First pass: counts the colours of frame number `index` of the scene. False with a reason in *error.
    bool Count(FramePicture& frame, size_t index, std::string* error);
    // Second pass: makes the frame indexed. False with a reason in *error.
    bool Index(FramePicture& frame, size_t index, std::string* error);

private:
    struct LiqDeleter {
        void operator()(liq_attr* p) const;
        void operator()(liq_histogram* p) const;
        void operator()(liq_result* p) const;
    };

    bool Quantise(std::string* error);

    std::vector<uint8_t> fixedPalette_;
    std::unique_ptr<liq_attr, LiqDeleter> attr_;
    std::unique_ptr<liq_histogram, LiqDeleter> histogram_;
    std::unique_ptr<liq_result, LiqDeleter> result_;
    bool counted_ = false; // a true-colour frame was counted
};
