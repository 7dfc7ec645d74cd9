// Script files of any bytes, every section run to its end by the dialogue window with a talker in a scene:
// the first byte's bits answer the questions, Control is held so texts pass quickly, and each dialogue
// must close within a bounded number of ticks while staying inside memory.
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "dialogue/game_window_dialogue.h"
#include "dialogue/script_file.h"
#include "files/memory_stream.h"
#include "files/text_records.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxSections = 32;

std::vector<uint8_t> scriptText;

UnpackedFileBase* ServeScriptText() {
    return new UnpackedFileMemory(scriptText);
}

// A talker that keeps its owner, as characters do.
class Talker : public GameWindowBase {
public:
    void primarySwitchSingleParam(int code, long long p1, long long) override {
        if (code == MsgAttach) {
            owner = AsObject(p1);
        }
    }
};

// The section numbers of the file in order, as the section lookup reads them.
std::vector<int32_t> SectionNumbers() {
    std::vector<int32_t> numbers;
    UnpackedFileMemory stream(scriptText);
    for (size_t i = 0; i < scriptText.size() && numbers.size() < kMaxSections; ++i) {
        if (scriptText[i] == '#') {
            stream.setFilePointer(static_cast<int>(i) + 1, 0);
            int32_t number = 0;
            ReadInterpolatableString(&stream, "%d", &number);
            numbers.push_back(number);
        }
    }
    return numbers;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Unknown words raise a message box: keep it on standard error, without devices.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    ResetObjectList();
    GameFlags = std::make_unique<int32_t[]>(kGameFlagCount);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t answers = size > 0 ? data[0] : 0;
    scriptText.assign(data + (size > 0 ? 1 : 0), data + size);
    SetScriptTextSource(ServeScriptText);
    GoldAmount = 500;
    std::memset(ItemInventory, 0, sizeof(ItemInventory));
    InputStates128[kSlotControl] = 0x11;
    for (int32_t number : SectionNumbers()) {
        SceneHandler session("session");
        SceneHandler scene("scene");
        scene.InitializeGridMaps(8, 8);
        auto* talker = new Talker;
        scene.StoreAndInitializeObject(talker);
        auto* record = new CharacterRecord{};
        record->type = number & 7;
        record->object = talker;
        TeamCharacterList[0] = record;
        auto* dialogue = new GameWindowDialogue(number, talker);
        session.StoreAndInitializeObject(dialogue);
        // A tick runs at least one word or waits: at most 11 ticks for a text under Control.
        const size_t limit = (scriptText.size() + 2) * 12;
        int question = 0;
        for (size_t tick = 0; !dialogue->Finished(); ++tick) {
            if (tick == limit) {
                std::abort();
            }
            dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
            dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
            dialogue->primarySwitchSingleParam(MsgDraw, 0, 0);
            if (dialogue->AnswerState() == 1) {
                CursorXCoord = (answers >> (question++ & 7) & 1) != 0 ? 550 : 600;
                CursorYCoord = 460;
                MouseButtonClick = 1;
                dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
                MouseButtonClick = 0;
            }
        }
    }
    InputStates128[kSlotControl] = 0;
    return 0;
}
