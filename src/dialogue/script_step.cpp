// A script step of the dialogue window: running commands until one waits, and the commands that change the
// game state (flags, gold, items, texts, faces, the party).
#include <cstring>

#include "core/message_box.h"
#include "core/session_globals.h"
#include "dialogue/game_window_dialogue.h"
#include "dialogue/script_file.h"
#include "graphics/core_act.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

namespace {

constexpr const char* kWrongMessageCaption = "talkbox::wrong-message";

} // namespace

// Called again and again while the window is open; each call either waits or runs commands until
// one returns Run::Stop. The reader keeps its place between calls, so the next run starts at the
// word after the command that stopped.
void GameWindowDialogue::ParseScriptTxt() {
    if (reader == nullptr || finished) {
        return;
    }
    // A question set by RunIf is still open. Returning before the countdown is touched keeps it
    // from running down meanwhile.
    if (answerState == 1) {
        return;
    }
    // The old value decides: a countdown of 3 makes three calls return, and the fourth sees 0 and
    // runs on. A command that stops without setting a countdown leaves it below 1, so the script
    // goes on at the next call.
    const int left = countdown;
    --countdown;
    if (left >= 1) {
        return;
    }
    for (;;) {
        const char* word = reader->NextWord();
        if (word[0] == '\0' || word[0] == '#') {
            Close();
            return;
        }
        if (word[0] == ';') {
            reader->SkipLine();
            continue;
        }
        const ScriptCommand* command = FindScriptCommand(word);
        // Only this one word is dropped. The words behind it are looked up as commands in turn, so
        // the arguments of an unknown command can each raise a box of their own.
        if (command == nullptr || ScriptCommandNotAllowed(command->code)) {
            WrapperMessageBoxA(word, kWrongMessageCaption);
            continue;
        }
        if (RunCommand(*command) == Run::Stop) {
            return;
        }
    }
}

// Follows the letters of command.arguments, one argument per letter. Kinds "dhd" with the words
// 10, 1F and x give the numbers 10, 31 and 0. Nothing here bounds count, so a command's kinds
// other than 't' must not outnumber the slots in Arguments.
void GameWindowDialogue::ReadArguments(const ScriptCommand& command, Arguments& arguments) {
    arguments.count = 0;
    for (const char* kind = command.arguments; *kind != '\0'; ++kind) {
        if (*kind == 't') {
            bool opened = false;
            bool terminated = false;
            arguments.text = reader->ReadText(kSpokenTextLimit, &opened, &terminated);
            // A text has a field of its own and uses up no slot, so the indexes of the arguments
            // after it do not shift.
            continue;
        }
        const char* word = reader->NextWord();
        auto& slot = arguments.words[arguments.count];
        // A command short of its arguments leaves the next section's "#N" to end the script.
        std::strncpy(slot.data(), word[0] == '#' ? "" : word, slot.size() - 1);
        // strncpy writes no terminator when the word fills the slot, so the last byte is set by
        // hand and a longer word is cut.
        slot.back() = '\0';
        int32_t value = 0;
        if (*kind == 'h') {
            ParseScriptHex(slot.data(), &value);
        } else if (*kind == 'd') {
            ParseScriptDecimal(slot.data(), &value);
        }
        // Stored for words of every kind, with 0 for one that is not a number, so that numbers and
        // words stay in step.
        arguments.numbers[arguments.count] = value;
        ++arguments.count;
    }
}

// The branching words are handled first because RunIf and SkipSection read from the reader
// themselves; ReadArguments would take words that belong to them.
GameWindowDialogue::Run GameWindowDialogue::RunCommand(const ScriptCommand& command) {
    switch (command.code) {
    case kScriptIf:
        return RunIf();
    case kScriptElseIf:
        // The first part ran: the alternative is skipped up to its "endif".
        SkipSection(false);
        return Run::Continue;
    // Reached when the part before it has run, or as the end of a question's section; a skip
    // consumes its own "endif".
    case kScriptEndIf:
        return Run::Continue;
    default:
        break;
    }
    Arguments arguments;
    ReadArguments(command, arguments);
    return RunStateCommand(command.code, arguments);
}

// Run::Stop hands control back to the caller of ParseScriptTxt, and Run::Continue goes straight to
// the next command. Codes without a case here are passed on to RunSceneCommand.
GameWindowDialogue::Run GameWindowDialogue::RunStateCommand(int code, const Arguments& a) {
    const int32_t* n = a.numbers.data();
    switch (code) {
    case kScriptCheck:
        // A refused flag is reported only when GameFlags exists; without the flags the command
        // does nothing, silently.
        if (!SetGameFlag(n[0], n[1]) && GameFlags != nullptr) {
            Diagnose("check: flag %d is outside 0 to %d; not set", n[0], kGameFlagCount - 1);
        }
        return Run::Continue;
    case kScriptSay:
    case kScriptSay2:
        ShowText(a.text, code == kScriptSay ? 0 : 1);
        // Set together with the stop, so the text stays up for kTextTicks calls before the next
        // command runs.
        countdown = kTextTicks;
        answerState = 0;
        return Run::Stop;
    case kScriptDraw:
        SetFace(n[0]);
        return Run::Continue;
    case kScriptGive:
        if (talker != nullptr) {
            talker->primarySwitchSingleParam(MsgGiveItem, n[0], 0);
        }
        return Run::Continue;
    case kScriptMoney:
        // With 250 gold, the arguments "7 0" move it all into flag 7 and leave 0, and "7 1" later
        // adds the 250 back. Paying back does not clear the flag, so a second "7 1" adds them
        // again.
        if (n[1] == 1) {
            GoldAmount += GameFlagValue(n[0]);
        } else {
            SetGameFlag(n[0], GoldAmount);
            GoldAmount = 0;
        }
        return Run::Continue;
    case kScriptReceive:
        // Takes one piece from the first entry that still has some, then stops, so further entries
        // of the same item keep their counts. Without a match nothing changes.
        for (InventoryItem& entry : ItemInventory) {
            if (entry.field[kEntryCount] > 0 && entry.field[kEntryItem] == n[0]) {
                --entry.field[kEntryCount];
                break;
            }
        }
        return Run::Continue;
    case kScriptGang:
        // Gold stops at 0: taking 50 from 30 leaves 0, not -20.
        GoldAmount = GoldAmount - n[0] < 0 ? 0 : GoldAmount - n[0];
        return Run::Continue;
    case kScriptMart:
        for (int i = 0; i < kMerchantValues + kMerchantGoods; ++i) {
            merchant[i] = n[i];
        }
        Diagnose("mart: the merchant window is not part of the engine yet; the script goes on");
        return Run::Stop;
    case kScriptSave:
        Diagnose("save: the save window is not part of the engine yet; the script goes on");
        return Run::Stop;
    case kScriptParty:
        // Running stops here with or without a talker, as it does when the window opens.
        if (talker != nullptr) {
            Diagnose("party: the regroup window is not part of the engine yet; the script goes on");
        }
        return Run::Stop;
    case kScriptVisual:
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(MsgLeaveSession, n[0], 0);
        }
        return Run::Continue;
    case kScriptSfx:
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(MsgPlaySound, n[0], 0);
        }
        return Run::Continue;
    case kScriptDeleteUser:
        // Scripts count member types from 1 and records from 0.
        RemoveMembersOfType(n[0] - 1);
        return Run::Continue;
    case kScriptItem:
        return Run::Continue;
    default:
        return RunSceneCommand(code, a);
    }
}

// Cuts the text to the mask, reports the cuts, and shows what is left. lastText keeps the cut
// form, not the text the script gave.
void GameWindowDialogue::ShowText(const std::string& text, char colourMode) {
    // The mask holds four lines of 60 glyphs; a longer line or a fifth line is cut here rather than
    // drawn past the mask's edge.
    std::string shown;
    int line = 1;
    int column = 0;
    bool cutLine = false;
    bool cutLines = false;
    for (char c : text) {
        if (c == kLineBreak) {
            if (++line > kTextMaskLines) {
                cutLines = true;
                break;
            }
            column = 0;
            shown.push_back(c);
        } else if (++column > kTextMaskColumns) {
            // The rest of an overlong line is dropped up to its line break, where column starts at
            // 0 again; nothing wraps onto the next line.
            cutLine = true;
        } else {
            shown.push_back(c);
        }
    }
    // Reported after the loop, so a text gives at most one message of each kind however many
    // characters it loses.
    if (cutLine) {
        Diagnose("a text line is longer than %d characters; cut", kTextMaskColumns);
    }
    if (cutLines) {
        Diagnose("a text has more than %d lines; cut", kTextMaskLines);
    }
    lastText = shown;
    ++textsShown;
    Talkbox(shown.c_str(), colourMode);
}

// Face numbers are types plus 1. For a talker of type 4, number 0 becomes 5 and picks action 4
// below. A negative number takes the picture away.
void GameWindowDialogue::SetFace(int number) {
    if (number == 0 && talker != nullptr) {
        for (CharacterRecord* record : TeamCharacterList) {
            if (record != nullptr && record->object == talker) {
                number = record->type + 1;
                break;
            }
        }
    }
    if (number < 0) {
        facePicture = nullptr;
        return;
    }
    facePicture = windowAct->GetSolidSpriteForAction(faceAction, static_cast<unsigned short>(number - 1), 0);
}

void GameWindowDialogue::RemoveMembersOfType(int type) {
    for (CharacterRecord** list : {TeamCharacterList, BenchedCharacterList}) {
        // Destroying the character removes its record and closes the gap, so the search starts again.
        for (int i = 0; i < kPartyListSize && list[i] != nullptr;) {
            // When a record is destroyed, i stays where it is, because the next record has moved
            // into the same place.
            CharacterRecord* record = list[i];
            if (record->type != type || record->object == nullptr) {
                ++i;
                continue;
            }
            // Done before the delete, since the record goes with its character and a row still
            // pointing to it would dangle.
            for (CharacterRecord*& row : ActiveTeamCharacterSlots) {
                if (row == record) {
                    row = nullptr;
                }
            }
            // Copied out because record may no longer exist once the object is deleted, while the
            // check after the delete still needs the address.
            GameWindowBase* object = record->object;
            if (object == talker) {
                talker = nullptr; // the rest of the script runs as without a talker
            }
            delete object;
            if (list[i] != nullptr && list[i]->object == object) {
                ++i; // not removed by its destructor: leave it rather than loop
            }
        }
    }
}
