/*
 * Sets up the small world that the character tests run in. The constructor moves the process into
 * a new temporary directory, resets global lists, tables and the random seed, and builds a scene
 * from rows of text; the destructor takes the scene and the directory away again. A sprite has to
 * be written before Add names it if it is to be found, and Add leaves the character stored and
 * ticked once. Because the globals and the current directory belong to the whole process, two
 * worlds must not be alive at once.
 */
#include "character_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "characters/character_stats.h"
#include "characters/experience.h"
#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "files/memory_stream.h"
#include "graphics/act_descriptor.h"
#include "graphics/sprite_data_writer.h"
#include "scene/object_list.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"

namespace {

// Items of the tests: 44 a weapon (category 1) whose Power bonus ranges over 3..7, 60 a healing potion, 61
// a potion that takes half the maximum, 62 a stackable gift for the party store (flag 1), 70 an enemy
// spell of kind 1 and strength 40 / 4, 200 an item whose list holds an unknown code.
constexpr const char* kItemList = R"(44
0000000010000000000 100
"Test sword" "" ""
5 3 7 0 0 999
60
0000000000000000000 10
"Potion" "" ""
2 150 999
61
0000000000000000000 10
"Bitter potion" "" ""
2 -50 999
62
1000000000000000000 10
"Gift" "" ""
999
70
0000000070000000000 10
"Enemy bolt" "" ""
1 1 1 0 0 0 7 0 40 999
200
0000000000000000000 10
"Strange" "" ""
9 1 999
)";

} // namespace

int RecordingScene::CountOf(int code) const {
    return static_cast<int>(
        std::count_if(received.begin(), received.end(), [code](const Message& m) { return m.code == code; }));
}

SpriteRecipe StandardSprite() {
    SpriteRecipe recipe;
    recipe.actions = {
        {"stand", {0, 1}},    {"walk", {2, 3, 4, 5}}, {"natt1", {6, 7}},     {"natt2", {8}},
        {"damage", {9, 10}},  {"dead", {11, 12, 13}}, {"magic", {14}},       {"satt", {15}},
        {"guard1", {16, 17}}, {"guard2", {18, 19}},   {"catt1-1", {20, 21}}, {"catt1-2", {22, 23, 24}},
    };
    return recipe;
}

CharacterWorld::CharacterWorld(const std::vector<std::string>& rows)
    : previous(std::filesystem::current_path()) {
    static std::atomic<int> counter{0};
    // The process id separates test programs that run in parallel, and the counter separates
    // worlds within one.
    directory = std::filesystem::temp_directory_path() /
                ("morvik-characters-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    ResetObjectList();
    std::fill(std::begin(TeamCharacterList), std::end(TeamCharacterList), nullptr);
    std::fill(std::begin(BenchedCharacterList), std::end(BenchedCharacterList), nullptr);
    for (InventoryItem& entry : ItemInventory) {
        entry = InventoryItem{};
    }
    RestoreDefaultCharacterStats();
    ResetExperienceTables();
    OrientationRelated = 0;
    FrameRelated = -1;
    // A fixed seed makes the random choices the same on each run.
    SetRngSeed(1);
    UnpackedFileMemory items(
        std::vector<uint8_t>(kItemList, kItemList + std::char_traits<char>::length(kItemList)));
    ReadItemList(&items, "item00.txt");
    BuildItemTable(nullptr);

    scene = std::make_unique<RecordingScene>();
    const int height = static_cast<int>(rows.size());
    // The first row sets the width for the whole map, so no later row may be shorter: the loop
    // below reads every row up to that width. No rows give a 0 x 0 map.
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    scene->InitializeGridMaps(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            scene->SetCellAttribute(x, y, rows[y][x] == '#' ? 1 : 0);
        }
    }
    scene->mapPixelWidth = width * 16;
    scene->mapPixelHeight = height * 16;
    scene->fogFlag = 0;
    scene->state = 0;
}

CharacterWorld::~CharacterWorld() {
    // The scene goes first; the loop then deletes just the benched characters that have no owner.
    scene.reset();
    for (CharacterRecord*& record : BenchedCharacterList) {
        // Fallen party members leave their scene but not the program; the test owns them now.
        if (record != nullptr && record->object != nullptr && record->object->owner == nullptr) {
            delete record->object;
        }
    }
    // The process leaves the directory before it is removed. The error_code form of remove_all
    // reports failure without throwing, which matters in a destructor.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void CharacterWorld::WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(directory / name, std::ios::binary) << text;
}

void CharacterWorld::WriteSprite(const std::string& name, const SpriteRecipe& recipe) {
    // Frame numbers count within one direction, so the highest plus one is the number of images
    // each of the 8 directions needs: frame 24 of the standard recipe gives 25, or 200 images.
    // Starting at 1 means that a recipe without actions still yields 8 images.
    int perDirection = 1;
    for (const auto& [actionName, frames] : recipe.actions) {
        for (const int frame : frames) {
            perDirection = std::max(perDirection, frame + 1);
        }
    }
    std::vector<SpriteSourceImage> images;
    for (int i = 0; i < perDirection * 8; ++i) {
        SpriteSourceImage image;
        image.width = 2;
        image.height = 2;
        // Index 2 + i % 200 marks the image by number, from 2 to 201, so the first 200 images all
        // differ.
        image.indices = {static_cast<uint8_t>(2 + i % 200), 1, 1, static_cast<uint8_t>(2 + i % 200)};
        if (i == 0) {
            image.palette.assign(256, ToFileColor(200, 100, 50));
        }
        images.push_back(image);
    }
    std::vector<uint8_t> data;
    EncodeSpriteDataFile(images, data);
    std::ofstream(directory / (name + ".spr"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    ActDescriptor descriptor;
    descriptor.spriteFile = name + ".spr";
    descriptor.imagesPerDirection = perDirection;
    for (const auto& [actionName, frames] : recipe.actions) {
        descriptor.actions.push_back({actionName, std::vector<int32_t>(frames.begin(), frames.end())});
    }
    // Keywords such as @eye go into the same list as the actions, with their values in the place
    // of frames.
    for (const auto& [keyword, values] : recipe.keywords) {
        descriptor.actions.push_back({keyword, std::vector<int32_t>(values.begin(), values.end())});
    }
    WriteFile(name + ".act", FormatActDescriptor(descriptor));
}

std::string CharacterWorld::WriteUniqueSprite(const SpriteRecipe& recipe) {
    static int written = 0;
    const std::string name = "u" + std::to_string(written++);
    WriteSprite(name, recipe);
    return name + ".act";
}

SceneClassUser* CharacterWorld::Add(int x, int y, const char* name, int flags, int talkScript,
                                    int deathTrigger) {
    auto* character = new SceneClassUser(x, y, name, flags, talkScript, deathTrigger);
    scene->StoreAndInitializeObject(character);
    // The tick goes to the new character alone, so those already in the scene do not move on.
    character->primarySwitchSingleParam(MsgTick, 0, 0);
    return character;
}

void CharacterWorld::Tick(int count) {
    for (int i = 0; i < count; ++i) {
        scene->primarySwitchSingleParam(MsgTick, 0, 0);
    }
}

std::vector<long long> StackOf(SceneClassUser& character) {
    std::vector<long long> values;
    // Reading empties the stack, so the entries are pushed back in reverse: 32004 and 6 come off
    // in that order, then 6 goes back first and 32004 ends on top.
    while (character.QueuedCount() > 0) {
        values.push_back(character.PopQueuedEntry());
    }
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        character.QueueEvent(*it);
    }
    return values;
}

void SetStack(SceneClassUser& character, const std::vector<long long>& topFirst) {
    character.ResetEventCounter();
    // Pushed from the back so that the first listed entry is on top and gets popped first.
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        character.QueueEvent(*it);
    }
}
