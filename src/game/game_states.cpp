// The states this program makes. Each entry is the one line to change when the state's class lands.
#include "audio/sound_effects.h"
#include "game/core_game_class.h"
#include "game/core_game_loop.h"
#include "game/core_movie.h"
#include "game/stand_in_states.h"
#include "game/start_menu.h"

namespace {

RunTickClass* MakeMovie(int movie) {
    return new CoreMovieClass(movie);
}

RunTickClass* MakeStartMenu() {
    return new CoreStartMenu;
}

// Leads back to the start menu with result 1.
RunTickClass* MakeLoadScreen() {
    return new MissingState("the load screen", kResultLoadBackToMenu);
}

// Only new games reach the session until the load screen lands, so there is no saved state to restore.
RunTickClass* MakeSession(bool) {
    return new CoreGameClass;
}

} // namespace

const GameStateFactory kProgramStates = {LoadSoundEffectList, MakeMovie, MakeStartMenu, MakeLoadScreen,
                                         MakeSession};
