// The conditions of "if", the yes/no question, and skipping the part of a script a condition leaves out.
#include <cstring>

#include "core/session_globals.h"
#include "dialogue/game_window_dialogue.h"
#include "scene/game_flags.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

namespace {

// Every number up to 16, negatives included, is a special condition; from 17 up the number names
// the game flag to test.
constexpr int kGoldCondition = 0;
constexpr int kLastMemberCondition = 10;
constexpr int kAnyGold = 11;
constexpr int kQuestion = 12;
constexpr int kRowsFree = 13;
constexpr int kAllInKindNonZero = 14;
constexpr int kFirstItemCondition = 15;
constexpr int kSecondItemCondition = 16;
constexpr int kFirstItem = 174;
constexpr int kSecondItem = 176;
// Special conditions are turned into a test of one of these two flags, set to 1 and 0 first.
constexpr int kHoldsFlag = 0;
constexpr int kFailsFlag = 1;

// Reads "[!]N": the number and whether a '!' came first. A word that is not a number reads as 0.
int32_t ReadCondition(const char* word, bool* negated) {
    *negated = word[0] == '!';
    int32_t value = 0;
    ParseScriptDecimal(word + (*negated ? 1 : 0), &value);
    return value;
}

// Looks through the records of team and bench, whereas the negative conditions look in
// ItemInventory. Each list ends at its first null, so a record behind a gap would not be found.
bool AnyMemberHoldsItem(int item) {
    for (CharacterRecord** list : {TeamCharacterList, BenchedCharacterList}) {
        for (int i = 0; i < kPartyListSize && list[i] != nullptr; ++i) {
            for (const InventoryItem& slot : list[i]->items) {
                if (slot.field[kEntryItem] == item && slot.field[kEntryCount] > 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

int PartySize() {
    int members = 0;
    while (members < kPartyListSize && TeamCharacterList[members] != nullptr) {
        ++members;
    }
    return members;
}

} // namespace

// Reduces a condition to one flag test. For "if 0 !500" with 300 gold the amount is not reached,
// so flag 1 is tested; it holds 0, the '!' makes 1 the skipping value, and the section runs.
GameWindowDialogue::Run GameWindowDialogue::RunIf() {
    bool negated = false;
    const int32_t number = ReadCondition(reader->NextWord(), &negated);
    // No branch is taken yet: the reader stays just behind the number, and ParseScriptTxt runs
    // nothing while answerState is 1.
    if (number == kQuestion) {
        answerState = 1;
        return Run::Stop;
    }
    int flag = number;
    if (number <= kSecondItemCondition) {
        bool holds = false;
        if (number == kGoldCondition) {
            // The amount's own '!' replaces the first one.
            const int32_t amount = ReadCondition(reader->NextWord(), &negated);
            holds = GoldAmount >= amount;
        } else {
            holds = SpecialConditionHolds(number);
        }
        // Both are written at every special condition, so a value a script keeps in flag 0 or 1 is
        // lost here.
        SetGameFlag(kHoldsFlag, 1);
        SetGameFlag(kFailsFlag, 0);
        flag = holds ? kHoldsFlag : kFailsFlag;
    }
    // The comparison is exact: a flag holding 2 equals neither 0 nor 1, so its section runs with
    // and without the '!'.
    if (GameFlagValue(flag) == (negated ? 1 : 0)) {
        SkipSection(true);
    }
    return Run::Continue;
}

// A negative number asks for item -number, and 1 to 10 ask for the talker's type counted from 1,
// so 3 holds for type 2. RunIf deals with 0 and 12 itself, and they must not reach this method.
bool GameWindowDialogue::SpecialConditionHolds(int number) {
    if (number < 0) {
        for (const InventoryItem& entry : ItemInventory) {
            // The count is tested too, because an entry used up by kScriptReceive keeps its item
            // number with a count of 0.
            if (entry.field[kEntryCount] > 0 && entry.field[kEntryItem] == -number) {
                return true;
            }
        }
        return false;
    }
    if (number <= kLastMemberCondition) {
        for (CharacterRecord* record : TeamCharacterList) {
            if (record != nullptr && talker != nullptr && record->object == talker) {
                return record->type == number - 1;
            }
        }
        return false;
    }
    switch (number) {
    case kAnyGold:
        return GoldAmount != 0;
    case kRowsFree: {
        int emptyRows = 0;
        for (const CharacterRecord* row : ActiveTeamCharacterSlots) {
            emptyRows += row == nullptr ? 1 : 0;
        }
        // Holds only on equality: with two members exactly two rows must be null, and three empty
        // rows fail as one does.
        return PartySize() == emptyRows;
    }
    case kAllInKindNonZero:
        // An empty team passes, since nothing fails the loop. A member without an object, or whose
        // owner is not a SceneHandler, fails it.
        for (int i = 0; i < kPartyListSize && TeamCharacterList[i] != nullptr; ++i) {
            GameWindowBase* object = TeamCharacterList[i]->object;
            const auto* scene =
                object != nullptr ? dynamic_cast<const SceneHandler*>(object->owner) : nullptr;
            if (scene == nullptr || scene->state == 0) {
                return false;
            }
        }
        return true;
    case kFirstItemCondition:
        return AnyMemberHoldsItem(kFirstItem);
    case kSecondItemCondition:
        return AnyMemberHoldsItem(kSecondItem);
    default:
        return false;
    }
}

// Depth counts the nested "if" words, so only an "elseif" or "endif" of the skipped level ends the
// skip. In "if 20 A if 21 B elseif C endif elseif D endif" the inner "elseif" is passed at depth
// 1, the inner "endif" returns to 0, and the outer "elseif" stops with D next to run.
void GameWindowDialogue::SkipSection(bool stopAtElseIf) {
    int depth = 0;
    for (;;) {
        const char* word = reader->NextWord();
        // The end of the section ends a skip too: the next script is never run as part of this one.
        if (word[0] == '\0' || word[0] == '#') {
            return;
        }
        // A text is passed whole so that an "if" or "endif" spoken in it does not change depth. A
        // word like "Hi" in its quotes is already closed; a lone quote is first and last character
        // at once, and the length test makes it count as opening only.
        const size_t length = std::strlen(word);
        if (word[0] == ';') {
            reader->SkipLine();
        } else if (word[0] == '"' && (length == 1 || word[length - 1] != '"')) {
            reader->SkipPastQuote();
        } else if (std::strcmp(word, "if") == 0) {
            ++depth;
        } else if (std::strcmp(word, "endif") == 0) {
            if (depth == 0) {
                return;
            }
            --depth;
        } else if (stopAtElseIf && depth == 0 && std::strcmp(word, "elseif") == 0) {
            return;
        }
    }
}
