#include "scene/party_lists.h"

#include "core/session_globals.h"

CharacterRecord* TeamCharacterList[kPartyListSize] = {};
CharacterRecord* BenchedCharacterList[kPartyListSize] = {};

bool RemovePartyRecordOf(CharacterRecord* (&list)[kPartyListSize], const GameWindowBase* object) {
    for (int i = 0; i < kPartyListSize && list[i] != nullptr; ++i) {
        if (list[i]->object != object) {
            continue;
        }
        // A fallen member keeps its sidebar row through its record; the row is free again once the
        // record is gone, so the sidebar never reads a freed record.
        for (CharacterRecord*& row : ActiveTeamCharacterSlots) {
            if (row == list[i]) {
                row = nullptr;
            }
        }
        delete list[i];
        for (int j = i; j + 1 < kPartyListSize; ++j) {
            list[j] = list[j + 1];
        }
        list[kPartyListSize - 1] = nullptr;
        return true;
    }
    return false;
}
