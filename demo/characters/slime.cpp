/*
 * Draws the slime as one squashed or stretched dome instead of a jointed figure. BlobFor gives the
 * shape for an image, and DrawSlime scales it, places it through the Rig's projection and paints
 * in a fixed order: body, cut along the ground, eyes, sparks, outline, shadow. The cut erases
 * whole rows, so each slime needs a canvas to itself.
 */
#include "slime.h"

#include "rig.h"

#include <cmath>

namespace {

// The blob's shape for each image: half width, height, how high it hops, how far it leans forward.
struct Blob {
    double width, height, lift, forward;
    int glow = 0;
    bool eyesShut = false;
};

// Width grows as height shrinks, which makes the body look soft. Values left out of the braces
// keep Blob's defaults, so shutting the eyes means writing the glow of 0 too.
Blob BlobFor(int image) {
    switch (image) {
    case kStand1:
        return {9.6, 7.4, 0, 0, 0, true};
    case kWalk0:
        return {10.2, 6.4, 0, 0.5};
    case kWalk1:
        return {8.0, 9.6, 2, 1};
    case kWalk2:
        return {8.4, 8.2, 3.5, 1.5};
    case kWalk3:
        return {9.6, 7.0, 0.5, 0.5};
    case kChop0:
    case kSweep0:
    case kThrust0:
        // The three blows share their shapes: crouch back, stretch forward, then lunge.
        return {10.8, 5.8, 0, -2};
    case kChop1:
    case kSweep1:
    case kThrust1:
        return {8.0, 9.4, 1, 3};
    case kChop2:
    case kSweep2:
    case kThrust2:
        return {9.0, 7.6, 2, 6.5};
    case kDamage:
        return {10.4, 6.4, 0, -1.5, 0, true};
    case kDead0:
        return {11.2, 5.0, 0, 0, 0, true};
    case kDead1:
        return {12.8, 3.6, 0, 0, 0, true};
    case kDead2:
        return {14.0, 2.4, 0, 0, 0, true};
    case kMagic0:
        return {9.0, 8.4, 0, 0, 1};
    case kMagic1:
        return {8.4, 9.6, 1, 0, 2};
    case kSalute:
        return {7.6, 10.6, 0.5, 0};
    case kGuard0:
        return {11.0, 6.0, 0, -0.5};
    case kGuard1:
        return {11.6, 5.4, 0, -1};
    default:
        return {9.0, 8.0, 0, 0};
    }
}

} // namespace

void DrawSlime(Canvas& canvas, const Look& look, const Inks& inks, int image, int direction, double gx,
               double gy) {
    Rig rig;
    FacingOf(direction, rig.fx, rig.fy);
    rig.gx = gx;
    rig.gy = gy;
    const Blob blob = BlobFor(image);
    const double w = blob.width * look.height;
    const double h = blob.height * look.height;
    // Facing the viewer in kWalk2 with gy 50, base.y is 50 + 0.75 - 3.5 = 47.25.
    const Point2 base = rig.Screen({rig.fx * blob.forward, rig.fy * blob.forward, blob.lift});
    const Point2 centre{base.x, base.y - h * 0.8};
    // A dome on a flat underside: the ellipse, its lower part cut by the ground line.
    canvas.FillEllipse(centre.x, centre.y, w, h, inks.body.Darkest());
    // The shift up and left leaves a thicker dark rim at the lower right.
    canvas.FillEllipse(centre.x - 0.6, centre.y - 0.8, w - 1.3, h - 1.4, inks.body.At(0.5));
    canvas.FillEllipse(centre.x - w * 0.4, centre.y - h * 0.45, w * 0.28, h * 0.22, inks.body.Lightest());
    // The ellipse reaches 0.2 h below base.y. This must run before the sparks, or it would wipe
    // out the lower ones.
    for (int y = static_cast<int>(std::ceil(base.y + 0.5)); y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            canvas.Set(x, y, 0);
        }
    }
    // Two eyes on the side it faces, when that side is seen.
    if (rig.fy > -0.75) {
        for (int side : {1, -1}) {
            const Vec3 offset = rig.World({side * w * 0.32, w * 0.7, 0});
            // Drops the eye on the far side: facing right, the two offsets are 0.32 w and -0.32 w,
            // and the second is skipped.
            if (offset.y < -w * 0.3) {
                continue;
            }
            const int x = static_cast<int>(std::floor(centre.x + offset.x));
            const int y = static_cast<int>(std::floor(centre.y - h * 0.1 + 0.5 * offset.y * 0.4));
            if (blob.eyesShut) {
                canvas.FillRect(x - 1, y, 3, 1, inks.eye);
            } else {
                canvas.FillRect(x - 1, y - 1, 2, 3, inks.eye);
                canvas.Set(x - 1, y - 1, inks.glow.Lightest());
            }
        }
    }
    if (blob.glow > 0) {
        // Four sparks for glow 1 and eight for glow 2, evenly spaced around the body.
        for (int i = 0; i < 4 * blob.glow; ++i) {
            const double a = i * 6.2831853 / (4 * blob.glow) + 0.4;
            const int x = static_cast<int>(centre.x + std::cos(a) * (w + 3));
            const int y = static_cast<int>(centre.y + std::sin(a) * (h + 3));
            canvas.FillRect(x, y, 2, 2, inks.glow.Lightest());
        }
    }
    canvas.Outline(inks.outline);
    // Uses gy rather than base.y, so the shadow stays on the ground during a hop.
    ShadowEllipse(canvas, base.x, gy + 0.5, w + 1.5, 3.6);
}
