// The scene the fixture and scenery tests build on: free floor inside a wall border (SceneFixture), a
// camera that records what is drawn in map pixels, the test sprites written into a scratch working
// directory, and a party member stand-in that moves between scenes the way characters do.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics_fixtures.h"
#include "scene/camera_base.h"
#include "scene/party_lists.h"
#include "scene_fixture.h"

class CoreActClass;

// Records DrawSprite calls (map pixels) instead of drawing.
class DrawRecordingCamera : public SceneClassCameraBase {
public:
    struct Call {
        int x;
        int y;
        const ImageVectorWithHeader* sprite;
        int depth;
    };
    void DrawSprite(int x, int y, ImageVectorWithHeader* sprite, int depth) override {
        calls.push_back({x, y, sprite, depth});
    }
    std::vector<Call> calls;
};

// A party member or any other character: tracked with its flags; MsgAttach makes the sender its owner,
// MsgDetach leaves it (telling the owner, as every object's going does), MsgSetPosition puts it at a
// cell, MsgSelect adds it to the sending scene's selection. Records every message.
class FakeMember : public GameWindowBase {
public:
    explicit FakeMember(uint32_t flags) : id(TrackObjects(flags)) {}
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;
    int Count(int code) const;
    std::vector<Message> received;
    int id;
};

// The test sprites (all drawing from "world.spr", whose image i is i + 1 pixels wide):
//   tbox    fstand 0, fopen 1-4, fopened 5, bstand 6, bopen 7 8, bopened 9, @sfx 41 42, @item 7 11 17
//   tdoor   fstand 0, fopen 1-3, fopened 4, @sfx 43 44          tdoor1  the same with @sfx 43 only
//   tplain  fstand 0, fopen 1-3, fopened 4, stand 0 1 (no @sfx, no @item)
//   tswitch fstand 0, fopen 1-3, fopened 4 5, @sfx 45
//   tbutton fstand 0, fopen 1-3, fopened 4, @sfx 46 47
//   ttile   stand 0 1, @sfx 48 49                                tcloud  drift 2 3 4
//   tboss   stand1-4 0-3, attack1 4 5 6, attack2 4 5, attack3 4, change1 7-10, change2 7 8, change3 9
//   tanim   loop 0 1 2 3
void WriteWorldSprites(const ScratchDirectory& directory);

// The index of an image in the sprite's solid or shadow images; -1 when it is neither.
int SolidImageIndex(const CoreActClass& sprite, const ImageVectorWithHeader* image);
int ShadowImageIndex(const CoreActClass& sprite, const ImageVectorWithHeader* image);

// The sounds an object asked its scene to play (MsgPlaySound), in order.
std::vector<long long> SoundsPlayed(const RecordingOwner& scene);

// A scene with the test sprites and a recording camera.
class WorldTest : public testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;
    // Stores an object in the scene and returns it.
    template <class T>
    T* Put(T* object) {
        f.scene->StoreAndInitializeObject(object);
        return object;
    }
    // A party member record in TeamCharacterList for the object (kind 0).
    CharacterRecord* AddToParty(GameWindowBase* member, int kind = 0);
    void Tick(GameWindowBase* object, int ticks = 1);

    ScratchDirectory scratch;
    SceneFixture f{40, 40};
    DrawRecordingCamera camera;
};
