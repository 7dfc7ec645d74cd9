// The platform entry: the player's settings.ini becomes switches in front of the command line (so the
// command line wins), the platform takes its display switches and the headless runner its own
// (platform/headless_runner.h), then everything else starts in MorvikMain; the runner's outputs are
// finished before the program ends.
#include "game/entry.h"
#include "platform/display_options.h"
#include "platform/headless_runner.h"
#include "platform/player_settings.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments = plat_settings_start(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const int count = static_cast<int>(arguments.size());
    if (const int code = plat_display_start(count, pointers.data()); code != 0) {
        return code;
    }
    if (const int code = plat_runner_start(count, pointers.data()); code != 0) {
        return code;
    }
    return plat_runner_finish(MorvikMain(count, pointers.data()));
}
