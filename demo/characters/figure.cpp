/*
 * Turns a pose and a look into pixels. DrawCharacter sets up the rig for one direction, BodyMotion
 * carries pose points through twist, lean, bob, sink and fall, and the Add functions here and in
 * the gear code queue closures in a Layers list with a depth for each. Nothing reaches the canvas
 * until Layers::Draw sorts that list and runs it, so the rig, look and inks that the closures
 * refer to must live until then. The outline and the shadow follow, in that order. MakeInks has to
 * fill the canvas's palette first, because the drawing code handles colours only as indices.
 */
#include "figure.h"

#include "rig.h"

#include <algorithm>
#include <cmath>

namespace {

// These measurements are for a height of 1; the code using them multiplies by the look's height,
// so proportions hold for shorter and taller characters.
constexpr double kHipZ = 9;
constexpr double kShoulderZ = 18;
constexpr double kHeadZ = 23.5;
constexpr double kLimb = 4.6; // each of the two segments of an arm or a leg

// A zero vector has no direction, so it becomes straight ahead instead of causing a division by
// zero.
Vec3 Normalised(Vec3 v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0 ? v * (1 / n) : Vec3{0, 1, 0};
}

// Turns and pitches of the body, applied in local space before the facing.
struct BodyMotion {
    // Held by reference: the pose must outlive this object, which DrawCharacter ensures by using
    // both within one call.
    const Pose& pose;
    double height;
    double fallX, fallY; // the ground direction (local) a falling body's head goes

    // A dead body falls across the picture, never towards or away from the viewer, where it would be
    // foreshortened to half its length; it falls backwards where it can.
    static BodyMotion For(const Pose& pose, double height, const Rig& rig) {
        // Reads the rig's facing, so FacingOf must have run first. Facing right (1, 0) gives s =
        // -1 and a fall towards local (0, -1), straight back; facing the viewer (0, 1) gives s = 1
        // and (-1, 0), onto the character's left side. The result has unit length because the
        // facing has, and Fall depends on that.
        const double s = rig.fx > 0 ? -1 : 1;
        return {pose, height, s * -rig.fy, s * rig.fx};
    }

    Vec3 Twist(Vec3 p) const {
        // A positive angle swings a point in front towards the right: (0, 1) at 0.5 radians
        // becomes about (0.48, 0.88).
        const double c = std::cos(pose.twist), s = std::sin(pose.twist);
        return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
    }
    static Vec3 Pitch(Vec3 p, double angle, double pivotZ) {
        const double c = std::cos(angle), s = std::sin(angle);
        // Heights are measured from the pivot, so points above it move forward for a positive
        // angle and points below it move back. With the pivot at 9 and an angle of 0.2, a point at
        // height 18 goes about 1.79 forward and drops to 17.82.
        const double z = p.z - pivotZ;
        return {p.x, p.y * c + z * s, -p.y * s + z * c + pivotZ};
    }
    // Whole-body motion: kneeling lowers everything above the feet; falling turns the body about the feet
    // and slides it back so that it lies across its own cells.
    Vec3 Whole(Vec3 p, bool foot) const {
        // Feet skip the sinking, so in a kneeling pose the hips come nearer to them and Joint
        // bends the knees further.
        if (!foot) {
            p.z -= pose.sink;
        }
        return Fall(p, true);
    }
    Vec3 Fall(Vec3 p, bool move) const {
        // The sign of the fall is dropped here, because fallX and fallY already say which way the
        // head goes.
        const double angle = std::fabs(pose.fall);
        const double c = std::cos(angle), s = std::sin(angle);
        const double along = p.x * fallX + p.y * fallY;
        // Just the part of the point along the fall direction is turned; its sideways part stays.
        // At a quarter turn the slide of 13 * height puts the feet 13 behind the ground point and
        // a point at height 26 just as far beyond it. Directions pass move = false, since a shift
        // would change where they point.
        const double turned = along * c + p.z * s - (move ? 13 * height * s : 0);
        return {p.x + fallX * (turned - along), p.y + fallY * (turned - along), -along * s + p.z * c};
    }
    // A point of the upper body, given for an upright body: twisted, leant about the hips, raised.
    Vec3 Upper(Vec3 p) const {
        // The order matters: twisting comes before leaning so that the lean is forward for the
        // hips, not for the turned shoulders. Sinking and falling come last, as they move the
        // upper body as a whole.
        p = Pitch(Twist(p), pose.lean, kHipZ * height);
        p.z += pose.bob;
        return Whole(p, false);
    }
    // A direction carried by the upper body (the weapon's).
    Vec3 UpperDirection(Vec3 d) const { return Fall(Pitch(Twist(d), pose.lean, 0), false); }
};

// The middle joint of a two-segment limb from root to end, bent towards `bend`.
Vec3 Joint(Vec3 root, Vec3 end, Vec3 bend, double segment) {
    const Vec3 mid = (root + end) * 0.5;
    const Vec3 d = end - root;
    // Half the limb, one segment and the offset of the joint form a right triangle. For a standing
    // leg the hip and foot are about 8.4 apart, so half is 4.2 and the knee moves out by about
    // 1.86 with segments of 4.6. When the end is out of reach the offset is 0 and the limb is
    // drawn straight, stretched to its end.
    const double half = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / 2;
    const double out = half < segment ? std::sqrt(segment * segment - half * half) : 0;
    return mid + Normalised(bend) * out;
}

// Takes local points that the motion has already moved. The ramp is captured by reference and read
// when the layers are drawn, so it must not be a temporary.
void AddLimb(Layers& layers, const Rig& rig, Vec3 a, Vec3 b, Vec3 c, double thickness, const Ramp& ramp) {
    const Vec3 wa = rig.World(a), wb = rig.World(b), wc = rig.World(c);
    const Point2 pa = rig.Screen(wa), pb = rig.Screen(wb), pc = rig.Screen(wc);
    // The two halves are separate layers, so one can pass in front of the torso while the other
    // goes behind. The 0.3 lets a limb win over a torso of equal depth.
    layers.Add((Rig::Depth(wa) + Rig::Depth(wb)) / 2 + 0.3,
               [=, &ramp](Canvas& canvas) { Capsule(canvas, pa, pb, thickness, ramp); });
    layers.Add((Rig::Depth(wb) + Rig::Depth(wc)) / 2 + 0.3,
               [=, &ramp](Canvas& canvas) { Capsule(canvas, pb, pc, thickness, ramp); });
}

void AddBody(Layers& layers, const Rig& rig, const Look& look, const Inks& inks, const BodyMotion& motion,
             const Pose& pose) {
    const double h = look.height;
    const double w = look.bulk;
    const Vec3 hipCentre = motion.Upper({0, 0, kHipZ * h + 0.5});
    const Vec3 chest = motion.Upper({0, 0, (kShoulderZ - 1) * h});
    // The torso is an upright oval cylinder: its width on the picture depends on the facing.
    const double halfWidth = 4.6 * w, halfDepth = 3.1 * w;
    // The width of the oval blends with the facing: at bulk 1 it is 9.2 from the front, 6.2 from
    // the side and about 7.8 on a diagonal.
    const double across = 2 * std::hypot(halfWidth * rig.fy, halfDepth * rig.fx);
    const Vec3 wh = rig.World(hipCentre), wc = rig.World(chest);
    const Point2 ph = rig.Screen(wh), pc = rig.Screen(wc);
    const Point2 belt = rig.Screen(rig.World(motion.Upper({0, 0.2, (kHipZ + 1.6) * h})));
    // The skull setting reaches beyond the head: it also draws ribs on the torso.
    const bool ribs = look.hair == Hair::Skull;
    layers.Add((Rig::Depth(wh) + Rig::Depth(wc)) / 2, [=, &inks](Canvas& canvas) {
        Capsule(canvas, ph, pc, across, inks.body);
        Capsule(canvas, {belt.x - across / 2 + 1.5, belt.y}, {belt.x + across / 2 - 1.5, belt.y}, 1.6,
                inks.accent);
        if (ribs) {
            for (int i = 1; i <= 3; ++i) {
                // The ribs sit at 0.43, 0.61 and 0.79 of the way from hips to chest, and follow
                // that line when the body leans or lies.
                const double y = ph.y + (pc.y - ph.y) * (0.25 + i * 0.18);
                const double x = ph.x + (pc.x - ph.x) * (0.25 + i * 0.18);
                canvas.Line(x - across / 2 + 2, y, x + across / 2 - 2, y, 1, inks.body.Darkest());
            }
        }
    });

    if (look.robe) {
        // A skirt widening to the hem; the hem swings with the legs.
        const double sway = (pose.footR.y - pose.footL.y) * 0.25;
        const Vec3 waistL = motion.Upper({-3.6 * w, 0, (kHipZ + 2) * h});
        const Vec3 waistR = motion.Upper({3.6 * w, 0, (kHipZ + 2) * h});
        const Vec3 hemL = motion.Whole({-5.6 * w, sway, 1.5 * h}, false);
        const Vec3 hemR = motion.Whole({5.6 * w, -sway, 1.5 * h}, false);
        // The four corners serve to average a depth for sorting; the drawn shape comes from the
        // middle points and widths below.
        double depth = 0;
        for (const Vec3& p : {waistL, waistR, hemR, hemL}) {
            depth += Rig::Depth(rig.World(p)) / 4;
        }
        const double acrossHem = 2 * std::hypot(5.6 * w * rig.fy, 4.0 * w * rig.fx);
        const Point2 hemMid = rig.Screen(rig.World(motion.Whole({0, 0, 1.5 * h}, false)));
        const Point2 waistMid = rig.Screen(rig.World(motion.Upper({0, 0, (kHipZ + 2) * h})));
        layers.Add(depth + 0.1, [=, &inks](Canvas& canvas) {
            // Seen from the side the skirt is as wide as it is deep: draw it as a cone round its axis.
            std::vector<std::pair<double, double>> cone = {{waistMid.x - across / 2 + 0.5, waistMid.y},
                                                           {waistMid.x + across / 2 - 0.5, waistMid.y},
                                                           {hemMid.x + acrossHem / 2, hemMid.y},
                                                           {hemMid.x - acrossHem / 2, hemMid.y}};
            // The dark cone goes down first and a narrower one over it, shifted left by 0.6, so a
            // dark edge is left on both sides. For a hem reaching 5.6 to either side of the
            // waist's middle, the strips at the hem are about 1.1 wide on the left and 2.3 on the
            // right.
            canvas.FillPolygon(cone, inks.body.Darkest());
            for (auto& p : cone) {
                p.first = (p.first - waistMid.x) * 0.7 + waistMid.x - 0.6;
            }
            canvas.FillPolygon(cone, inks.body.At(0.5));
            canvas.FillRect(static_cast<int>(hemMid.x - acrossHem / 2 + 1), static_cast<int>(hemMid.y) - 1,
                            static_cast<int>(acrossHem) - 1, 1, inks.accent.At(0.5));
        });
    }

    if (look.cape) {
        // The absolute value makes the cape trail further back for a long stride whichever foot
        // leads.
        const double sway = 0.6 + std::fabs(pose.footR.y - pose.footL.y) * 0.2;
        // The corners run round the edge, top left, top right, bottom right, bottom left; another
        // order would make the polygon cross itself.
        std::vector<Vec3> corners = {motion.Upper({-4.2 * w, -2.2 * w, (kShoulderZ - 0.5) * h}),
                                     motion.Upper({4.2 * w, -2.2 * w, (kShoulderZ - 0.5) * h}),
                                     motion.Whole({6.0 * w, -4.0 * w - sway, 2.5 * h}, false),
                                     motion.Whole({-6.0 * w, -4.0 * w - sway, 2.5 * h}, false)};
        std::vector<std::pair<double, double>> polygon;
        double depth = 0;
        for (const Vec3& p : corners) {
            const Vec3 world = rig.World(p);
            const Point2 s = rig.Screen(world);
            polygon.emplace_back(s.x, s.y);
            depth += Rig::Depth(world) / 4;
        }
        // Lowered by 0.5 so that the cape loses near ties with the torso. From behind, its own
        // depth brings it forward over the back.
        layers.Add(depth - 0.5, [=, &inks](Canvas& canvas) {
            canvas.FillPolygon(polygon, inks.cape.Darkest());
            // A copy is narrowed because the captured polygon is const inside the lambda. The
            // divisor 4 below is the number of corners.
            std::vector<std::pair<double, double>> inner = polygon;
            double cx = 0;
            for (const auto& p : inner) {
                cx += p.first / 4;
            }
            for (auto& p : inner) {
                p.first = (p.first - cx) * 0.72 + cx - 0.5;
            }
            canvas.FillPolygon(inner, inks.cape.At(0.5));
        });
    }

    // Legs: hip, knee bent forward, foot; a boot at the end.
    const double legT = 3.4 * w;
    for (int side : {1, -1}) {
        // Legs go through Whole, not Upper, so twisting or leaning the shoulders leaves them
        // planted. The hips take half the bob, which softens the step between legs and torso.
        const Vec3 hip = motion.Whole({side * 2.4 * w, 0, kHipZ * h + pose.bob * 0.5}, false);
        const Vec3 footLocal = side > 0 ? pose.footR : pose.footL;
        const Vec3 foot = motion.Whole({footLocal.x * w, footLocal.y * h, footLocal.z * h + 0.6}, true);
        // The bend is a difference of two moved points, so the slide in Fall cancels and pure
        // forward remains, also for a lying body.
        const Vec3 knee =
            Joint(hip, foot, motion.Whole({0, 1, 0}, true) - motion.Whole({0, 0, 0}, true), kLimb * h);
        // A robe hides the legs but not the boots, which are queued either way.
        if (!look.robe) {
            AddLimb(layers, rig, hip, knee, foot, legT, inks.legs);
        }
        const Vec3 wf = rig.World(foot);
        const Vec3 toe =
            rig.World(motion.Whole({footLocal.x * w, footLocal.y * h + 1.2, footLocal.z * h + 0.5}, true));
        const Point2 pf = rig.Screen(wf), pt = rig.Screen(toe);
        layers.Add(Rig::Depth(wf) + 0.4, [=, &inks](Canvas& canvas) {
            Capsule(canvas, {pf.x, pf.y - 1.2}, pt, legT + 0.4, inks.boots);
        });
    }

    // Arms: shoulder, elbow bent out and down, hand.
    const double armT = 3.0 * w;
    // Must refer to a ramp inside inks, not a copy: AddLimb's closures keep the reference after
    // this function returns.
    const Ramp& sleeve = look.bareArms ? inks.skin : inks.arms;
    for (int side : {1, -1}) {
        const Vec3 shoulder = motion.Upper({side * 4.6 * w, 0, (kShoulderZ - 0.8) * h});
        const Vec3 handLocal = side > 0 ? pose.handR : pose.handL;
        const Vec3 hand = motion.Upper({handLocal.x * w, handLocal.y * h, handLocal.z * h});
        const Vec3 elbow = Joint(shoulder, hand,
                                 motion.Upper({side * 1.0, -0.6, -0.8}) - motion.Upper({0, 0, 0}), kLimb * h);
        AddLimb(layers, rig, shoulder, elbow, hand, armT, sleeve);
        const Vec3 wh = rig.World(hand);
        const Point2 ph = rig.Screen(wh);
        // The bias of 0.6 lies above the arm's 0.3 and below the 0.8 given to weapons, so at like
        // depth the hand covers the wrist and the weapon covers the hand.
        layers.Add(Rig::Depth(wh) + 0.6,
                   [=, &inks](Canvas& canvas) { Ball(canvas, ph, 1.5, 1.5, inks.skin); });
    }
}

void AddGlow(Layers& layers, const Rig& rig, const Inks& inks, const BodyMotion& motion, const Pose& pose,
             double height) {
    for (const Vec3& hand : {pose.handR, pose.handL}) {
        const Vec3 w = rig.World(motion.Upper({hand.x, hand.y * height, hand.z * height}));
        const Point2 p = rig.Screen(w);
        const double r = pose.glow > 1 ? 3.2 : 2.4;
        layers.Add(Rig::Depth(w) + 1, [=, &inks](Canvas& canvas) {
            canvas.FillEllipse(p.x, p.y, r, r, inks.glow.At(0.5));
            canvas.FillEllipse(p.x - 0.3, p.y - 0.3, r * 0.5, r * 0.5, inks.glow.Lightest());
        });
    }
    // The sparks use the rig without the body's motion, so the ring stays round the ground point
    // while the body leans or bobs. The depth of 1e6 puts it over the figure.
    if (pose.glow > 1) {
        const Point2 c = rig.Screen(rig.World({0, 0, 14 * height}));
        layers.Add(1e6, [=, &inks](Canvas& canvas) {
            for (int i = 0; i < 8; ++i) {
                // Eight steps of an eighth of a turn; odd sparks lie at radius 16 and even ones at
                // 13, and the ring is flattened to 0.8 of its height.
                const double a = i * 0.785398 + 0.3;
                const double r = 13 + (i % 2) * 3;
                const int x = static_cast<int>(c.x + std::cos(a) * r);
                const int y = static_cast<int>(c.y + std::sin(a) * r * 0.8);
                canvas.FillRect(x, y, 2, 2, inks.glow.Lightest());
                canvas.Set(x - 1, y, inks.glow.At(0.5));
                canvas.Set(x + 2, y + 1, inks.glow.At(0.5));
            }
        });
    }
}

// A pale streak along the way the weapon's tip has just come.
void AddSlash(Layers& layers, const Rig& rig, const Inks& inks, Vec3 hand, Vec3 dir, Vec3 back,
              double length) {
    std::vector<Point2> points;
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0;
        // Blending two unit vectors shortens them in between; normalising keeps the points at the
        // tip's distance from the hand, so the streak is an arc. It starts at the present tip and
        // runs back to where the swing began.
        const Vec3 d = Normalised(dir * (1 - t) + back * t);
        points.push_back(rig.Screen(hand + d * length));
    }
    layers.Add(1e6 - 1, [=, &inks](Canvas& canvas) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            // Six segments thin out from 2.2 to 0.7, the two nearest the tip in the brightest
            // shade.
            const double thickness = 2.2 - i * 0.3;
            canvas.Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, thickness,
                        i < 2 ? inks.glow.Lightest() : inks.glow.At(0.5));
        }
    });
}

} // namespace

Inks MakeInks(Palette& palette, const LookColours& c) {
    auto ramp = [&palette](Rgb mid) {
        auto scale = [](Rgb v, double k) {
            auto ch = [k](uint8_t x) { return static_cast<uint8_t>(std::clamp(x * k, 0.0, 255.0)); };
            return Rgb{ch(v.r), ch(v.g), ch(v.b)};
        };
        auto lift = [](Rgb v) {
            // Moves each channel 35% of the way to 255, so the result cannot overflow and even
            // black gets a visible highlight of 89.
            auto ch = [](uint8_t x) { return static_cast<uint8_t>(x + (255 - x) * 0.35); };
            return Rgb{ch(v.r), ch(v.g), ch(v.b)};
        };
        Ramp r;
        // A ramp is a first index and a count, so its three shades must be added one after
        // another, dark to light, with no other colour between. A channel of 200 gives 124, 200
        // and 219.
        r.first = palette.Add(scale(mid, 0.62));
        palette.Add(mid);
        palette.Add(lift(mid));
        r.count = 3;
        return r;
    };
    Inks inks;
    inks.outline = palette.Add({20, 16, 22});
    inks.eye = palette.Add(c.eye);
    inks.skin = ramp(c.skin);
    inks.hair = ramp(c.hair);
    inks.hat = ramp(c.hat);
    inks.body = ramp(c.body);
    inks.legs = ramp(c.legs);
    inks.boots = ramp(c.boots);
    inks.arms = ramp(c.arms);
    inks.cape = ramp(c.cape);
    inks.metal = ramp(c.metal);
    inks.wood = ramp(c.wood);
    inks.accent = ramp(c.accent);
    inks.glow = ramp(c.glow);
    return inks;
}

void FacingOf(int direction, double& fx, double& fy) {
    static const int kSteps[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes 7.
    // Directions outside 0 to 7 thus wrap round.
    const int d = ((direction % 8) + 8) % 8;
    const double n = std::hypot(kSteps[d][0], kSteps[d][1]);
    fx = kSteps[d][0] / n;
    fy = kSteps[d][1] / n;
}

void DrawCharacter(Canvas& canvas, const Look& look, const Inks& inks, const Pose& pose, int direction,
                   double gx, double gy) {
    Rig rig;
    // The facing has to be set before BodyMotion::For, which picks the fall direction from it.
    FacingOf(direction, rig.fx, rig.fy);
    rig.gx = gx;
    rig.gy = gy;
    const BodyMotion motion = BodyMotion::For(pose, look.height, rig);
    Layers layers;
    AddBody(layers, rig, look, inks, motion, pose);

    const double h = look.height;
    // The head shrinks less than the body: at height 0.6 the radius is about 4.2, not 3, which
    // keeps the face readable on small characters.
    const double radius = 5.0 * (0.62 + 0.38 * h);
    // The head's axes take the fall but not the twist or lean, so the face keeps looking in the
    // game direction while the shoulders turn.
    const HeadFrame head{&rig,
                         rig.World(motion.Upper({0, 0.3, kHeadZ * h + (radius - 5)})),
                         radius,
                         rig.World(motion.Fall({1, 0, 0}, false)),
                         rig.World(motion.Fall({0, 1, 0}, false)),
                         rig.World(motion.Fall({0, 0, 1}, false))};
    AddHead(layers, head, look, inks, pose.blink);

    // The same formula as for the hands in AddBody; the two must change together or the weapon
    // leaves the hand.
    const Vec3 handR =
        rig.World(motion.Upper({pose.handR.x * look.bulk, pose.handR.y * h, pose.handR.z * h}));
    const Vec3 handL =
        rig.World(motion.Upper({pose.handL.x * look.bulk, pose.handL.y * h, pose.handL.z * h}));
    Vec3 dir = rig.World(motion.UpperDirection(Normalised(pose.weaponDir)));
    if (std::fabs(pose.fall) > 1.2) {
        dir = Normalised({dir.x, dir.y, -0.05}); // a lying body's weapon lies on the ground beside it
    }
    AddWeapon(layers, rig, look, inks, handR, handL, dir);
    if (pose.slash != 0 && look.weapon != Weapon::None) {
        // Each vector is where the weapon came from, in local space: above, the left side, or
        // behind.
        const Vec3 back = pose.slash == 1   ? Vec3{0, -0.3, 1}
                          : pose.slash == 2 ? Vec3{-1, 0.3, 0.2}
                                            : Vec3{0, -1, 0};
        // The length is the part of the weapon beyond the hand, 11.44 for a sword at height 1, so
        // the streak begins at the drawn tip.
        AddSlash(layers, rig, inks, handR, dir, rig.World(motion.UpperDirection(Normalised(back))),
                 WeaponLength(look.weapon) * (1 - WeaponGrip(look.weapon)) * h);
    }
    if (pose.glow > 0) {
        AddGlow(layers, rig, inks, motion, pose, h);
    }
    // All parts are painted before the outline, which therefore surrounds the whole figure, not
    // its pieces. The shadow comes after it and so gets no outline.
    layers.Draw(canvas);
    canvas.Outline(inks.outline);

    // The shadow: an oval on the ground, stretched along the body when it lies.
    const Vec3 middle = rig.World(motion.Whole({0, 0, 13 * h}, false));
    const Vec3 across = rig.World({motion.fallX, motion.fallY, 0});
    // Grows from 0 when upright to 13 * h when flat. The slide in Fall cancels the height of the
    // middle point above, so without sinking the shadow stays centred on the ground point while
    // the body goes down.
    const double stretch = 13 * h * std::fabs(std::sin(pose.fall));
    ShadowEllipse(canvas, gx + middle.x, gy + 0.5 * middle.y + 0.5,
                  8.5 * look.bulk + stretch * std::fabs(across.x), 3.6 + stretch * 0.5 * std::fabs(across.y));
}

void Layers::Draw(Canvas& canvas) {
    // Smaller depths are painted first and larger ones cover them; equal depths fall back on the
    // order number, so the picture does not depend on how the sort treats ties.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.order < b.order);
    });
    for (const Layer& layer : layers) {
        layer.draw(canvas);
    }
}

void Capsule(Canvas& canvas, Point2 a, Point2 b, double thickness, const Ramp& ramp) {
    // Thin shafts are one shade, the middle one, so the outline round them still shows them.
    canvas.Line(a.x, a.y, b.x, b.y, thickness, thickness > 2.0 ? ramp.Darkest() : ramp.At(0.5));
    // Thicker strokes get a narrower middle shade shifted up and left over the dark one, leaving a
    // shaded lower right edge. Beyond 5, as on a torso, a highlight is added on the left.
    if (thickness > 2.0) {
        canvas.Line(a.x - 0.35, a.y - 0.45, b.x - 0.35, b.y - 0.45, thickness - 1.3, ramp.At(0.5));
    }
    if (thickness > 5.0) {
        canvas.Line(a.x - thickness * 0.22, a.y - 0.6, b.x - thickness * 0.22, b.y - 0.6, thickness * 0.22,
                    ramp.Lightest());
    }
}

void Ball(Canvas& canvas, Point2 c, double rx, double ry, const Ramp& ramp) {
    canvas.FillEllipse(c.x, c.y, rx, ry, ramp.Darkest());
    // The floor of 0.6 keeps a middle shade in tiny balls; a hand of radius 1.5 just reaches it
    // and, being under 2.5, gets no highlight.
    canvas.FillEllipse(c.x - 0.4, c.y - 0.4, std::max(0.6, rx - 0.9), std::max(0.6, ry - 0.9), ramp.At(0.5));
    if (rx > 2.5) {
        canvas.FillEllipse(c.x - rx * 0.38, c.y - ry * 0.4, rx * 0.28, ry * 0.28, ramp.Lightest());
    }
}
