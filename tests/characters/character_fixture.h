// A small world for the character tests: a scene of free floor and walls drawn as text, sprite files and
// an item list written into a scratch working directory, and helpers to read and set action stacks.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/scene_class_user.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"

struct Message {
    int code;
    long long p1;
    long long p2;
};

// A scene that records what its objects send it, then handles it as every scene does.
class RecordingScene : public SceneHandler {
public:
    RecordingScene() : SceneHandler("test") {}
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
        SceneHandler::primarySwitchSingleParam(code, p1, p2);
    }
    int CountOf(int code) const;
    std::vector<Message> received;
};

// One sprite file: actions by name with their frame lists, "@" keywords with their values. Images per
// direction is one more than the largest frame number used by a real action.
struct SpriteRecipe {
    std::map<std::string, std::vector<int>> actions;
    std::map<std::string, std::vector<int>> keywords;
};
// Stand (2 frames), walk (4: a step takes 2 ticks), blow halves, damage, dead (3), magic, satt, guard1 (2)
// and guard2 (2), "catt1-1" (2) and "catt1-2" (3).
SpriteRecipe StandardSprite();

class CharacterWorld {
public:
    // rows: '#' wall, '.' free floor. Resets the object list, the party lists, the random seed (1) and
    // the experience tables, and loads a small item list.
    explicit CharacterWorld(const std::vector<std::string>& rows);
    ~CharacterWorld();

    // Writes NAME.act and its sprite data file into the scratch directory. Descriptors stay cached for the
    // whole run, so one name must always be written with the same content.
    void WriteSprite(const std::string& name, const SpriteRecipe& recipe);
    // Writes a sprite under a name no other test of the run uses, and returns the descriptor's name.
    std::string WriteUniqueSprite(const SpriteRecipe& recipe);
    void WriteFile(const std::string& name, const std::string& text);

    // Constructs a character, stores it in the scene and runs its first action (placing it), so it stands
    // on the square nearest (x, y) that is free.
    SceneClassUser* Add(int x, int y, const char* name, int flags, int talkScript = 0, int deathTrigger = 0);
    void Tick(int count = 1);

    std::unique_ptr<RecordingScene> scene;
    std::filesystem::path directory;
    std::filesystem::path previous;
};

// The action stack, top first; the stack is left as it was.
std::vector<long long> StackOf(SceneClassUser& character);
// Replaces the stack with values given top first.
void SetStack(SceneClassUser& character, const std::vector<long long>& topFirst);
