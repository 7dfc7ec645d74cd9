// The keywords of a scene section that create fixtures (doors, gates, switches, boxes, buttons) and
// scenery (moving tiles, clouds, noises, trigger areas, the boss, animated backgrounds).
#include "game/scene_instance.h"
#include "game/scene_keyword_codes.h"
#include "scene/scene_class_animated_background.h"
#include "scene/scene_class_boss.h"
#include "scene/scene_class_box.h"
#include "scene/scene_class_button.h"
#include "scene/scene_class_cloud.h"
#include "scene/scene_class_door.h"
#include "scene/scene_class_gate.h"
#include "scene/scene_class_move_tile.h"
#include "scene/scene_class_noise.h"
#include "scene/scene_class_rect.h"
#include "scene/scene_class_switch.h"

using namespace scene_keyword;

namespace {

// Sprite descriptors and action names: longer ones could not be cached and name nothing in the demo.
constexpr int kSpriteNameSize = 64;
constexpr int kActionNameSize = 64;

} // namespace

// RunKnownKeyword passes on the codes it has no case for. A case reads its arguments in the order
// they stand in the file, and Store then gives the new object to the scene or deletes it when the
// scene refuses it. False means that no case matched and nothing was read.
bool SceneInstance::RunFixtureOrSceneryKeyword(int code) {
    char sprite[kSpriteNameSize] = "";
    char action[kActionNameSize] = "";
    switch (code) {
    case kDoor: {
        ReadName(sprite, kSpriteNameSize, "door sprite");
        // Each number goes into a local of its own because C++ leaves the evaluation order of
        // constructor arguments open: two ReadNumber calls inside the argument list could swap x
        // and y.
        const int x = ReadNumber();
        const int y = ReadNumber();
        // The lock kind is the one hexadecimal argument here, so "10" in the file means 16.
        const int lockKind = ReadHexNumber();
        const int flag = ReadNumber();
        Store(new SceneClassDoor(x, y, lockKind, flag, sprite));
        return true;
    }
    case kGate:
    case kGateZero: {
        const int x1 = ReadNumber();
        const int y1 = ReadNumber();
        const int x2 = ReadNumber();
        const int y2 = ReadNumber();
        // The buffer takes its size from the gate class, so ReadName cuts a longer name to
        // kNameSize - 1 characters and reports it.
        char destination[SceneClassGate::kNameSize];
        ReadName(destination, SceneClassGate::kNameSize, "gate's scene name");
        const int dx = ReadNumber();
        const int dy = ReadNumber();
        // Both keywords take the same seven arguments; they differ only in the class that is
        // created.
        if (code == kGate) {
            Store(new SceneClassGate(x1, y1, x2, y2, destination, dx, dy));
        } else {
            Store(new SceneClassGate0(x1, y1, x2, y2, destination, dx, dy));
        }
        return true;
    }
    case kSwitch: {
        ReadName(sprite, kSpriteNameSize, "switch sprite");
        const int x = ReadNumber();
        const int y = ReadNumber();
        const int facing = ReadNumber();
        const int flag = ReadNumber();
        const int resetTime = ReadNumber();
        Store(new SceneClassSwitch(x, y, facing, flag, sprite, resetTime));
        return true;
    }
    case kBox:
    case kBoxWithFlag: {
        ReadName(sprite, kSpriteNameSize, "box sprite");
        const int x = ReadNumber();
        const int y = ReadNumber();
        const int facing = ReadNumber();
        // A "box" line holds no flag, so reading one would run on into the next line. For "box0"
        // the flag stands last in the file, although the constructor takes it before the facing.
        const int flag = code == kBoxWithFlag ? ReadNumber() : 0;
        Store(new SceneClassBox(x, y, flag, facing, sprite));
        return true;
    }
    case kButton: {
        ReadName(sprite, kSpriteNameSize, "button sprite");
        const int x = ReadNumber();
        const int y = ReadNumber();
        const int facing = ReadNumber();
        const int flag = ReadNumber();
        Store(new SceneClassButton(x, y, facing, flag, sprite));
        return true;
    }
    case kMoveTile: {
        ReadName(sprite, kSpriteNameSize, "moving tile sprite");
        // The loop fixes the order of the seven reads. By the keyword table's "sddddfff",
        // values[0] to values[3] are plain numbers and values[4] to values[6] are story flags.
        int values[7];
        for (int& value : values) {
            value = ReadNumber();
        }
        Store(new SceneClassMoveTile(sprite, values[0], values[1], values[2], values[3], values[4], values[5],
                                     values[6]));
        return true;
    }
    case kCloud: {
        ReadName(sprite, kSpriteNameSize, "cloud sprite");
        ReadName(action, kActionNameSize, "cloud action");
        int values[5];
        for (int& value : values) {
            value = ReadNumber();
        }
        Store(new SceneClassCloud(sprite, action, values[0], values[1], values[2], values[3], values[4]));
        return true;
    }
    case kAnimatedBackground: {
        ReadName(sprite, kSpriteNameSize, "animation sprite");
        ReadName(action, kActionNameSize, "animation action");
        const int x = ReadNumber();
        const int y = ReadNumber();
        const int layer = ReadNumber();
        Store(new SceneClassAnimatedBackground(sprite, action, x, y, layer));
        return true;
    }
    case kNoise:
        Store(new SceneClassNoise(static_cast<short>(ReadNumber())));
        return true;
    case kRect: {
        // Five plain numbers and then a story flag in values[5], as "dddddf" in the keyword table
        // says.
        int values[6];
        for (int& value : values) {
            value = ReadNumber();
        }
        Store(new SceneClassRect(values[0], values[1], values[2], values[3], values[4], values[5]));
        return true;
    }
    case kBoss: {
        ReadName(sprite, kSpriteNameSize, "boss sprite");
        const int x = ReadNumber();
        const int y = ReadNumber();
        const int attackFlag = ReadNumber();
        const int phaseFlag = ReadNumber();
        Store(new SceneClassBoss(sprite, x, y, attackFlag, phaseFlag));
        return true;
    }
    // RunKnownKeyword ignores this result. A table entry added without a case would leave its
    // arguments unread, and the next ticks would take them for keywords.
    default:
        return false;
    }
}
