// The parts that tell the characters apart: heads with their hair, faces and hats, and the weapons.
#include "rig.h"

#include <algorithm>
#include <cmath>

namespace {

using Polygon = std::vector<std::pair<double, double>>;

// A zero vector falls back to the x axis here, not to the y axis as in the figure's own helper.
Vec3 Unit(Vec3 v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? v * (1 / n) : Vec3{1, 0, 0};
}

Point2 Offset(Point2 p, double dx, double dy) {
    return {p.x + dx, p.y + dy};
}

// Takes world points and keeps their order, so callers must list them round the edge of the shape.
Polygon Project(const Rig& rig, std::initializer_list<Vec3> points) {
    Polygon polygon;
    for (const Vec3& p : points) {
        const Point2 s = rig.Screen(p);
        polygon.emplace_back(s.x, s.y);
    }
    return polygon;
}

// How much a direction on the head's surface faces the viewer (above 0: seen).
double Facing(Vec3 worldDirection) {
    // The dot product with the unit vector towards the viewer, (0, 2, 1) / sqrt(5). For unit input
    // it runs from -1 to 1: a horizontal direction towards the viewer gives 0.89, straight up 0.45
    // and away from the viewer -0.89.
    return (2 * worldDirection.y + worldDirection.z) / std::sqrt(5.0);
}

void Eyes(Canvas& canvas, const HeadFrame& head, const Look& look, const Inks& inks, bool blink) {
    const double r = head.radius;
    for (int side : {1, -1}) {
        const Vec3 offset = head.Offset({side * 1.8 * r / 5, r * 0.86, -0.5});
        // Each eye is tested by itself, so turning the head hides them one at a time. In profile
        // with radius 5 the near eye scores about 0.30 and is drawn, while the far one scores
        // about -0.39 and is skipped.
        if (Facing(Unit(offset)) < 0.25) {
            continue;
        }
        const Point2 p = head.rig->Screen(head.centre + offset);
        // Rounds down also for negative coordinates, where a plain cast would round towards zero
        // and shift the eye by a pixel.
        const int x = static_cast<int>(std::floor(p.x));
        const int y = static_cast<int>(std::floor(p.y));
        // Tested before the blink, so a skull's sockets stay open in any pose. The socket is two
        // by two pixels, with the eye colour in its upper right one.
        if (look.hair == Hair::Skull) {
            canvas.FillRect(x - 1, y - 1, 2, 2, inks.outline);
            canvas.Set(x, y - 1, inks.eye);
        } else if (blink) {
            // A closed eye is the lower of the two pixels that an open one fills.
            canvas.FillRect(x, y, 1, 1, inks.skin.Darkest());
        } else {
            canvas.FillRect(x, y - 1, 1, 2, inks.eye);
        }
    }
}

void Helmet(Canvas& canvas, const HeadFrame& head, const Inks& inks) {
    const double r = head.radius;
    // The dome is a little wider than the head and raised, so the lower face stays visible.
    Ball(canvas, head.At({0, 0, r * 0.38}), r * 1.08, r * 0.82, inks.hat);
    const Vec3 front = head.Offset({0, r * 0.95, 0});
    // The strip down the front belongs to the face side, so it is left out once that side turns
    // away.
    if (Facing(Unit(front)) > 0.1) {
        const Point2 f = head.At({0, r * 0.95, 0});
        canvas.Line(f.x, f.y - r * 0.8, f.x, f.y + 0.6, 1.3, inks.hat.Darkest());
    }
}

// Paints back to front within one layer: hood or ears, skull and hair, then the eyes, then the
// hat. Moving the eyes after the hat would put them on top of brims.
void DrawHeadFront(Canvas& canvas, const HeadFrame& head, const Look& look, const Inks& inks, bool blink) {
    const Rig& rig = *head.rig;
    const double r = head.radius;
    const Point2 p = head.At({0, 0, 0});
    // A hood or scarf replaces ears and hair here; long hair and a ponytail still get their own
    // layer from AddHead.
    const bool hooded = look.hat == Hat::Hood || look.hat == Hat::Scarf;
    if (hooded) {
        const double grow = look.hat == Hat::Hood ? 1.2 : 1.08;
        Ball(canvas, head.At({0, 0, 0.5}), r * grow, r * (grow - 0.05), inks.hat);
        const Vec3 face = head.Offset({0, r * 0.55, -0.6});
        if (Facing(Unit(face)) > 0.05) {
            const Point2 f = head.At({0, r * 0.55, -0.6});
            // The opening is a share of the head's radius, so a hood leaves less of the face free
            // than a scarf does. The dark row near its top reads as the shade of the cloth.
            const double open = look.hat == Hat::Hood ? 0.62 : 0.74;
            canvas.FillEllipse(f.x, f.y, r * open, r * open * 0.95, inks.skin.At(0.5));
            canvas.FillRect(static_cast<int>(f.x - r * open * 0.7), static_cast<int>(f.y - r * open * 0.85),
                            static_cast<int>(r * open * 1.4), 1, inks.skin.Darkest());
        }
    } else {
        // Ears go down before the head, which then covers their inner ends.
        if (look.pointedEars) {
            for (int side : {1, -1}) {
                const Point2 a = head.At({side * r * 0.7, 0, r * 0.3}),
                             b = head.At({side * r * 0.7, 0, -r * 0.3});
                const Point2 tip = head.At({side * (r + 3.2), -0.6, r * 0.45});
                canvas.FillPolygon({{a.x, a.y}, {tip.x, tip.y}, {b.x, b.y}}, inks.skin.At(0.5));
            }
        }
        Ball(canvas, p, r, r * 0.96, inks.skin);
        // Is 0 from the front and the side and rises to 1 when the character faces away. The cap
        // of hair grows with it, from 0.6 to 1.02 of the radius in height, until it covers the
        // back of the head.
        const double backness = std::max(0.0, -rig.fy);
        switch (look.hair) {
        case Hair::Short:
        case Hair::Spiky:
        case Hair::Long:
        case Hair::Ponytail: {
            // The hair sits on the crown and the back of the head, leaving the face below it free.
            const Point2 cap = head.At({0, -1.6, 2.3});
            Ball(canvas, cap, r * 0.98, r * (0.6 + 0.42 * backness), inks.hair);
            if (look.hair == Hair::Spiky) {
                for (int i = -1; i <= 1; ++i) {
                    const double x = cap.x + i * r * 0.55;
                    // The middle spike starts 0.8 higher than the outer two, and those lean
                    // outwards by 1.2.
                    const double y = cap.y - r * 0.55 + std::abs(i) * 0.8;
                    canvas.FillPolygon({{x - 1.8, y + 1.5}, {x + i * 1.2, y - 3.2}, {x + 1.8, y + 1.5}},
                                       inks.hair.At(0.5));
                }
            }
            break;
        }
        case Hair::Beard: {
            const Point2 cap = head.At({0, -2.2, 0.6});
            canvas.FillEllipse(cap.x, cap.y, r * 0.8, r * (0.5 + 0.3 * backness), inks.hair.At(0.5));
            const Vec3 chin = head.Offset({0, r * 0.7, -r * 0.5});
            // The beard hangs on the front of the chin, so it is skipped when the chin faces away.
            if (Facing(Unit(chin)) > 0.0) {
                const Point2 c = head.At({0, r * 0.7, -r * 0.5});
                Ball(canvas, Offset(c, 0, 0.6), r * 0.58, r * 0.55, inks.hair);
            }
            break;
        }
        case Hair::None:
        case Hair::Skull:
            break;
        }
    }
    Eyes(canvas, head, look, inks, blink);

    switch (look.hat) {
    case Hat::Pointed: {
        const Point2 brim = head.At({0, 0, r * 0.55});
        Ball(canvas, brim, r * 1.55, r * 0.5, inks.hat);
        // The tip sits 11 above the brim and 2.6 behind it, so the hat leans back and its outline
        // changes with the direction.
        const Point2 tip = head.At({0, -2.6, r * 0.55 + 11});
        canvas.FillPolygon({{brim.x - r * 0.85, brim.y}, {tip.x, tip.y}, {brim.x + r * 0.85, brim.y}},
                           inks.hat.At(0.5));
        // Paints the left part of the cone again in the dark shade. The band follows because it
        // has to cover the base of both triangles.
        canvas.FillPolygon({{brim.x - r * 0.85, brim.y}, {tip.x, tip.y}, {brim.x - r * 0.2, brim.y}},
                           inks.hat.Darkest());
        canvas.Line(brim.x - r * 0.8, brim.y - 0.8, brim.x + r * 0.8, brim.y - 0.8, 1.2, inks.accent.At(0.5));
        break;
    }
    case Hat::WideBrim:
    case Hat::Straw: {
        const Point2 brim = head.At({0, 0, r * 0.5});
        Ball(canvas, brim, r * 2.0, r * 0.72, inks.hat);
        // The crown comes after the brim so that it stands on it.
        Ball(canvas, head.At({0, 0, r * 0.95}), r * 0.88, r * 0.66, inks.hat);
        canvas.Line(brim.x - r * 0.8, brim.y - 0.9, brim.x + r * 0.8, brim.y - 0.9, 1.1, inks.accent.At(0.5));
        break;
    }
    case Hat::Helmet:
        Helmet(canvas, head, inks);
        break;
    case Hat::Horned:
        Helmet(canvas, head, inks);
        // Each horn is two strokes, a thick one outwards and a thinner, brighter one upwards,
        // drawn over the helmet so that their roots show.
        for (int side : {1, -1}) {
            const Point2 a = head.At({side * r * 0.9, 0, r * 0.25});
            const Point2 m = head.At({side * (r + 2.6), 0.3, r * 0.6});
            const Point2 t = head.At({side * (r + 3.2), 0.8, r + 3.4});
            canvas.Line(a.x, a.y, m.x, m.y, 2.4, inks.accent.At(0.5));
            canvas.Line(m.x, m.y, t.x, t.y, 1.5, inks.accent.Lightest());
        }
        break;
    case Hat::Plumed: {
        Helmet(canvas, head, inks);
        const Point2 a = head.At({0, 0.5, r * 0.95});
        // The plume rises behind the crown and then drops at the back, its second half thinner.
        const Point2 m = head.At({0, -3.5, r * 1.5});
        const Point2 t = head.At({0, -6.5, r * 0.5});
        Capsule(canvas, a, m, 3.2, inks.accent);
        Capsule(canvas, m, t, 2.4, inks.accent);
        break;
    }
    // Hood and scarf were painted before the eyes; painting them here would cover the face.
    case Hat::None:
    case Hat::Hood:
    case Hat::Scarf:
        break;
    }
}

Vec3 Across(const Rig& rig, Vec3 dir) {
    // A direction across the weapon, in the picture's plane where the weapon stands upright.
    const Vec3 flat{dir.y, -dir.x, 0};
    // The flat vector is the weapon's ground direction turned by a right angle, and its length is
    // the weapon's horizontal part. Below 0.3, within about 17 degrees of upright, that is too
    // short to give a steady direction, so the character's right is used. A direction of (0.6, 0,
    // 0.8) gives (0, -1, 0).
    if (std::hypot(flat.x, flat.y) < 0.3) {
        return rig.World({1, 0, 0});
    }
    return Unit(flat);
}

// The hand and direction are in world space, and the direction is expected to have unit length,
// since distances along the weapon are multiples of it.
void DrawWeapon(Canvas& canvas, const Rig& rig, const Look& look, const Inks& inks, Vec3 hand, Vec3 dir) {
    const double length = WeaponLength(look.weapon) * look.height;
    const double grip = WeaponGrip(look.weapon);
    // The grip is the share of the weapon behind the hand. A sword of 13 with a grip of 0.12
    // reaches 1.56 back and 11.44 forward.
    const Vec3 base = hand - dir * (grip * length);
    const Vec3 tip = hand + dir * ((1 - grip) * length);
    const Vec3 side = Across(rig, dir);
    const Point2 h = rig.Screen(hand), b = rig.Screen(base), t = rig.Screen(tip);
    // Gives a picture point by pixels along and across the weapon from the hand. These offsets do
    // not scale with the character's height, so guards and blades keep their size while the shaft
    // length changes.
    auto at = [&](double along, double across) { return rig.Screen(hand + dir * along + side * across); };
    switch (look.weapon) {
    case Weapon::Sword:
    case Weapon::GreatSword: {
        const double thick = look.weapon == Weapon::Sword ? 2.3 : 3.2;
        const double guard = look.weapon == Weapon::Sword ? 2.4 : 3.4;
        // The blade starts 1.5 beyond the hand, leaving room for the guard, which is painted over
        // its root.
        Capsule(canvas, at(1.5, 0), t, thick, inks.metal);
        const Point2 g1 = at(1.2, -guard), g2 = at(1.2, guard);
        canvas.Line(g1.x, g1.y, g2.x, g2.y, 1.6, inks.accent.At(0.5));
        canvas.Line(h.x, h.y, b.x, b.y, 1.6, inks.wood.Darkest());
        break;
    }
    case Weapon::Rapier: {
        canvas.Line(at(1.2, 0).x, at(1.2, 0).y, t.x, t.y, 1.2, inks.metal.Lightest());
        const Point2 g = at(1.0, 0);
        Ball(canvas, g, 1.8, 1.6, inks.accent);
        break;
    }
    case Weapon::Axe: {
        Capsule(canvas, b, t, 1.8, inks.wood);
        const Vec3 head = tip - dir * 2.5;
        // Eight points make a double blade, narrow at the shaft and widening from 1.2 to 3.2 on
        // either side. The bright edge below is added to one blade, which tells the two sides
        // apart.
        canvas.FillPolygon(Project(rig, {head + side * 1 + dir * 1.2, head + side * 5.5 + dir * 3.2,
                                         head + side * 5.5 - dir * 3.2, head + side * 1 - dir * 1.2,
                                         head - side * 1 - dir * 1.2, head - side * 5.5 - dir * 3.2,
                                         head - side * 5.5 + dir * 3.2, head - side * 1 + dir * 1.2}),
                           inks.metal.At(0.5));
        const Point2 e1 = rig.Screen(head + side * 5.2 + dir * 2.8),
                     e2 = rig.Screen(head + side * 5.2 - dir * 2.8);
        canvas.Line(e1.x, e1.y, e2.x, e2.y, 1.2, inks.metal.Lightest());
        break;
    }
    case Weapon::Hammer: {
        Capsule(canvas, b, t, 1.9, inks.wood);
        Capsule(canvas, rig.Screen(tip - side * 3.4), rig.Screen(tip + side * 3.4), 4.6, inks.metal);
        break;
    }
    case Weapon::Mace: {
        Capsule(canvas, b, t, 1.9, inks.metal);
        Ball(canvas, t, 2.9, 2.9, inks.accent);
        break;
    }
    case Weapon::Spear:
    case Weapon::Halberd: {
        // The shaft stops 2.5 short of the tip and the point begins 3 before it, so they overlap
        // by half a pixel and no gap shows at any angle.
        Capsule(canvas, b, rig.Screen(tip - dir * 2.5), 1.7, inks.wood);
        canvas.FillPolygon(
            Project(rig, {tip + dir * 1.5, tip - dir * 3 + side * 1.7, tip - dir * 3 - side * 1.7}),
            inks.metal.Lightest());
        if (look.weapon == Weapon::Halberd) {
            const Vec3 blade = tip - dir * 4;
            canvas.FillPolygon(Project(rig, {blade + dir * 2 + side * 0.6, blade + dir * 1 + side * 5.5,
                                             blade - dir * 4.5 + side * 5.0, blade - dir * 3 + side * 0.6}),
                               inks.metal.At(0.5));
            const Point2 hook1 = rig.Screen(blade - side * 0.6),
                         hook2 = rig.Screen(blade - side * 3 + dir * 1.5);
            canvas.Line(hook1.x, hook1.y, hook2.x, hook2.y, 1.5, inks.metal.Darkest());
        }
        break;
    }
    case Weapon::Staff: {
        Capsule(canvas, b, t, 2.0, inks.wood);
        canvas.FillEllipse(t.x, t.y, 2.8, 2.8, inks.glow.At(0.5));
        canvas.FillEllipse(t.x - 0.6, t.y - 0.6, 1.3, 1.3, inks.glow.Lightest());
        break;
    }
    case Weapon::Sickle: {
        Capsule(canvas, b, at(1.5, 0), 2.0, inks.wood);
        // The curve is set by fixed distances from the hand and does not end at the computed tip;
        // the length affects the handle's end and the layer's depth.
        const Point2 p1 = at(1.5, 0), p2 = at(5.5, 0.5), p3 = at(7.5, 2.8), p4 = at(6.5, 5.5);
        canvas.Line(p1.x, p1.y, p2.x, p2.y, 1.8, inks.metal.At(0.5));
        canvas.Line(p2.x, p2.y, p3.x, p3.y, 1.8, inks.metal.Lightest());
        canvas.Line(p3.x, p3.y, p4.x, p4.y, 1.4, inks.metal.Lightest());
        break;
    }
    case Weapon::Daggers:
        canvas.Line(at(1, 0).x, at(1, 0).y, t.x, t.y, 1.8, inks.metal.Lightest());
        break;
    case Weapon::Club: {
        // Split at 0.35 of the length beyond the hand, so the outer part can be thicker.
        const Point2 mid = rig.Screen(hand + dir * (length * 0.35));
        Capsule(canvas, b, mid, 2.4, inks.wood);
        Capsule(canvas, mid, t, 3.8, inks.wood);
        break;
    }
    case Weapon::Pitchfork: {
        const Vec3 bar = tip - dir * 3;
        Capsule(canvas, b, rig.Screen(bar), 1.6, inks.wood);
        const Point2 l = rig.Screen(bar - side * 2.6), r = rig.Screen(bar + side * 2.6);
        canvas.Line(l.x, l.y, r.x, r.y, 1.2, inks.metal.At(0.5));
        // The prongs start on the crossbar, 3 before the tip, and end 1.5 beyond it.
        for (double s : {-2.6, 0.0, 2.6}) {
            const Point2 a = rig.Screen(bar + side * s), z = rig.Screen(tip + dir * 1.5 + side * s);
            canvas.Line(a.x, a.y, z.x, z.y, 1.1, inks.metal.Lightest());
        }
        break;
    }
    case Weapon::Cane: {
        Capsule(canvas, h, t, 1.8, inks.wood);
        // The hook bends back behind the hand, so the cane is the one weapon whose shaft starts at
        // the hand itself and not at the base.
        const Point2 hook = at(-1.5, 1.8);
        canvas.Line(h.x, h.y, hook.x, hook.y, 1.8, inks.wood.Darkest());
        break;
    }
    case Weapon::Broom: {
        // Held bristles down: the handle runs up from the bristles past the hand.
        Capsule(canvas, rig.Screen(base + dir * 3.5), t, 1.5, inks.wood);
        // Here the base is the working end. The bristles widen from 1 to 3 on each side and
        // overlap the start of the handle by half a pixel.
        canvas.FillPolygon(Project(rig, {base + dir * 4 + side * 1, base - dir * 1 + side * 3,
                                         base - dir * 1 - side * 3, base + dir * 4 - side * 1}),
                           inks.accent.At(0.5));
        break;
    }
    case Weapon::None:
        break;
    }
}

} // namespace

// Whole length in pixels at height 1, from base to tip. The drawing, the layer's depth and the
// slash streak all use it, so a change here moves them together.
double WeaponLength(Weapon weapon) {
    switch (weapon) {
    case Weapon::Sword:
        return 13;
    case Weapon::Rapier:
        return 15;
    case Weapon::GreatSword:
        return 19;
    case Weapon::Axe:
        return 16;
    case Weapon::Hammer:
        return 15;
    case Weapon::Mace:
        return 11;
    case Weapon::Spear:
        return 24;
    case Weapon::Staff:
        return 27;
    case Weapon::Sickle:
        return 6;
    case Weapon::Daggers:
        return 7;
    case Weapon::Club:
        return 11;
    case Weapon::Pitchfork:
        return 20;
    case Weapon::Cane:
        return 10;
    case Weapon::Broom:
        return 20;
    case Weapon::Halberd:
        return 25;
    case Weapon::None:
        return 0;
    }
    // Reached just for a value outside the enumeration, since the switch covers every named
    // weapon.
    return 0;
}

double WeaponGrip(Weapon weapon) {
    switch (weapon) {
    case Weapon::Axe:
    case Weapon::Hammer:
        return 0.2;
    case Weapon::Spear:
    case Weapon::Pitchfork:
    case Weapon::Halberd:
        return 0.4;
    case Weapon::Staff:
        return 0.4;
    case Weapon::Broom:
        return 0.55;
    case Weapon::Sword:
    case Weapon::GreatSword:
        return 0.12;
    // A weapon without its own case is held almost at its end. A new long weapon needs an entry
    // above, or nearly its whole length will stick out in front of the hand.
    default:
        return 0.05;
    }
}

void AddWeapon(Layers& layers, const Rig& rig, const Look& look, const Inks& inks, Vec3 handR, Vec3 handL,
               Vec3 dir) {
    if (look.weapon != Weapon::None) {
        const double length = WeaponLength(look.weapon) * look.height;
        // The middle of the weapon decides its depth, not the hand: for a sword it lies 0.38 of
        // the length ahead. A weapon pointing away can thus pass behind the body while the hand
        // stays in front.
        const Vec3 mid = handR + dir * (length * (0.5 - WeaponGrip(look.weapon)));
        // The rig, look and inks are captured by reference, so the layers must be drawn while the
        // caller still holds them. The hand and direction are copies.
        layers.Add(Rig::Depth(mid) + 0.8, [=, &rig, &look, &inks](Canvas& canvas) {
            DrawWeapon(canvas, rig, look, inks, handR, dir);
        });
    }
    if (look.weapon == Weapon::Daggers) {
        // The second blade mirrors the first across the body.
        const Vec3 right = rig.World({1, 0, 0});
        const double along = dir.x * right.x + dir.y * right.y;
        // Subtracting the sideways part twice reverses it and leaves the rest: 0.2 to the right
        // becomes 0.2 to the left.
        const Vec3 mirrored = dir - right * (2 * along);
        // Three pixels along is roughly the middle of this short blade.
        layers.Add(Rig::Depth(handL + mirrored * 3) + 0.8, [=, &rig, &look, &inks](Canvas& canvas) {
            DrawWeapon(canvas, rig, look, inks, handL, mirrored);
        });
    }
    if (look.shield) {
        const Vec3 centre = handL + rig.World({-1.2, 1.6, 0.5});
        // The largest bias among the things held, so the shield covers the hand and a weapon at
        // like depth.
        layers.Add(Rig::Depth(centre) + 1.2, [=, &rig, &inks](Canvas& canvas) {
            const Point2 c = rig.Screen(centre);
            // Narrows the shield by facing: the half width is 3.4 from the front, 4.2 from the
            // side and 2.2 from behind. Diagonals towards the viewer come out slightly over 4.2,
            // hence the cap, which keeps the oval no wider than it is high.
            const double rx = 2.2 + 2.0 * std::fabs(rig.fy * 0.3 + 0.7 * std::fabs(rig.fx) + 0.3);
            canvas.FillEllipse(c.x, c.y, std::min(4.2, rx), 4.2, inks.metal.Darkest());
            canvas.FillEllipse(c.x - 0.3, c.y - 0.3, std::min(4.2, rx) - 1.2, 3.0, inks.accent.At(0.5));
            canvas.FillRect(static_cast<int>(c.x) - 1, static_cast<int>(c.y) - 1, 2, 2,
                            inks.metal.Lightest());
        });
    }
}

void AddHead(Layers& layers, const HeadFrame& head, const Look& look, const Inks& inks, bool blink) {
    const double radius = head.radius;
    // Hanging hair is its own layer, placed by its own depth: behind the head from the front, and
    // over the back when the character faces away. A ponytail starts further back and is thin;
    // long hair is 1.7 radii wide and falls lower.
    if (look.hair == Hair::Long || look.hair == Hair::Ponytail) {
        const bool tail = look.hair == Hair::Ponytail;
        const Vec3 from = head.centre + head.Offset({0, tail ? -radius * 0.9 : -2.0, tail ? 1.5 : -1.0});
        const Vec3 to = head.centre + head.Offset({0, tail ? -radius * 1.5 : -3.0, tail ? -5.5 : -9.0});
        const double thickness = tail ? 3.0 : radius * 1.7;
        const Point2 a = head.rig->Screen(from), b = head.rig->Screen(to);
        layers.Add((Rig::Depth(from) + Rig::Depth(to)) / 2,
                   [=, &inks](Canvas& canvas) { Capsule(canvas, a, b, thickness, inks.hair); });
    }
    // The bias of 2 puts the head over shoulders and arms of like depth. The frame is copied into
    // the closure, but its rig pointer still refers to the caller's rig.
    layers.Add(Rig::Depth(head.centre) + 2,
               [=, &look, &inks](Canvas& canvas) { DrawHeadFront(canvas, head, look, inks, blink); });
}
