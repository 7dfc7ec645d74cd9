/*
 * Gathers a sprite's source text in memory while its frames go straight to disk as PNGs. Write
 * puts the text out last, so the calls to Frame, Action and PerDirection must come before it. A
 * failed PNG is remembered and makes Write return false.
 */
#include "sprite_writer.h"

#include <fstream>

SpriteWriter::SpriteWriter(std::string directory, std::string name, std::string comment)
    : directory(std::move(directory)), name(std::move(name)) {
    // The parameter hides the member and has been moved from, so the name must be read through
    // this.
    source << "# " << comment << "\nsprites " << this->name << ".spr\n";
}

int SpriteWriter::Frame(const Canvas& canvas, int referenceX, int referenceY) {
    const std::string file = name + std::to_string(frames) + ".png";
    // After one failure no more PNGs are written, though the numbering goes on.
    ok = ok && canvas.WritePng(directory + "/" + file, palette);
    source << "frame " << file << " " << referenceX << " " << referenceY << "\n";
    return frames++;
}

void SpriteWriter::Action(const std::string& action, const std::vector<int>& images) {
    source << "action " << action;
    for (int image : images) {
        source << " " << image;
    }
    source << "\n";
}

void SpriteWriter::PerDirection(int images) {
    source << "per-direction " << images << "\n";
}

bool SpriteWriter::Write() {
    std::ofstream out(directory + "/" + name + ".src");
    out << source.str();
    return ok && static_cast<bool>(out);
}
