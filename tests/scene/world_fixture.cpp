#include "world_fixture.h"

#include "graphics/core_act.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_data_writer.h"
#include "scene/game_flags.h"
#include "scene/messages.h"

namespace {

constexpr int kImages = 12;

} // namespace

// The message is recorded before it is acted on, so anything a handler sets off in turn is
// recorded after it.
void FakeMember::primarySwitchSingleParam(int code, long long p1, long long p2) {
    received.push_back({code, p1, p2});
    switch (code) {
    case MsgAttach:
        owner = reinterpret_cast<GameWindowBase*>(p1);
        break;
    case MsgDetach:
        if (owner != nullptr) {
            // The owner is told while the pointer is still set and forgotten afterwards. A second
            // detach finds a null owner and sends nothing.
            owner->primarySwitchSingleParam(MsgUnregister, reinterpret_cast<long long>(this), 0);
            owner = nullptr;
        }
        break;
    case MsgSetPosition:
        // Cells are 16 map pixels wide and high, so cell (5, 3) becomes (80, 48).
        UpdateObjectOnGrid(static_cast<int>(p1) * 16, static_cast<int>(p2) * 16);
        break;
    case MsgSelect:
        // The sender arrives as an integer and has to be a GameWindowBase pointer. A sender that
        // is no SceneHandler, or a zero, gives a null cast and the selection stays as it was.
        if (auto* scene = dynamic_cast<SceneHandler*>(reinterpret_cast<GameWindowBase*>(p1))) {
            scene->AddToSelection(this);
        }
        break;
    default:
        break;
    }
}

int FakeMember::Count(int code) const {
    int n = 0;
    for (const Message& m : received) {
        n += m.code == code;
    }
    return n;
}

void WriteWorldSprites(const ScratchDirectory& directory) {
    std::vector<SpriteSourceImage> images;
    for (int i = 0; i < kImages; ++i) {
        // The top row is colour, the bottom row shadow.
        SpriteSourceImage image = SolidImage(i + 1, 2, 2);
        // Pixels are stored row by row, so in an image i + 1 wide the second row starts at index i
        // + 1. For i = 2 this sets indices 3, 4 and 5.
        for (int x = 0; x < i + 1; ++x) {
            image.indices[static_cast<size_t>(i + 1 + x)] = 1;
        }
        // The remainder keeps the first channel within a byte: i = 6 gives 240, i = 7 gives 280 -
        // 256 = 24. All twelve values differ.
        image.palette = {0, 0, ToFileColor(40 * i % 256, 200, 90)};
        images.push_back(image);
    }
    std::vector<uint8_t> data;
    EncodeSpriteDataFile(images, data);
    directory.Write("world.spr", data);
    // The final 12 equals kImages, and the highest image number in the action lists below is 10,
    // so a change to the image count has to keep these in step.
    const std::string head = "world.spr 0 0 12\n";
    directory.Write("tbox.act", head + "fstand 0\nfopen 1 2 3 4\nfopened 5\nbstand 6\nbopen 7 8\nbopened 9\n"
                                       "@sfx 41 42\n@item 7 11 17\nend\n");
    directory.Write("tdoor.act", head + "fstand 0\nfopen 1 2 3\nfopened 4\n@sfx 43 44\nend\n");
    directory.Write("tdoor1.act", head + "fstand 0\nfopen 1 2 3\nfopened 4\n@sfx 43\nend\n");
    directory.Write("tplain.act", head + "fstand 0\nfopen 1 2 3\nfopened 4\nstand 0 1\nend\n");
    directory.Write("tswitch.act", head + "fstand 0\nfopen 1 2 3\nfopened 4 5\n@sfx 45\nend\n");
    directory.Write("tbutton.act", head + "fstand 0\nfopen 1 2 3\nfopened 4\n@sfx 46 47\nend\n");
    directory.Write("ttile.act", head + "stand 0 1\n@sfx 48 49\nend\n");
    directory.Write("tcloud.act", head + "drift 2 3 4\nend\n");
    directory.Write("tboss.act", head + "stand1 0\nstand2 1\nstand3 2\nstand4 3\nattack1 4 5 6\nattack2 4 5\n"
                                        "attack3 4\nchange1 7 8 9 10\nchange2 7 8\nchange3 9\nend\n");
    directory.Write("tanim.act", head + "loop 0 1 2 3\nend\n");
}

namespace {

// Compares pointers, not pixels, so an equal copy of an image counts as not found.
int IndexIn(ImageVectorWithHeader* const* images, int count, const ImageVectorWithHeader* image) {
    for (int i = 0; i < count; ++i) {
        if (images[i] == image) {
            return i;
        }
    }
    return -1;
}

} // namespace

int SolidImageIndex(const CoreActClass& sprite, const ImageVectorWithHeader* image) {
    // Null is answered before the search, since an empty slot in the array would otherwise match
    // it.
    return image == nullptr ? -1 : IndexIn(sprite.SolidImages(), sprite.ImageCount(), image);
}

int ShadowImageIndex(const CoreActClass& sprite, const ImageVectorWithHeader* image) {
    return image == nullptr ? -1 : IndexIn(sprite.ShadowImages(), sprite.ImageCount(), image);
}

std::vector<long long> SoundsPlayed(const RecordingOwner& scene) {
    std::vector<long long> sounds;
    for (const Message& m : scene.Of(MsgPlaySound)) {
        sounds.push_back(m.p1);
    }
    return sounds;
}

WorldTest::WorldTest() {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    WriteWorldSprites(scratch);
    GameFlags[0] = 1;
    f.scene->primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(&camera));
}

WorldTest::~WorldTest() {
    // The loop variable is a reference so that the null lands in the list itself. The member
    // objects that the records point to are not deleted here.
    for (CharacterRecord*& record : TeamCharacterList) {
        delete record;
        record = nullptr;
    }
}

// Takes the first free slot and returns null when the list is full. The record belongs to the
// list, and the fixture's destructor deletes it.
CharacterRecord* WorldTest::AddToParty(GameWindowBase* member, int kind) {
    for (CharacterRecord*& record : TeamCharacterList) {
        if (record == nullptr) {
            record = new CharacterRecord{};
            record->type = kind;
            record->object = member;
            return record;
        }
    }
    return nullptr;
}

// Ticks go straight to the object, bypassing the scene, so nothing else is ticked directly.
void WorldTest::Tick(GameWindowBase* object, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        object->primarySwitchSingleParam(MsgTick, 0, 0);
    }
}
