// The frames of a whole-screen spell in a scene of 60 characters: the goal is no more than 2 ms of logic
// per frame. The caster stands among 59 enemies spread over the 30 x 30 cells the spell covers; each frame
// is one tick of the targeting window (one step of the spell) and one tick of the scene, whose characters
// wait while the spell plays and whose effect animations run. Each iteration plays one spell from the cast
// to its end; the counters give the frames per spell, the hits and the time per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "characters/character_records.h"
#include "characters/game_window_spellcast.h"
#include "characters/scene_class_user.h"
#include "core/pseudo_rng.h"
#include "graphics/act_descriptor.h"
#include "graphics/sprite_data_writer.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"
#include "scene/spell_tables.h"

namespace {

constexpr int kSide = 64;
constexpr int kCharacters = 60;

void WriteSprite(const std::filesystem::path& folder, const std::string& name, int frames) {
    std::vector<SpriteSourceImage> images;
    for (int i = 0; i < 8 * frames; ++i) {
        SpriteSourceImage image;
        image.width = 16;
        image.height = 16;
        image.indices.assign(256, static_cast<uint8_t>(2 + i % 100));
        if (i == 0) {
            image.palette.assign(256, ToFileColor(90, 140, 60));
        }
        images.push_back(image);
    }
    std::vector<uint8_t> data;
    EncodeSpriteDataFile(images, data);
    std::ofstream(folder / (name + ".spr"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    ActDescriptor d;
    d.spriteFile = name + ".spr";
    d.imagesPerDirection = frames;
    std::vector<int32_t> all;
    for (int i = 0; i < frames; ++i) {
        all.push_back(i);
    }
    d.actions = {{"stand", all}, {"walk", all}, {"@hp", {100000}}, {"@sfx", {0, 0, 0, 0}}};
    std::ofstream(folder / (name + ".act"), std::ios::binary) << FormatActDescriptor(d);
}

class SpellScene {
public:
    SpellScene() : previous(std::filesystem::current_path()) {
        folder =
            std::filesystem::temp_directory_path() / ("morvik-spell-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        WriteSprite(folder, "bench", 4);
        WriteSprite(folder, "9", 6);  // the hits
        WriteSprite(folder, "90", 8); // the summon
        ResetObjectList();
        SetRngSeed(7);
        scene = std::make_unique<SceneHandler>("bench");
        scene->InitializeGridMaps(kSide, kSide);
        for (int y = 1; y < kSide - 3; ++y) {
            for (int x = 1; x < kSide - 3; ++x) {
                scene->SetCellAttribute(x, y, 0);
            }
        }
        scene->mapPixelWidth = scene->mapPixelHeight = kSide * 16;
        scene->fogFlag = 0;
        caster = new SceneClassUser(30, 30, "bench.act", 0x2, 0, 0);
        scene->StoreAndInitializeObject(caster);
        // 59 enemies on every fourth cell of a 32 x 32 square around the caster (none on its square).
        for (int i = 0; i < kCharacters - 1; ++i) {
            const int x = 16 + (i % 8) * 4;
            const int y = 16 + (i / 8) * 4;
            scene->StoreAndInitializeObject(new SceneClassUser(x, y, "bench.act", 0x1, 0, 0));
        }
        for (int i = 0; i < 4; ++i) {
            scene->primarySwitchSingleParam(MsgTick, 0, 0); // everyone placed
        }
        record = new CharacterRecord{};
        record->stats = &caster->stats;
        record->object = caster;
        TeamCharacterList[0] = record;
        spell.field[kSpellCount] = 1;
        spell.field[kSpellItem] = 90;
        spell.field[kSpellTargetMode] = 3;
        spell.field[kSpellMagicKind] = 5;
        spell.field[kSpellLevel] = 6; // no level rises between the iterations
        spell.field[kSpellFamily] = 1;
        spell.field[kSpellSprite] = 9;
        spell.field[kSpellPower] = 1;
    }
    ~SpellScene() {
        scene.reset();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<SceneHandler> scene;
    SceneClassUser* caster = nullptr;
    CharacterRecord* record = nullptr;
    InventoryItemSpell spell{};

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

// The session's part: it owns the window and takes its requests; the deletion ends the spell.
class Session : public GameWindowBase {
public:
    void primarySwitchSingleParam(int code, long long, long long) override {
        finished |= code == MsgDeleteObject;
    }
    bool finished = false;
};

void BM_WholeScreenSpellFrames60Characters(benchmark::State& state) {
    SpellScene world;
    long frames = 0;
    long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.caster->stats.MagicPoints = world.caster->stats.MaxMagicPoints = 1000;
        Session session;
        GameWindowSpellcast window(world.caster, &world.spell);
        window.primarySwitchSingleParam(MsgAttach, AsParam(&session), 0);
        state.ResumeTiming();
        window.primarySwitchSingleParam(MsgSpellEffect, 0, 0);
        while (!session.finished) {
            window.primarySwitchSingleParam(MsgTick, 0, 0);
            world.scene->primarySwitchSingleParam(MsgTick, 1, 0);
            ++frames;
        }
        state.PauseTiming();
        // The rest of the effect animations run out, so every iteration starts from the same scene.
        for (int i = 0; i < 20; ++i) {
            world.scene->primarySwitchSingleParam(MsgTick, 1, 0);
        }
        for (int i = 0; i < world.scene->Objects().Count(); ++i) {
            if (auto* character = dynamic_cast<SceneClassUser*>(world.scene->Objects().At(i))) {
                hits += character->QueuedCount() > 0 && character != world.caster ? 1 : 0;
                character->ResetEventCounter();
            }
        }
        state.ResumeTiming();
    }
    state.counters["frames_per_spell"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["enemies_hit_per_spell"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeScreenSpellFrames60Characters)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
