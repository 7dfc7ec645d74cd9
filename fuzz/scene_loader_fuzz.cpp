// Scene files of any bytes, loaded frame by frame as the session does: the loader must hand over a scene
// within one frame per word of the file, and loading, handing over, ticking and deleting the scene must
// stay inside memory.
#include "files/memory_stream.h"
#include "files/text_records.h"
#include "game/scene_instance.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> sceneText;

UnpackedFileBase* ServeSceneText() {
    return new UnpackedFileMemory(sceneText);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Unknown words raise a message box: keep it on standard error, without devices.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    SetSceneTextSource(ServeSceneText);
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
        for (int tick = 0; tick < 40; ++tick) {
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
