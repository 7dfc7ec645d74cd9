// GameWindowDialogue: the window that runs one script of "script-e.txt". The session creates it for
// MsgStartDialogue with a script number and the talking character (the talker, possibly none) and stores
// it; attached, it finds its section, and every tick it runs a few commands: it shows each spoken text in
// the talk box at the bottom of the play area for a while, asks yes/no questions, and changes the game
// state (flags, gold, items, party, scene objects). When the section ends, or when it does not exist, the
// window asks its owner to delete it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialogue/script_commands.h"
#include "dialogue/script_reader.h"
#include "graphics/talkbox.h"
#include "scene/game_window_base.h"

class CoreActClass;
class ScriptFile;
class SceneHandler;
struct ImageVectorWithHeader;

class GameWindowDialogue : public GameWindowBase {
public:
    // Ticks a spoken text stays; a right click cuts what is left to 8, Control runs it down by 64 a tick.
    static constexpr int kTextTicks = 640;

    // Loads the font and talk-box picture on first use, computes the ramps, loads "win4.act" with its
    // "face" and "yesno" actions and, with a talker, sends it MsgCenterOnMe.
    GameWindowDialogue(int scriptNumber, GameWindowBase* talker);
    // Gives up the dialogue's interface slot.
    ~GameWindowDialogue() override;

    // MsgAttach (finds the section), MsgTick (a script step), MsgDraw, MsgInput; MsgGiveItem goes on to the
    // talker, MsgPlaySound and MsgFillSlot to the owner, MsgAddToInventory to the talker's scene.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    // One script step, run on every MsgTick.
    void ParseScriptTxt();
    // Renders a text into the next talk-box picture (colour mode 0 plain, 1 highlight).
    void Talkbox(const char* text, char colourMode);

    int ScriptNumber() const { return scriptNumber; }
    int Countdown() const { return countdown; }
    int AnswerState() const { return answerState; }
    GameWindowBase* Talker() const { return talker; }
    // The text last shown, as rendered (after cutting), and how many texts were shown so far.
    const std::string& LastText() const { return lastText; }
    int TextsShown() const { return textsShown; }
    const TalkboxPicture& Picture() const { return picture; }
    const ImageVectorWithHeader* FacePicture() const { return facePicture; }
    const ImageVectorWithHeader* HoverPicture() const { return hoverPicture; }
    // The three values and the 18 goods of the last "mart" command.
    const std::array<int32_t, kMerchantValues + kMerchantGoods>& MerchantValues() const { return merchant; }
    bool Finished() const { return finished; }

private:
    // The arguments of one command as read: words, and the numbers they give (0 for a bad one).
    struct Arguments {
        int count = 0;
        std::array<std::array<char, kScriptWordSize>, kMerchantValues + kMerchantGoods> words{};
        std::array<int32_t, kMerchantValues + kMerchantGoods> numbers{};
        std::string text;
    };
    enum class Run { Continue, Stop };

    void Attach(long long owner);
    void FindSection();
    void Close();
    void Draw();
    void Input(long long overWindow);
    // script_commands_run.cpp
    Run RunCommand(const ScriptCommand& command);
    void ReadArguments(const ScriptCommand& command, Arguments& arguments);
    Run RunStateCommand(int code, const Arguments& arguments);
    Run RunSceneCommand(int code, const Arguments& arguments);
    void ShowText(const std::string& text, char colourMode);
    void SetFace(int number);
    void MoveParty(const char* sceneName, int x, int y);
    void RemoveMembersOfType(int type);
    GameWindowBase* ObjectOnCell(int x, int y) const;
    void CreateObject(int code, const Arguments& arguments);
    // script_conditions.cpp
    Run RunIf();
    bool SpecialConditionHolds(int number);
    void SkipSection(bool stopAtElseIf);
    SceneHandler* TalkerScene() const;
    void Diagnose(const char* format, ...) const;

    GameWindowBase* talker;
    int32_t scriptNumber;
    int32_t countdown = 0;
    int32_t answerState = -1;
    bool finished = false;
    std::shared_ptr<const ScriptFile> file;
    std::unique_ptr<ScriptReader> reader;
    std::unique_ptr<CoreActClass> windowAct;
    int32_t faceAction = -1;
    int32_t yesNoAction = -1;
    const ImageVectorWithHeader* facePicture = nullptr;
    const ImageVectorWithHeader* hoverPicture = nullptr;
    TalkboxPicture picture;
    std::array<int32_t, kMerchantValues + kMerchantGoods> merchant{};
    std::string lastText;
    int32_t textsShown = 0;
};
