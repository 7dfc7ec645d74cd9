// The demo's characters as small puppets: a look (proportions, clothes, hat, weapon, colours) posed in
// three dimensions and drawn from above at a slant into an indexed canvas, one image per pose and
// direction. Local coordinates: x to the character's right, y forward, z up, in pixels; the ground point
// under the character is the origin.
#pragma once

#include "canvas.h"
#include "shading.h"

#include <cstdint>
#include <string>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

enum class Build { Person, Slime };
enum class Hat { None, Pointed, WideBrim, Hood, Helmet, Horned, Plumed, Straw, Scarf };
enum class Hair { None, Short, Spiky, Long, Ponytail, Beard, Skull };
enum class Weapon {
    None,
    Sword,
    Rapier,
    GreatSword,
    Axe,
    Hammer,
    Mace,
    Spear,
    Staff,
    Sickle,
    Daggers,
    Club,
    Pitchfork,
    Cane,
    Broom,
    Halberd
};

// Colours of one character, each a ramp of three shades (dark, middle, light).
struct LookColours {
    Rgb skin, hair, hat, body, legs, boots, arms, cape, metal, wood, accent, glow, eye;
};

struct Look {
    std::string name; // the sprite data file's stem
    Build build = Build::Person;
    double height = 1.0; // 1 = a grown person of about 30 pixels
    double bulk = 1.0;   // width of the body and limbs
    Hat hat = Hat::None;
    Hair hair = Hair::Short;
    Weapon weapon = Weapon::Sword;
    bool shield = false;
    bool robe = false; // a skirt or robe over the legs
    bool cape = false;
    bool bareArms = false;
    bool pointedEars = false;
    LookColours colours;
};

// The palette indices of a look's colours in its canvas.
struct Inks {
    uint8_t outline = 0, eye = 0;
    Ramp skin, hair, hat, body, legs, boots, arms, cape, metal, wood, accent, glow;
};

Inks MakeInks(Palette& palette, const LookColours& colours);

// A pose: where the hands and feet are, how the body leans, and the effects drawn with it.
struct Pose {
    Vec3 handR{5.5, 1, 10}, handL{-5.5, 0.5, 10};
    Vec3 footR{2.5, 0.5, 0}, footL{-2.5, -0.5, 0};
    Vec3 weaponDir{0.2, 0.9, 0.45}; // from the right hand towards the weapon's tip
    double bob = 0;                 // the upper body raised (+) or lowered (-)
    double lean = 0;                // forward pitch of the upper body about the hips, radians
    double twist = 0;               // turn of the shoulders about the vertical, radians (+ turns right)
    double fall = 0;                // pitch of the whole body about the feet (death), radians; - falls back
    double sink = 0;                // the whole body lowered, feet kept on the ground (kneeling)
    int glow = 0;                   // 0 none, 1 hands glowing, 2 a glow round the body too
    int slash = 0;         // a streak behind the weapon's tip: 1 from above, 2 from the side, 3 ahead
    bool shieldUp = false; // the shield (or the off hand) held before the chest
    bool blink = false;    // eyes closed
};

// Game direction 0-7 as a unit facing on the ground (0 towards the viewer, 2 to the left, 4 away, 6 right).
void FacingOf(int direction, double& fx, double& fy);

// Draws a look in a pose facing a game direction, its ground point at (gx, gy) of the canvas; adds the
// outline and the shadow.
void DrawCharacter(Canvas& canvas, const Look& look, const Inks& inks, const Pose& pose, int direction,
                   double gx, double gy);
