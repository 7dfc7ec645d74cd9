#include "recording_owner.h"

#include <cstring>

#include "files/memory_stream.h"
#include "scene/game_flags.h"
#include "scene/object_list.h"
#include "scene/scene_instance.h"

namespace {

std::string servedText;

UnpackedFileBase* ServeText() {
    return new UnpackedFileMemory(std::vector<uint8_t>(servedText.begin(), servedText.end()));
}

} // namespace

SceneTextFixture::SceneTextFixture(std::string text) {
    servedText = std::move(text);
    SetSceneTextSource(ServeText);
}

SceneTextFixture::~SceneTextFixture() {
    SetSceneTextSource(nullptr);
}

void ResetSessionGlobals() {
    ResetObjectList();
    GameFlags = std::make_unique<int32_t[]>(kGameFlagCount);
    GlobalSceneInstanceIndex = 0;
    UnpackedSceneTxtContent.reset();
}
