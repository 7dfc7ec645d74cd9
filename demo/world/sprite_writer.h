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
    void Action(const std::string& name, const std::vector<int>& images);
    // An action carrying numbers other than images: the sounds of "@sfx", the items of "@item".
    void Numbers(const std::string& name, const std::vector<int>& numbers);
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
