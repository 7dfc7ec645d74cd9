/*
 * Maps a script word to its code and argument pattern by a linear, exact search of one constant
 * table. The lookup also finds the scene-file words, so code that runs scripts must pass the
 * result's code to ScriptCommandNotAllowed as well.
 */
#include "dialogue/script_commands.h"

#include <cstring>

namespace {

// "mart" takes its three values and the 18 goods.
constexpr const char kMartArguments[] = "ddd"
                                        "dddddddddddddddddd";
// sizeof counts the terminating zero, hence the - 1: 3 + 18 = 21 letters, one per argument.
static_assert(sizeof(kMartArguments) - 1 == kMerchantValues + kMerchantGoods);

} // namespace

// Codes are not indexes: 30, 31 and 35 are unused, so "delobj" has code 32 at index 29. A new
// command needs its enum value, its row and a higher kScriptCommandCount.
const ScriptCommand ScriptCommand_ARRAY[kScriptCommandCount + 1] = {
    {"if", kScriptIf, "c"},
    {"elseif", kScriptElseIf, ""},
    {"endif", kScriptEndIf, ""},
    {"command", kScriptCommand, ""},
    {"camera", kScriptCamera, ""},
    {"talkbox", kScriptTalkbox, ""},
    {"door", kScriptDoor, "sdddd"},
    {"button", kScriptButton, "sdddd"},
    {"movetile", kScriptMoveTile, "sddddddd"},
    {"check", kScriptCheck, "dd"},
    {"music", kScriptMusic, ""},
    {"type", kScriptType, ""},
    {"viewport", kScriptViewport, "d"},
    {"magic", kScriptMagic, "d"},
    {"gate", kScriptGate, "ddddsdd"},
    {"anibg", kScriptAnimatedBackground, "ssddd"},
    {"cloud", kScriptCloud, "ssddddd"},
    {"map", kScriptMap, ""},
    {"user", kScriptUser, "sddh"},
    {"talker", kScriptTalker, "sddhd"},
    {"box0", kScriptBoxWithFlag, "sdddd"},
    {"box", kScriptBox, "sddd"},
    {"noise", kScriptNoise, "d"},
    {"item", kScriptItem, "ssddd"},
    {"switch", kScriptSwitch, "sddddd"},
    {"draw", kScriptDraw, "d"},
    {"give", kScriptGive, "d"},
    {"say", kScriptSay, "t"},
    {"mart", kScriptMart, kMartArguments},
    {"delobj", kScriptDeleteObject, "dd"},
    {"move", kScriptMove, "dddd"},
    {"user0", kScriptUserZero, "sddhd"},
    {"money", kScriptMoney, "dd"},
    {"receive", kScriptReceive, "d"},
    {"save", kScriptSave, "ssdd"},
    {"party", kScriptParty, "dd"},
    {"group", kScriptGroup, "sdd"},
    {"heal", kScriptHeal, ""},
    {"gang", kScriptGang, "d"},
    {"deluser", kScriptDeleteUser, "d"},
    {"visual", kScriptVisual, "d"},
    {"action", kScriptAction, "dds"},
    {"effect", kScriptEffect, "sdd"},
    {"scroll", kScriptScroll, "dd"},
    {"boss", kScriptBoss, "sdddd"},
    {"sfx", kScriptSfx, "d"},
    {"say2", kScriptSay2, "t"},
    {"", 0, ""},
};

const ScriptCommand* FindScriptCommand(const char* word) {
    for (const ScriptCommand& command : ScriptCommand_ARRAY) {
        // Testing the code first keeps an empty word from matching the closing entry, so "" gives
        // null. Whole words are compared, so "box0" and "box" cannot be confused in either order.
        if (command.code != 0 && std::strcmp(command.word, word) == 0) {
            return &command;
        }
    }
    return nullptr;
}

// Any code not listed counts as allowed, even 0 or an unknown one, so look the word up first.
bool ScriptCommandNotAllowed(int code) {
    switch (code) {
    case kScriptCommand:
    case kScriptCamera:
    case kScriptTalkbox:
    case kScriptMusic:
    case kScriptType:
    case kScriptMap:
        return true;
    default:
        return false;
    }
}
