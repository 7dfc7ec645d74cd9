/*
 * Turns an image number into a posed figure, and image numbers into timed action lists. PoseFor
 * sorts the weapon into one of four grips, starts from that grip's resting pose, then adjusts or
 * replaces it for the image asked for; last of all it may put the left hand on the weapon.
 * StandardActions builds no poses: its lists name images by the same enum values, so a frame
 * number means the same picture in both. No state is kept between calls.
 */
#include "poses.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Grip { OneHand, TwoHands, Pole, Cane };

// The default takes in every weapon not named here, so a new long or heavy weapon is posed
// one-handed until it has a case of its own.
Grip GripOf(Weapon weapon) {
    switch (weapon) {
    case Weapon::Axe:
    case Weapon::Hammer:
    case Weapon::GreatSword:
        return Grip::TwoHands;
    case Weapon::Spear:
    case Weapon::Staff:
    case Weapon::Pitchfork:
    case Weapon::Broom:
    case Weapon::Halberd:
        return Grip::Pole;
    case Weapon::Cane:
        return Grip::Cane;
    default:
        return Grip::OneHand;
    }
}

// Sets only the right hand and the weapon's direction; the rest keeps Pose's defaults. The
// directions are not unit vectors: (0.3, 0.5, 0.8) is about 0.99 long, so code that measures along
// one has to normalise it.
Pose AtRest(Grip grip) {
    Pose p;
    switch (grip) {
    case Grip::OneHand:
        p.handR = {5.5, 1.5, 10};
        p.weaponDir = {0.3, 0.5, 0.8};
        break;
    case Grip::TwoHands:
        p.handR = {4, 3, 11};
        p.weaponDir = {-0.25, 0.35, 0.9};
        break;
    case Grip::Pole:
        p.handR = {5, 1.5, 13};
        p.weaponDir = {0.05, 0.15, 1};
        break;
    case Grip::Cane:
        p.handR = {5.5, 2.5, 9};
        p.weaponDir = {0.1, 0.3, -1};
        break;
    }
    return p;
}

// Changes the resting pose for one point of the stride. At phase 0 the right foot is 3.4 forward
// and the left 3.4 back, both on the ground; a quarter cycle later they pass each other with the
// right one lifted 1.4.
void Walk(Pose& p, double phase, Grip grip) {
    const double c = std::cos(phase), s = std::sin(phase);
    p.footR = {2.5, 3.4 * c, 1.4 * std::max(0.0, s)};
    p.footL = {-2.5, -3.4 * c, 1.4 * std::max(0.0, -s)};
    // The left arm swings against the left foot: it is 3.1 forward while that foot is furthest
    // back.
    p.handL.y = 0.5 + 2.6 * c;
    // With the other grips the weapon hand stays where it rests, so the weapon doesn't swing with
    // the stride.
    if (grip == Grip::OneHand) {
        p.handR.y += -1.8 * c;
    }
    // Lowest, at -0.3, with the legs apart and highest, at 0.6, as they pass, so the body rises
    // twice in a cycle.
    p.bob = 0.9 * std::fabs(s) - 0.3;
}

} // namespace

// An image without a case here, such as one past the last, gets the resting pose.
Pose PoseFor(const Look& look, int image) {
    const Grip grip = GripOf(look.weapon);
    Pose p = AtRest(grip);
    // A case that leaves this alone, as the sweeps do, joins the hands for two-handed weapons but
    // has a pole swung by the right hand only.
    bool bothHands = grip == Grip::TwoHands;
    switch (image) {
    case kStand0:
        break;
    case kStand1:
        p.bob = -0.7;
        p.handR.z -= 0.4;
        p.handL.z -= 0.4;
        p.blink = true;
        break;
    case kWalk0:
    case kWalk1:
    case kWalk2:
    case kWalk3:
        Walk(p, (image - kWalk0) * 1.5707963, grip);
        break;
    case kChop0:
        // From here on the braces build a whole new Pose, so a field left out falls back to Pose's
        // default, not to the grip's resting value. The designators must keep the order in which
        // Pose declares its fields.
        p = {.handR = {3.5, -1, 27},
             .handL = {-4, 3, 14},
             .weaponDir = {0.1, -0.5, 0.85},
             .lean = -0.15,
             .twist = 0.2};
        bothHands = grip != Grip::OneHand && grip != Grip::Cane;
        break;
    case kChop1:
        p = {.handR = {3, 4, 21}, .handL = {-4, 3, 13}, .weaponDir = {0.05, 0.7, 0.7}, .lean = 0.1};
        bothHands = grip != Grip::OneHand && grip != Grip::Cane;
        break;
    // Only the third image of a blow sets slash, with a different value for each of the three
    // blows.
    case kChop2:
        p = {.handR = {2.5, 7, 12},
             .handL = {-5, 1, 12},
             .footR = {2.5, 3, 0},
             .weaponDir = {0, 0.85, -0.5},
             .lean = 0.3,
             .slash = 1};
        bothHands = grip != Grip::OneHand && grip != Grip::Cane;
        break;
    case kSweep0:
        p = {.handR = {7, -2, 15}, .handL = {-3, 4, 13}, .weaponDir = {0.8, -0.5, 0.3}, .twist = 0.6};
        break;
    case kSweep1:
        p = {.handR = {4, 6, 14}, .handL = {-5, 2, 12}, .weaponDir = {0.4, 0.9, 0.1}};
        break;
    case kSweep2:
        p = {.handR = {-3, 7, 13},
             .handL = {-6, -1, 12},
             .footL = {-2.5, 2, 0},
             .weaponDir = {-0.9, 0.45, 0.05},
             .twist = -0.6,
             .slash = 2};
        break;
    case kThrust0:
        p = {.handR = {5, -2.5, 13},
             .handL = {-4, 3, 14},
             .weaponDir = {0.05, 1, 0.1},
             .lean = -0.1,
             .twist = 0.4};
        bothHands = grip == Grip::Pole || grip == Grip::TwoHands;
        break;
    case kThrust1:
        p = {.handR = {4, 3, 13},
             .handL = {-4, 2, 13},
             .footR = {2.5, 2, 0},
             .weaponDir = {0, 1, 0.05},
             .lean = 0.15};
        bothHands = grip == Grip::Pole || grip == Grip::TwoHands;
        break;
    case kThrust2:
        p = {.handR = {2.5, 9, 13},
             .handL = {-5, -1, 12},
             .footR = {2.5, 4.5, 0},
             .footL = {-2.5, -3, 0},
             .weaponDir = {-0.05, 1, 0},
             .lean = 0.35,
             .twist = -0.3,
             .slash = 3};
        bothHands = grip == Grip::Pole || grip == Grip::TwoHands;
        break;
    case kDamage:
        p = {.handR = {6, -1, 14},
             .handL = {-6, -1, 15},
             .footR = {2.5, -1, 0},
             .weaponDir = {0.5, -0.3, 0.8},
             .lean = -0.35,
             .blink = true};
        // Struck, dying, casting and saluting figures take the left hand off even a two-handed
        // weapon, so the handL listed in the pose stands.
        bothHands = false;
        break;
    case kDead0:
        p = {.handR = {5, 3, 6},
             .handL = {-5, 2, 6},
             .footR = {2.5, -1, 0},
             .footL = {-2.5, -1.5, 0},
             .weaponDir = {0.3, 0.7, -0.6},
             .lean = 0.35,
             .sink = 4,
             .blink = true};
        bothHands = false;
        break;
    case kDead1:
        p = {.handR = {6, -2, 16},
             .handL = {-6, -2, 16},
             .weaponDir = {0.6, 0.2, 0.8},
             .fall = -0.7,
             .sink = 2,
             .blink = true};
        bothHands = false;
        break;
    case kDead2:
        p = {.handR = {6.5, 0, 16},
             .handL = {-6.5, 0, 15},
             .weaponDir = {0.7, 0.7, 0},
             .fall = -1.45,
             .blink = true};
        bothHands = false;
        break;
    case kMagic0:
        p = {.handR = {4, 4, 20}, .handL = {-4, 4, 20}, .weaponDir = {0.1, 0.3, 1}, .lean = -0.05, .glow = 1};
        bothHands = false;
        break;
    case kMagic1:
        p = {.handR = {5, 2, 27}, .handL = {-5, 2, 27}, .weaponDir = {0, 0.3, 1}, .bob = 0.5, .glow = 2};
        bothHands = false;
        break;
    case kSalute:
        p = {.handR = {4, 3, 20}, .handL = {-6, 0, 11}, .weaponDir = {0, 0.2, 1}, .bob = 0.3};
        bothHands = false;
        break;
    case kGuard0:
        p = {.handR = {4, 4, 15},
             .handL = {-3, 4, 15},
             .footR = {2.5, 1, 0},
             .footL = {-2.5, -1.5, 0},
             .weaponDir = {-0.6, 0.5, 0.6},
             .sink = 1,
             .shieldUp = true};
        bothHands = grip == Grip::TwoHands;
        break;
    case kGuard1:
        p = {.handR = {3, 4.5, 17},
             .handL = {-2, 5, 16},
             .footR = {2.5, 1.5, 0},
             .footL = {-2.5, -2, 0},
             .weaponDir = {-0.85, 0.35, 0.4},
             .lean = 0.1,
             .sink = 1.8,
             .shieldUp = true};
        bothHands = grip == Grip::TwoHands;
        break;
    default:
        break;
    }
    // Must come after the switch, since it needs the final right hand and direction. It overwrites
    // any left hand set above, including the swing from Walk.
    if (bothHands) {
        const double n = std::sqrt(p.weaponDir.x * p.weaponDir.x + p.weaponDir.y * p.weaponDir.y +
                                   p.weaponDir.z * p.weaponDir.z);
        // Dividing by the length n puts the left hand 4.5 units behind the right, along the
        // weapon. In kChop2 the direction (0, 0.85, -0.5) is 0.986 long, so from (2.5, 7, 12) the
        // left hand lands near (2.5, 3.1, 14.3). A pose that joins the hands therefore needs a
        // direction other than zero.
        p.handL = p.handR - p.weaponDir * (4.5 / n);
    }
    return p;
}

std::vector<ActionList> StandardActions() {
    // Repeats each image once per tick: {kStand0, 48}, {kStand1, 12} gives a list of 60 frames.
    // Ticks must not be negative, as the cast would make a huge count.
    auto hold = [](std::initializer_list<std::pair<int, int>> images) {
        std::vector<int> frames;
        for (const auto& [image, ticks] : images) {
            frames.insert(frames.end(), static_cast<size_t>(ticks), image);
        }
        return frames;
    };
    // Combo halves are played from their last frame to their first, so they are listed backwards.
    auto backwards = [](std::vector<int> frames) {
        // For catt1-1, 6 6 6 7 is stored as 7 6 6 6.
        std::reverse(frames.begin(), frames.end());
        return frames;
    };
    // The two halves of a plain blow last seven frames each and share its middle image; the second
    // half lists the final image first.
    return {
        {"stand", hold({{kStand0, 48}, {kStand1, 12}})},
        // Sixteen frames: a step between two cells takes eight ticks, half a stride.
        {"walk", hold({{kWalk0, 4}, {kWalk1, 4}, {kWalk2, 4}, {kWalk3, 4}})},
        {"1natt1", hold({{kChop0, 5}, {kChop1, 2}})},
        {"1natt2", hold({{kChop2, 5}, {kChop1, 2}})},
        {"2natt1", hold({{kSweep0, 5}, {kSweep1, 2}})},
        {"2natt2", hold({{kSweep2, 5}, {kSweep1, 2}})},
        {"3natt1", hold({{kThrust0, 5}, {kThrust1, 2}})},
        {"3natt2", hold({{kThrust2, 5}, {kThrust1, 2}})},
        {"damage", hold({{kDamage, 8}})},
        {"dead", hold({{kDead0, 6}, {kDead1, 5}, {kDead2, 6}})},
        {"magic", hold({{kMagic0, 8}, {kMagic1, 16}})},
        {"satt", hold({{kSalute, 14}})},
        {"guard1", hold({{kGuard0, 3}, {kGuard1, 3}})},
        {"guard2", hold({{kGuard1, 3}, {kGuard0, 3}})},
        {"catt1-1", backwards(hold({{kChop0, 3}, {kChop1, 1}}))},
        {"catt1-2", backwards(hold({{kChop2, 3}}))},
        {"catt2-1", backwards(hold({{kSweep0, 3}, {kSweep1, 1}}))},
        {"catt2-2", backwards(hold({{kSweep2, 3}}))},
        {"catt3-1", backwards(hold({{kThrust0, 3}, {kThrust1, 1}}))},
        {"catt3-2", backwards(hold({{kThrust2, 3}}))},
        {"catt4-1", backwards(hold({{kSweep2, 2}, {kSweep1, 1}}))},
        {"catt4-2", backwards(hold({{kSweep0, 3}}))},
        {"catt5-1", backwards(hold({{kChop0, 4}, {kChop1, 1}}))},
        {"catt5-2", backwards(hold({{kChop2, 4}, {kThrust2, 2}}))},
    };
}
