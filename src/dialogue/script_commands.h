// The command table of "script-e.txt": each command word, its code and the arguments that follow it. The
// dialogue window runs the commands; the content tool's script check reads the same table, so the two
// never disagree about a command's arguments.
#pragma once

// Argument kinds, one letter each in ScriptCommand::arguments:
//   'd' a decimal number, 'h' a hexadecimal number, 's' a word, 't' a text between double quotes,
//   'c' the condition of "if" ([!]N, and for N = 0 a second word [!]amount).
struct ScriptCommand {
    const char* word;
    int code;
    const char* arguments;
};

enum ScriptCommandCode : int {
    kScriptIf = 1,
    kScriptElseIf = 2,
    kScriptEndIf = 3,
    kScriptCommand = 4,
    kScriptCamera = 5,
    kScriptTalkbox = 6,
    kScriptDoor = 7,
    kScriptButton = 8,
    kScriptMoveTile = 9,
    kScriptCheck = 10,
    kScriptMusic = 11,
    kScriptType = 12,
    kScriptViewport = 13,
    kScriptMagic = 14,
    kScriptGate = 15,
    kScriptAnimatedBackground = 16,
    kScriptCloud = 17,
    kScriptMap = 18,
    kScriptUser = 19,
    kScriptTalker = 20,
    kScriptBoxWithFlag = 21,
    kScriptBox = 22,
    kScriptNoise = 23,
    kScriptItem = 24,
    kScriptSwitch = 25,
    kScriptDraw = 26,
    kScriptGive = 27,
    kScriptSay = 28,
    kScriptMart = 29,
    kScriptDeleteObject = 32,
    kScriptMove = 33,
    kScriptUserZero = 34,
    kScriptMoney = 36,
    kScriptReceive = 37,
    kScriptSave = 38,
    kScriptParty = 39,
    kScriptGroup = 40,
    kScriptHeal = 41,
    kScriptGang = 42,
    kScriptDeleteUser = 43,
    kScriptVisual = 44,
    kScriptAction = 45,
    kScriptEffect = 46,
    kScriptScroll = 47,
    kScriptBoss = 48,
    kScriptSfx = 49,
    kScriptSay2 = 50,
};

constexpr int kScriptCommandCount = 47;
// The 47 commands in lookup order, then an empty entry.
extern const ScriptCommand ScriptCommand_ARRAY[kScriptCommandCount + 1];

// The entry whose word is exactly word (case-sensitive), or null.
const ScriptCommand* FindScriptCommand(const char* word);
// Whether the command is one of the scene-file words a script may not use ("command", "camera",
// "talkbox", "music", "type", "map"): it is reported like an unknown word.
bool ScriptCommandNotAllowed(int code);

// Limits of the reader: a word holds 255 characters, a spoken text 215, a flag number 0 .. 2047.
constexpr int kScriptWordSize = 256;
constexpr int kSpokenTextLimit = 215;
// "mart": three values, then the 18 goods offered.
constexpr int kMerchantValues = 3;
constexpr int kMerchantGoods = 18;
