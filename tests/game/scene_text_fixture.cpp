/*
 * Hands the loaders an in-memory stream over one shared string, and clears what an earlier load
 * may have left behind.
 */
#include "scene_text_fixture.h"

#include "files/memory_stream.h"
#include "game/scene_instance.h"
#include "recording_owner.h"

namespace {

std::string servedText;

UnpackedFileBase* ServeText() {
    // Each call copies the text, so a stream outlives a change of servedText.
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
    ResetSceneGlobals();
    GlobalSceneInstanceIndex = 0;
    UnpackedSceneTxtContent.reset();
}
