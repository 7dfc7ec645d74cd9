// Inside the figure drawing: the view (a facing on the ground, seen from the front and above), the
// painter's layers sorted by nearness, and the shaded shapes every part is drawn with.
#pragma once

#include "figure.h"

#include <functional>
#include <vector>

struct Point2 {
    double x = 0, y = 0;
};

struct Rig {
    double fx = 0, fy = 1; // facing on the ground
    double gx = 0, gy = 0; // the ground point in the canvas

    // A local point (x right, y forward, z up) in the world: x to the picture's right, y towards the
    // viewer, z up.
    Vec3 World(Vec3 p) const { return {p.x * -fy + p.y * fx, p.x * fx + p.y * fy, p.z}; }
    // The picture is seen from the front and above: ground depth is halved, height goes straight up.
    Point2 Screen(Vec3 w) const { return {gx + w.x, gy + 0.5 * w.y - w.z}; }
    // Larger is nearer the viewer, along the direction the projection flattens.
    static double Depth(Vec3 w) { return 2 * w.y + w.z; }
};

struct Layer {
    double depth;
    int order; // ties keep the order parts were added in
    std::function<void(Canvas&)> draw;
};

class Layers {
public:
    void Add(double depth, std::function<void(Canvas&)> draw) {
        layers.push_back({depth, static_cast<int>(layers.size()), std::move(draw)});
    }
    void Draw(Canvas& canvas);

private:
    std::vector<Layer> layers;
};

// A limb or a shaft: a round-ended line in the ramp's dark shade with a lit middle.
void Capsule(Canvas& canvas, Point2 a, Point2 b, double thickness, const Ramp& ramp);
// A rounded part, lit from the upper left.
void Ball(Canvas& canvas, Point2 c, double rx, double ry, const Ramp& ramp);

// The weapon's length from grip to tip and where along it the hand holds it (0 the end, 0.5 the middle).
double WeaponLength(Weapon weapon);
double WeaponGrip(Weapon weapon);

// Adds the weapon (and the second blade of a pair) to the layers; hands and direction in world space.
void AddWeapon(Layers& layers, const Rig& rig, const Look& look, const Inks& inks, Vec3 handR, Vec3 handL,
               Vec3 dir);
// The head's own axes in world space (they turn with a falling body) and its centre and size.
struct HeadFrame {
    const Rig* rig;
    Vec3 centre;
    double radius;
    Vec3 xAxis, yAxis, zAxis;

    Vec3 Offset(Vec3 local) const { return xAxis * local.x + yAxis * local.y + zAxis * local.z; }
    Point2 At(Vec3 local) const { return rig->Screen(centre + Offset(local)); }
};

// Adds the head with its hair, face and hat.
void AddHead(Layers& layers, const HeadFrame& head, const Look& look, const Inks& inks, bool blink);
