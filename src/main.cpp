// The platform entry: everything else starts in MorvikMain.
#include "game/entry.h"

int main(int argc, char** argv) {
    return MorvikMain(argc, argv);
}
