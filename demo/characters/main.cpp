// demo-characters: draws every character of the demo game, each image of each action in the eight
// directions, as indexed PNG frames with one sprite source per character, which "morvik-data act build"
// compiles into its descriptor and sprite data file.
#include "cast.h"
#include "slime.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 72;
// The ground point under the feet, and the reference point the game draws at the centre of the character's
// 2 x 2 cells: the feet stand a little below that centre.
constexpr int kGroundX = 32, kGroundY = 50;
constexpr int kReferenceX = 32, kReferenceY = 45;

std::string Numbers(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        text += " " + std::to_string(v);
    }
    return text;
}

bool WriteMember(const std::string& folder, const CastMember& member) {
    Palette palette;
    const Inks inks = MakeInks(palette, member.look.colours);
    const std::string& stem = member.look.name;
    std::string source = "# " + member.descriptor + ", drawn by the demo's character generator.\nsprites " +
                         stem + ".spr\nper-direction " + std::to_string(kImagesPerDirection) + "\n";
    bool ok = true;
    // Image block k holds direction (k + 1) mod 8, as the game reads a character's images.
    for (int block = 0; block < 8; ++block) {
        const int direction = (block + 1) % 8;
        for (int image = 0; image < kImagesPerDirection; ++image) {
            Canvas canvas(kCanvasWidth, kCanvasHeight);
            if (member.look.build == Build::Slime) {
                DrawSlime(canvas, member.look, inks, image, direction, kGroundX, kGroundY);
            } else {
                DrawCharacter(canvas, member.look, inks, PoseFor(member.look, image), direction, kGroundX,
                              kGroundY);
            }
            const std::string name =
                stem + "-" + std::to_string(block) + "-" + std::to_string(image) + ".png";
            ok = canvas.WritePng(folder + "/" + name, palette) && ok;
            source += "frame " + name + " " + std::to_string(kReferenceX) + " " +
                      std::to_string(kReferenceY) + "\n";
        }
    }
    for (const ActionList& action : StandardActions()) {
        source += "action " + action.name + Numbers(action.frames) + "\n";
    }
    for (const ActionList& keyword : member.keywords) {
        source += "action " + keyword.name + Numbers(keyword.frames) + "\n";
    }
    std::ofstream out(folder + "/" + stem + ".src", std::ios::binary);
    out << source;
    return ok && static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: demo-characters OUTPUT-DIRECTORY [NAME...]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    // With names, only those characters are drawn (the build draws each in a step of its own).
    const std::vector<std::string> wanted(argv + 2, argv + argc);
    size_t drawn = 0;
    for (const CastMember& member : DemoCast()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), member.look.name) == wanted.end()) {
            continue;
        }
        if (!WriteMember(argv[1], member)) {
            std::fprintf(stderr, "demo-characters: cannot write %s into %s\n", member.look.name.c_str(),
                         argv[1]);
            return 1;
        }
        ++drawn;
    }
    if (!wanted.empty() && drawn != wanted.size()) {
        std::fprintf(stderr, "demo-characters: only %zu of the %zu characters named are in the cast\n", drawn,
                     wanted.size());
        return 1;
    }
    return 0;
}
