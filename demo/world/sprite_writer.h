// Writes one sprite of the demo's world art: its frames as indexed PNGs and the sprite source that
// "morvik-data act build" compiles into NAME.act and NAME.spr.
#pragma once

#include "../art/canvas.h"

#include <sstream>
#include <string>
#include <vector>

class SpriteWriter {
public:
    SpriteWriter(std::string directory, std::string name, std::string comment);

    // The next frame with its reference point; returns its image number.
    int Frame(const Canvas& canvas, int referenceX, int referenceY);
    // An action and its frames; an action named with '@' carries numbers for the game instead (the sounds
    // of "@sfx", the items of "@item").
    void Action(const std::string& name, const std::vector<int>& images);
    // Images per direction, for a sprite whose frames come in eight blocks, one per direction.
    void PerDirection(int images);
    // Writes the source; false when a file could not be written.
    bool Write();

    Palette palette;

private:
    std::string directory;
    std::string name;
    std::ostringstream source;
    int frames = 0;
    bool ok = true;
};
