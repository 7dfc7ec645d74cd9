// The platform entry: the headless runner takes its switches first (platform/headless_runner.h), then
// everything else starts in MorvikMain; the runner's outputs are finished before the program ends.
#include "game/entry.h"
#include "platform/headless_runner.h"

int main(int argc, char** argv) {
    if (const int code = plat_runner_start(argc, argv); code != 0) {
        return code;
    }
    return plat_runner_finish(MorvikMain(argc, argv));
}
