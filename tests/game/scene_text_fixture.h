// Scene text served from memory to the loaders, and the globals a session sets up before its first scene.
#pragma once

#include <string>

// Serves text as "scene.txt" to every loader until the fixture ends.
class SceneTextFixture {
public:
    explicit SceneTextFixture(std::string text);
    ~SceneTextFixture();
};

// Prepares the globals a session sets up: the object list, the story flags, no loader reading.
void ResetSessionGlobals();
