// The party records of playable characters: creating one with its starting items, and finding the record
// of a character object in the party lists.
#pragma once

#include "scene/party_lists.h"

class GameWindowBase;
struct NumericalCharacterStats;

// Creates the zero-filled record of a playable character of that type for object and stores it in the
// first free row of TeamCharacterList[0..4], else of BenchedCharacterList[0..10], else in bench row 11
// (whose former record is freed). Then sends object MsgPutItem for each starting item of its type (none
// for a type outside 0..9). Returns the row used. Called by the character constructor.
int CreateCharacterAndInitialiseEquipment(GameWindowBase* object, NumericalCharacterStats* stats, int type);

// The record in TeamCharacterList whose object is object, or null.
CharacterRecord* GetCharacterObject(const GameWindowBase* object);
// The record in TeamCharacterList, else in BenchedCharacterList, or null.
CharacterRecord* FindPartyRecord(const GameWindowBase* object);
// The row of object's record in TeamCharacterList, or -1.
int TeamRowOf(const GameWindowBase* object);
