// SceneInstance: the loader of one scene. It reads the scene's section of "scene.txt" one keyword line per
// frame while the game goes on, creates the objects into a new SceneHandler, reports the loading bar's
// progress to its owner (the session) and finally hands the finished scene over. Several loaders may
// exist at once; only one reads the file at a time, the others wait their turn.
//
// Life: the session creates a loader for MsgOpenScene of a scene it does not hold and stores it; MsgAttach
// registers the loader in an interface slot (10 .. 14) and under the scene's name, so the session ticks it
// and finds it. Each MsgTick runs one frame of loading. At the end of the section it stores the scene in
// the session, asks the session to delete it, and its destructor delivers the messages held back meanwhile.
//
// "scene.txt" holds sections "#name" (the name as one word right after '#'), each line a keyword and its
// arguments; ';' starts a comment to the end of the line. Its first word, before any section, names the
// scene a new game starts in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "scene/scene_handler.h"

class UnpackedFileBase;

// Counts the loaders ever made; each takes slot (counter mod 5) + 10.
extern int32_t NewSceneIndex;
// The slot of the loader reading "scene.txt" now, 0 when none is.
extern int32_t GlobalSceneInstanceIndex;
// The open "scene.txt" of the reading loader.
extern std::unique_ptr<UnpackedFileBase> UnpackedSceneTxtContent;

// Where the loaders read "scene.txt" from: the resource lookup unless a source is installed (tests and the
// fuzz target install one that serves bytes from memory). Returns a new stream or null.
using SceneTextSource = UnpackedFileBase* (*)();
void SetSceneTextSource(SceneTextSource source); // null restores the resource lookup
UnpackedFileBase* OpenSceneText();

class SceneInstance : public SceneHandler {
public:
    static constexpr int kFirstSlot = 10;
    static constexpr int kSlots = 5;

    // A loader for the named scene (cut to 23 characters with a diagnostic) and its new, empty scene,
    // attached to the loader.
    explicit SceneInstance(const char* sceneName);
    // Delivers the held-back messages to the handed-over scene, lets the party in when the scene's state
    // is 2, centres the camera of "macro" and tells the waiting object. A loader deleted before it handed
    // its scene over deletes the scene and lets the next loader read.
    ~SceneInstance() override;

    // One frame of loading: waits while another loader reads; otherwise finds the section on the first
    // call, then runs one keyword line, or hands the scene over at the end of the section.
    void ParseSceneTxt();

    // MsgAttach, MsgTick, MsgFocus and the held-back MsgStoreObject, MsgPutItem and MsgSelect; any other
    // code shows the "Error" / "cLOADWLD" box.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int Slot() const { return slot; }
    int LinesRead() const { return linesRead; }
    int LineTotal() const { return lineTotal; }
    // The scene being built (still valid after the hand-over, then owned by the session).
    SceneHandler* Scene() const { return scene; }
    const char* SceneName() const { return sceneName.data(); }

private:
    enum class Skip { Resumed, SectionEnded };

    bool FindSection();
    void HandOver();
    void Report(int progress);
    void RunKeyword(const char* word);
    void RunKnownKeyword(int code);
    // The keywords of the fixtures and the scenery (scene_fixture_keywords.cpp); false for other codes.
    bool RunFixtureOrSceneryKeyword(int code);
    Skip SkipConditional(bool stopAtElse);
    // Reads one argument word (256 bytes of room) into word; a "#name" is left unread and gives "".
    void ReadArgumentWord(char* word);
    void ReadName(char* out, int size, const char* what);
    int ReadNumber();
    int ReadHexNumber();
    void SkipWords(int count);
    void SkipLine();
    // The line of "scene.txt" the reader stands on, for diagnostics.
    int CurrentLine();
    void Store(GameWindowBase* object);
    void DeliverHeldMessages();
    bool SceneStillHeldByOwner() const;

    int32_t slot;
    int32_t linesRead = 0;
    int32_t lineTotal = 0;
    GameWindowBase* waitingObject = nullptr;
    std::array<char, kNameLength> sceneName{};
    SceneHandler* scene = nullptr;
    std::unique_ptr<SceneHandler> sceneBeforeHandOver; // owns the scene until the session does
    bool reading = false;
    bool finished = false;   // the section has been read
    bool handedOver = false; // the owner holds the scene
};
