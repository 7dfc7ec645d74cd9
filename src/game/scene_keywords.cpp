// The keywords of a scene section: what each line of "scene.txt" creates or sets in the scene being built.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "characters/scene_class_user.h"
#include "core/message_box.h"
#include "files/printable_text.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"
#include "game/scene_instance.h"
#include "game/scene_keyword_codes.h"
#include "game/scene_keyword_table.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/scene_class_camera.h"
#include "scene/scene_class_command.h"
#include "scene/scene_class_item.h"
#include "scene/scene_class_map.h"
#include "scene/scene_events.h"

using namespace scene_keyword;

namespace {

// The order of the entries does not matter, since a word must match in full: "box0" is never taken
// for "box". An entry with skippedArguments above 0, such as "step", does not reach
// RunKnownKeyword.
constexpr SceneKeyword kKeywords[] = {
    {"if", kIf, 0, "c"},
    {"elseif", kElseIf, 0, ""},
    {"endif", kEndIf, 0, ""},
    {"command", kCommand, 0, "d"},
    {"camera", kCamera, 0, "d"},
    {"talkbox", kTalkbox, 0, "d"},
    {"door", kDoor, 0, "sddhf"},
    {"button", kButton, 0, "sdddf"},
    {"movetile", kMoveTile, 0, "sddddfff"},
    {"check", kCheck, 0, "fd"},
    {"music", kMusic, 0, "d"},
    {"type", kType, 0, "d"},
    {"viewport", kViewport, 0, "d"},
    {"magic", kMagic, 0, "d"},
    {"gate", kGate, 0, "ddddgdd"},
    {"anibg", kAnimatedBackground, 0, "saddd"},
    {"cloud", kCloud, 0, "saddddd"},
    {"map", kMap, 0, "m"},
    {"user", kUser, 0, "nddh"},
    {"talker", kTalker, 0, "nddhd"},
    {"box0", kBoxWithFlag, 0, "sdddf"},
    {"box", kBox, 0, "sddd"},
    {"noise", kNoise, 0, "d"},
    {"item", kItem, 0, "ddd"},
    {"switch", kSwitch, 0, "sdddfd"},
    {"gate0", kGateZero, 0, "ddddgdd"},
    {"rect", kRect, 0, "dddddf"},
    {"user0", kUserZero, 0, "nddhd"},
    {"step", kStep, 1, "d"},
    {"boss", kBoss, 0, "sddff"},
};

constexpr int kWordSize = 256;
constexpr int kMapNameSize = 128;
constexpr int kSceneFileItemLifetime = 10000;
constexpr int kStateTwo = 2;

} // namespace

// The comparison is exact and case-sensitive. The result points into the static table, so it stays
// valid and must not be freed.
const SceneKeyword* FindSceneKeyword(const char* word) {
    for (const SceneKeyword& keyword : kKeywords) {
        if (std::strcmp(word, keyword.word) == 0) {
            return &keyword;
        }
    }
    return nullptr;
}

// Must consume exactly the arguments of its keyword, because ParseSceneTxt takes the next word it
// reads for a new keyword.
void SceneInstance::RunKeyword(const char* word) {
    if (const SceneKeyword* keyword = FindSceneKeyword(word)) {
        if (keyword->skippedArguments > 0) {
            SkipWords(keyword->skippedArguments);
        } else {
            RunKnownKeyword(keyword->code);
        }
        return;
    }
    // A word that is no keyword is reported and its line dropped, so a typing error in the file does not
    // turn into another keyword's work. The box does not say where the word is; standard error does.
    WrapperMessageBoxA(word, "Wrong Message");
    std::fprintf(stderr, "scene.txt:%d: unknown keyword %s\n", CurrentLine(), word);
    SkipLine();
}

void SceneInstance::RunKnownKeyword(int code) {
    switch (code) {
    case kIf: {
        char condition[kWordSize];
        ReadArgumentWord(condition);
        const bool negated = condition[0] == '!';
        // Numbers beyond the flags (or beyond int) name no flag and read as 0.
        const long flag = std::strtol(condition + (negated ? 1 : 0), nullptr, 10);
        const int32_t value = flag >= 0 && flag < kGameFlagCount ? GameFlagValue(static_cast<int>(flag)) : 0;
        // The two forms are not strict opposites: a plain condition needs any value but 0, a
        // negated one any value but 1. With flag 5 at 2, both "if 5" and "if !5" hold.
        const bool holds = negated ? value != 1 : value != 0;
        // When the condition holds, nothing is skipped and the following lines run on later ticks.
        // Otherwise the reader moves in this same tick to just after the matching "elseif" or
        // "endif".
        if (!holds && SkipConditional(true) == Skip::SectionEnded) {
            HandOver();
        }
        break;
    }
    // Met in normal reading, "elseif" means that the part before it has just run, so the rest is
    // skipped up to the matching "endif".
    case kElseIf:
        if (SkipConditional(false) == Skip::SectionEnded) {
            HandOver();
        }
        break;
    // Reached at the end of a part that ran; no state about open conditionals is kept, so there is
    // nothing to close.
    case kEndIf:
        break;
    case kCommand:
        // The number is read in either case; only 0 creates the object.
        if (ReadNumber() == 0) {
            Store(new SceneClassCommand);
        }
        break;
    case kCamera: {
        const int ignored = ReadNumber();
        Store(new SceneClassCamera(ignored, 0));
        break;
    }
    case kTalkbox: {
        const int dialogue = ReadNumber();
        // Queued back to front, since the event stack returns the latest entry first: the event
        // code, then the dialogue number, then 0.
        scene->QueueEvent(0);
        scene->QueueEvent(dialogue);
        scene->QueueEvent(kEventStartDialogue);
        break;
    }
    case kCheck: {
        const int flag = ReadNumber();
        const int value = ReadNumber();
        // The message speaks of the range, so it is left out when there is no flag table at all.
        if (!SetGameFlag(flag, value) && GameFlags != nullptr) {
            std::fprintf(stderr, "scene: scene.txt: #%s: flag %d is outside 0 to %d; not set\n",
                         PrintableText(SceneName()).c_str(), flag, kGameFlagCount - 1);
        }
        break;
    }
    case kMusic:
        scene->primarySwitchSingleParam(MsgSetSceneRole, 0, ReadNumber());
        break;
    case kType:
        scene->state = ReadNumber();
        // The state is stored before the message goes out, so the scene already has its new state
        // while it handles it.
        if (scene->state == kStateTwo) {
            scene->primarySwitchSingleParam(MsgSceneStateTwo, 0, 0);
        }
        break;
    case kViewport:
        scene->fogFlag = ReadNumber();
        break;
    case kMagic:
        scene->magicFlag = ReadNumber();
        break;
    case kMap: {
        char mapName[kMapNameSize];
        ReadName(mapName, kMapNameSize, "map name");
        Store(new SceneClassMap(mapName, scene));
        break;
    }
    case kUser:
    case kTalker:
    case kUserZero: {
        // name, x, y, flags (hexadecimal), then the talk script ("talker") or the death trigger ("user0")
        char name[kSpriteNameSize];
        ReadName(name, kSpriteNameSize, "character name");
        const int x = ReadNumber();
        const int y = ReadNumber();
        int32_t objectFlags = 0;
        ReadInterpolatableString(UnpackedSceneTxtContent.get(), "%x", &objectFlags);
        // A "user" line ends after its flags, so no further number may be read for it. For the
        // other two the number goes to the constructor parameter of its keyword and the other
        // parameter stays 0.
        const int extra = code == kUser ? 0 : ReadNumber();
        Store(new SceneClassUser(x, y, name, objectFlags, code == kTalker ? extra : 0,
                                 code == kUserZero ? extra : 0));
        break;
    }
    case kItem: {
        const int x = ReadNumber();
        const int y = ReadNumber();
        const int item = ReadNumber();
        Store(new SceneClassItem(x, y, item, kSceneFileItemLifetime));
        break;
    }
    default:
        RunFixtureOrSceneryKeyword(code);
        break;
    }
}

int SceneInstance::CurrentLine() {
    // Counted only for a diagnostic, from the start of the file up to where the reader stands.
    UnpackedFileBase* file = UnpackedSceneTxtContent.get();
    // The position is saved and restored because loading goes on from here after the diagnostic.
    // With two newlines before it, the result is 3.
    const int position = file->getFilePointer();
    file->setFilePointer(0, 0);
    int line = 1;
    for (int i = 0; i < position; ++i) {
        line += file->readByte() == '\n' ? 1 : 0;
    }
    file->setFilePointer(position, 0);
    return line;
}

// Finds the end of a part that must not run, all within one call. depth counts the "if" words
// opened inside that part, so their "elseif" and "endif" are passed over: after an inner "if" and
// its "endif", depth is 0 again and the next "elseif" belongs to the outer conditional. Words
// skipped here do not raise linesRead, so the loading bar does not move for them.
SceneInstance::Skip SceneInstance::SkipConditional(bool stopAtElse) {
    int depth = 0;
    char word[kWordSize];
    for (;;) {
        ReadInterpolatableString(UnpackedSceneTxtContent.get(), "%255s", word);
        // A section ends a skipped part too: the next section is never read as part of this one.
        if (word[0] == '\0' || word[0] == '#') {
            return Skip::SectionEnded;
        }
        // Comments are dropped whole, so an "if" or "endif" written in one does not upset the
        // depth.
        if (word[0] == ';') {
            SkipLine();
        } else if (std::strcmp(word, "if") == 0) {
            ++depth;
        } else if (std::strcmp(word, "endif") == 0) {
            // This "endif" closes the conditional being skipped, so it ends the skipping whatever
            // stopAtElse says.
            if (depth == 0) {
                return Skip::Resumed;
            }
            --depth;
        } else if (std::strcmp(word, "elseif") == 0 && depth == 0 && stopAtElse) {
            return Skip::Resumed;
        }
    }
}

void SceneInstance::ReadArgumentWord(char* word) {
    UnpackedFileBase* file = UnpackedSceneTxtContent.get();
    // The position from before the read is needed to put a section name back.
    const int before = file->getFilePointer();
    ReadInterpolatableString(file, "%255s", word);
    // A line short of its arguments must not take the next section's "#name" as one: the word is left
    // for the loader, which ends the section there.
    if (word[0] == '#') {
        file->setFilePointer(before, 0);
        word[0] = '\0';
    }
}

// The word is read into a full-size buffer first and cut only when copied. With a limit of size on
// the read itself, the rest of a long word would be taken for the next argument.
void SceneInstance::ReadName(char* out, int size, const char* what) {
    char word[kWordSize];
    ReadArgumentWord(word);
    if (static_cast<int>(std::strlen(word)) >= size) {
        std::fprintf(stderr, "scene: scene.txt: #%s: the %s \"%s\" is longer than %d characters; cut\n",
                     PrintableText(SceneName()).c_str(), what, PrintableText(word).c_str(), size - 1);
    }
    std::snprintf(out, static_cast<size_t>(size), "%s", word);
}

int SceneInstance::ReadNumber() {
    // Starts at 0 so that a read which stores nothing yields 0 instead of an undefined value.
    int32_t value = 0;
    ReadInterpolatableString(UnpackedSceneTxtContent.get(), "%d", &value);
    return value;
}

int SceneInstance::ReadHexNumber() {
    int32_t value = 0;
    ReadInterpolatableString(UnpackedSceneTxtContent.get(), "%x", &value);
    return value;
}

void SceneInstance::SkipWords(int count) {
    char word[kWordSize];
    for (int i = 0; i < count; ++i) {
        // A short line cannot use up the next section's name: ReadArgumentWord puts it back each
        // time, and the loader then ends the section there.
        ReadArgumentWord(word);
    }
}

void SceneInstance::SkipLine() {
    UnpackedFileBase* file = UnpackedSceneTxtContent.get();
    // The body is empty because the loop header does the reading. The newline is consumed too, and
    // the end of the file also stops the loop.
    for (int c = file->readByte(); c >= 0 && c != '\n'; c = file->readByte()) {
    }
}

// Takes over the object in either case, so a caller must not use or delete its pointer afterwards.
void SceneInstance::Store(GameWindowBase* object) {
    if (scene->StoreAndInitializeObject(object) < 0) {
        delete object; // the scene is full: the object is dropped
    }
}
