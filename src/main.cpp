// The platform entry: the headless runner takes its switches first (platform/headless_runner.h), then
// everything else starts in MorvikMain.
#include "game/entry.h"
#include "platform/display_options.h"
#include "platform/headless_runner.h"

int main(int argc, char** argv) {
    if (const int code = plat_display_start(argc, argv); code != 0) {
        return code;
    }
    if (const int code = plat_runner_start(argc, argv); code != 0) {
        return code;
    }
    return MorvikMain(argc, argv);
}
