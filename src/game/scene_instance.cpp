/*
 * Loads one scene over many frames: each MsgTick runs ParseSceneTxt, which takes a word of the
 * scene's section and lets the keyword code put objects into a scene that the loader still owns.
 * GlobalSceneInstanceIndex serves as a lock on the stream the loaders share. Messages that must
 * wait for the finished scene go onto the loader's own event stack. HandOver gives the scene to
 * the owner and asks for the loader's deletion, and the destructor then delivers what was kept.
 */
#include "game/scene_instance.h"

#include <cstdio>
#include <cstring>

#include "core/message_box.h"
#include "files/printable_text.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/window_slot_record.h"

int32_t NewSceneIndex = 0;
int32_t GlobalSceneInstanceIndex = 0;
std::unique_ptr<UnpackedFileBase> UnpackedSceneTxtContent;

namespace {

constexpr int kProgressStart = 3;
constexpr int kProgressSteps = 10;
// One more than the 255 characters that "%255s" may store, for the terminating null.
constexpr int kWordSize = 256;
constexpr int kStatePartyEnters = 2;

SceneTextSource sceneTextSource = nullptr;

} // namespace

void SetSceneTextSource(SceneTextSource source) {
    sceneTextSource = source;
}

// The caller owns the returned stream; FindSection puts it into UnpackedSceneTxtContent.
UnpackedFileBase* OpenSceneText() {
    if (sceneTextSource != nullptr) {
        return sceneTextSource();
    }
    return UnpackedFileBase::LoadFileFromArchive("scene.txt", kResourceBufferSize);
}

// Counter 7 gives slot 7 % 5 + 10 = 12. Slots start above 0 because 0 in GlobalSceneInstanceIndex
// means that no loader is reading.
SceneInstance::SceneInstance(const char* name) : slot(NewSceneIndex++ % kSlots + kFirstSlot) {
    // The loader never ticks its own handler part, so its event stack holds only the kept messages.
    ClearQueuedEvents();
    const char* given = name != nullptr ? name : "";
    if (std::strlen(given) >= sceneName.size()) {
        std::fprintf(stderr, "scene: scene.txt: the scene name \"%s\" is longer than %d characters; cut\n",
                     PrintableText(given).c_str(), kNameLength - 1);
    }
    // sceneName starts filled with zeros, so copying at most size() - 1 characters leaves a
    // terminating null.
    std::strncpy(sceneName.data(), given, sceneName.size() - 1);
    sceneBeforeHandOver = std::make_unique<SceneHandler>(sceneName.data());
    scene = sceneBeforeHandOver.get();
    scene->primarySwitchSingleParam(MsgAttach, AsParam(static_cast<GameWindowBase*>(this)), 0);
}

SceneInstance::~SceneInstance() {
    // Only the reading loader may close the stream and free the lock. A loader deleted while it
    // waits must leave both to the one that is using them.
    if (reading) {
        UnpackedSceneTxtContent.reset();
        GlobalSceneInstanceIndex = 0;
    }
    if (!handedOver) {
        // The scene's objects and the scene tell this loader they are going; it ignores that.
        sceneBeforeHandOver.reset();
        return;
    }
    if (!SceneStillHeldByOwner()) {
        return; // the session has already deleted the scene
    }
    // Objects kept back by MsgStoreObject enter the scene before the focus and camera messages
    // below act on it.
    DeliverHeldMessages();
    if (scene->state == kStatePartyEnters) {
        static_cast<GameWindowBase*>(scene)->primarySwitchSingleParam(MsgFocus, 0, 0);
    }
    if (std::strcmp(sceneName.data(), "macro") == 0 && scene->Camera() != nullptr) {
        scene->Camera()->primarySwitchSingleParam(MsgCameraCenter, 16, 16);
    }
    if (waitingObject != nullptr && ObjectList != nullptr) {
        // Only an object that still exists: it may have been deleted while the scene loaded.
        for (int id = 0; id < kObjectListSize; ++id) {
            if (ObjectList[id].object == waitingObject) {
                waitingObject->primarySwitchSingleParam(MsgCenterOnMe, 0, 0);
                break;
            }
        }
    }
}

// Compares addresses and does not dereference scene, which may already be gone. A null owner, or
// one that is no SceneHandler, counts as not holding it.
bool SceneInstance::SceneStillHeldByOwner() const {
    const auto* holder = dynamic_cast<const SceneHandler*>(owner);
    if (holder == nullptr) {
        return false;
    }
    for (int i = 0; i < holder->Objects().Count(); ++i) {
        if (holder->Objects().At(i) == scene) {
            return true;
        }
    }
    return false;
}

// Each message was queued as p2, p1, code, so the stack gives back code, p1, p2. The messages come
// out in reverse as well: of two kept ones, the later is delivered first.
void SceneInstance::DeliverHeldMessages() {
    while (QueuedCount() > 0) {
        const int code = PopQueuedElement();
        if (code == 0) {
            break;
        }
        const long long p1 = PopQueuedEntry();
        const long long p2 = PopQueuedEntry();
        scene->primarySwitchSingleParam(code, p1, p2);
    }
}

void SceneInstance::primarySwitchSingleParam(int code, long long p1, long long p2) {
    switch (code) {
    case MsgAttach: {
        owner = AsObject(p1);
        if (owner == nullptr) {
            break;
        }
        // The record lives only until the call returns, so the owner must copy what it needs, as
        // CoreGameClass::SetWindowSlot does.
        WindowSlotRecord record{0, 0, 0, 0, static_cast<GameWindowBase*>(this)};
        owner->primarySwitchSingleParam(MsgSetWindowSlot, slot, AsParam(&record));
        // Under the scene's name the loader stands in for the scene: a further MsgOpenScene finds
        // it instead of starting a second load.
        owner->primarySwitchSingleParam(MsgSceneLoaded, AsParam(static_cast<GameWindowBase*>(this)),
                                        AsParam(sceneName.data()));
        break;
    }
    case MsgTick:
        ParseSceneTxt();
        break;
    case MsgFocus:
        // An object given in p1 is remembered for the destructor, and a later one replaces it.
        // Without an object the focus message itself is kept.
        if (p1 != 0) {
            waitingObject = AsObject(p1);
        } else {
            QueueEvent(p2);
            QueueEvent(0);
            QueueEvent(MsgFocus);
        }
        break;
    case MsgSelect:
        if (p1 == 0) {
            break;
        }
        [[fallthrough]];
    case MsgStoreObject:
    case MsgPutItem:
        QueueEvent(p2);
        QueueEvent(p1);
        QueueEvent(code);
        break;
    case MsgUnregister:
        break; // the scene built here, deleted with a loader that never handed it over
    default:
        WrapperMessageBoxA("Error", "cLOADWLD");
        break;
    }
}

void SceneInstance::Report(int progress) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgLoadProgress, progress, 0);
    }
}

// On success the reader stands right after the section's name and lineTotal holds the carriage
// returns up to the next '#' or the end of the file.
bool SceneInstance::FindSection() {
    UnpackedSceneTxtContent.reset(OpenSceneText());
    UnpackedFileBase* file = UnpackedSceneTxtContent.get();
    if (file == nullptr) {
        return false;
    }
    char word[kWordSize];
    for (;;) {
        int c = file->readByte();
        while (c >= 0 && c != '#') {
            c = file->readByte();
        }
        if (c < 0) {
            return false;
        }
        ReadInterpolatableString(file, "%255s", word);
        if (std::strcmp(word, sceneName.data()) == 0) {
            break;
        }
    }
    // Counting moves the reader through the whole section, so the position is kept and restored
    // for the first keyword.
    const int sectionStart = file->getFilePointer();
    for (int c = file->readByte(); c >= 0 && c != '#'; c = file->readByte()) {
        if (c == '\r') {
            ++lineTotal;
        }
    }
    file->setFilePointer(sectionStart, 0);
    return true;
}

void SceneInstance::ParseSceneTxt() {
    if (finished) {
        return;
    }
    // Another loader holds the stream; this one tries again on its next tick.
    if (GlobalSceneInstanceIndex != 0 && GlobalSceneInstanceIndex != slot) {
        return;
    }
    if (!reading) {
        reading = true;
        GlobalSceneInstanceIndex = slot;
        if (!FindSection()) {
            // Without its section the scene stays empty; it is handed over at once rather than searched
            // for again every frame.
            std::fprintf(stderr, "scene: scene.txt: no section \"#%s\"; the scene is left empty\n",
                         PrintableText(sceneName.data()).c_str());
            HandOver();
            return;
        }
        Report(kProgressStart);
    }
    char word[kWordSize];
    ReadInterpolatableString(UnpackedSceneTxtContent.get(), "%255s", word);
    // The end of the file ends the last section as the next '#' would.
    if (word[0] == '#' || word[0] == '\0') {
        HandOver();
        return;
    }
    ++linesRead;
    // Lines without a carriage return are not counted in the total; the bar then stays at its end.
    const int progress = kProgressSteps - kProgressSteps * linesRead / (lineTotal > 0 ? lineTotal : 1);
    // With 40 lines counted, the 10th word read here gives 10 - 100 / 40 = 8 and the 40th gives 0.
    // More words than counted lines would make the value negative, so it is held at 0.
    Report(progress > 0 ? progress : 0);
    if (word[0] == ';') {
        SkipLine();
        return;
    }
    RunKeyword(word);
}

// The stream and the lock are released first, so the next loader can start even when no owner
// takes the scene. The session only queues the deletion asked for here, which is why the loader
// can go on using its members below.
void SceneInstance::HandOver() {
    UnpackedSceneTxtContent.reset();
    reading = false;
    GlobalSceneInstanceIndex = 0;
    finished = true;
    if (owner == nullptr) {
        return;
    }
    owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(static_cast<GameWindowBase*>(this)), 0);
    owner->primarySwitchSingleParam(MsgSetWindowSlot, slot, 0);
    auto* holder = dynamic_cast<SceneHandler*>(owner);
    if (holder == nullptr || holder->StoreAndInitializeObject(scene) < 0) {
        return; // nobody took it: the loader keeps it and deletes it with itself
    }
    handedOver = true;
    // The session deletes the scene from now on; keeping ownership here too would delete it twice.
    // The plain pointer scene stays for the destructor.
    sceneBeforeHandOver.release();
    owner->primarySwitchSingleParam(MsgSceneLoaded, AsParam(static_cast<GameWindowBase*>(scene)),
                                    AsParam(sceneName.data()));
    Report(0);
}
