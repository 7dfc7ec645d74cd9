#include "scene/party_lists.h"

CharacterRecord* TeamCharacterList[kPartyListSize] = {};
CharacterRecord* BenchedCharacterList[kPartyListSize] = {};

bool RemovePartyRecordOf(CharacterRecord* (&list)[kPartyListSize], const GameWindowBase* object) {
    for (int i = 0; i < kPartyListSize && list[i] != nullptr; ++i) {
        if (list[i]->object != object) {
            continue;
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
