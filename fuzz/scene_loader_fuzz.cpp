// Scene files of any bytes, loaded frame by frame as the session does: the loader must hand over a scene
// within one frame per word of the file, and loading, handing over, ticking and deleting the scene must
// stay inside memory. Fixtures and scenery find sprites of their own in the working directory, and the
// scene is ticked and drawn for a while after the hand-over so that they run their states.
#include "files/memory_stream.h"
#include "files/text_records.h"
#include "game/scene_instance.h"
#include "graphics/sprite_data_writer.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> sceneText;

UnpackedFileBase* ServeSceneText() {
    return new UnpackedFileMemory(sceneText);
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sprites for the fixtures and scenery the file names, as loose files in a scratch working directory:
// "x.act" has every action they look up, with one "@sfx" entry (fewer than some read) and items;
// "e.act" has actions without frames ("@sfx" too).
void WriteFixtureSprites() {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("morvik-scene-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    std::vector<SpriteSourceImage> images(3);
    for (SpriteSourceImage& image : images) {
        image.width = 2;
        image.height = 2;
        image.indices = {2, 1, 1, 2};
        image.palette = {0, 0, 0x7E0};
    }
    std::vector<uint8_t> sprites;
    EncodeSpriteDataFile(images, sprites);
    WriteFile("x.spr", sprites);
    const std::string actions =
        "x.spr 0 0 3\nfstand 0\nfopen 0 1 2\nfopened 2\nbstand 1\nbopen 1 2\nbopened 2\n"
        "stand 0 1\nstand1 0\nstand2 1\nattack1 0 1 2\nchange2 1 2\nloop 0 1 2\n"
        "@sfx 61\n@item 7 65536 -1\nend\n";
    WriteFile("x.act", std::vector<uint8_t>(actions.begin(), actions.end()));
    const std::string empty = "x.spr 0 0 3\nfstand\nfopen\nstand\nloop\nstand1\n@sfx\n@item\nend\n";
    WriteFile("e.act", std::vector<uint8_t>(empty.begin(), empty.end()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Unknown words raise a message box: keep it on standard error, without devices.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    SetSceneTextSource(ServeSceneText);
    WriteFixtureSprites();
    ResetObjectList();
    GameFlags = std::make_unique<int32_t[]>(kGameFlagCount);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sceneText.assign(data, data + size);
    UnpackedFileMemory firstWord(sceneText);
    char name[SceneHandler::kNameLength] = {};
    ReadInterpolatableString(&firstWord, "%23s", name);
    {
        SceneHandler session("session");
        auto* loader = new SceneInstance(name);
        session.StoreAndInitializeObject(loader);
        SceneHandler* scene = loader->Scene();
        // Free floor until a "map" line sizes the grids anew, so fixtures and scenery find cells to hold.
        scene->InitializeGridMaps(48, 48);
        for (int cell = 0; cell < 48 * 48; ++cell) {
            scene->SetCellAttribute(cell % 48, cell / 48, 0);
        }
        // Every frame reads at least one word, so the section ends within size + 2 frames.
        for (size_t frame = 0; frame < size + 2 && loader->LinesRead() >= 0; ++frame) {
            const int before = loader->LinesRead();
            loader->primarySwitchSingleParam(MsgTick, 0, 0);
            if (loader->LinesRead() == before) {
                break;
            }
            if (frame == size + 1) {
                std::abort();
            }
        }
        for (int tick = 0; tick < 120; ++tick) {
            session.primarySwitchSingleParam(MsgTick, 0, 0);
            scene->primarySwitchSingleParam(MsgTick, 0, 0);
            scene->primarySwitchSingleParam(MsgDraw, 0, 0);
        }
        if (GlobalSceneInstanceIndex != 0) {
            std::abort();
        }
    }
    return 0;
}
