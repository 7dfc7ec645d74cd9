#include "game/start_up_sprites.h"

#include "graphics/core_act.h"

namespace {

// In the order the game first draws them.
constexpr const char* kStartUpSprites[] = {"mainmenu.act", "cursor.act"};

} // namespace

const char* FindUnloadableStartUpSprites() {
    for (const char* name : kStartUpSprites) {
        // A descriptor that cannot be read leaves no actions, a sprite data file that cannot be read no
        // images. The descriptor stays cached for the menu; the sprites are freed with the check's handle
        // and read again when the menu is made.
        const CoreActClass sprites(name);
        if (sprites.Actions() == nullptr || sprites.ImageCount() <= 0) {
            return name;
        }
    }
    return nullptr;
}

std::string UnloadableSpritesText(const char* name) {
    return std::string("Cannot load the sprites of ") + name + " (visual.pak is empty or damaged)";
}
