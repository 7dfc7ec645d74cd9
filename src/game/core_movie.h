// CoreMovieClass: the top-level state that plays one of the six movies of "visual.txt", one frame per
// tick at 15 ticks per second, line-doubled into screen rows 80 to 399, with the movie's sound started with
// the first frame. Made by the state machine with a movie number and deleted by it when runTick returns 0.
#pragma once

#include "game/run_tick.h"
#include "graphics/movie_decoder.h"
#include "graphics/movie_drawing.h"

#include <memory>
#include <string>

class IDirectSoundBuffer;

class CoreMovieClass : public RunTickClass {
public:
    // Reads "visual.txt", loads the movie's sound and its file, sets 15 ticks per second (keeping the rate
    // in force) and resets the random generator and the key states. A missing list or movie file, or a
    // movie without frames, is reported on standard error ("movie: NAME: reason") and the movie then ends
    // at its first tick; a missing sound is reported and the movie plays silent.
    explicit CoreMovieClass(int movie);
    // Restores the tick rate, fades the screen out over 33 steps (not after movie 0) and releases the
    // sound.
    ~CoreMovieClass() override;

    // Samples the input, decodes and draws the next frame (starting the sound with the first) and returns
    // 2 while frames remain and Escape is not down, else 0. Bad data met in a frame end the movie there,
    // with a line on standard error.
    int runTick() override;

    // What the tests look at: frames shown so far and the movie's sound (null when silent).
    int FramesShown() const { return frameCounter; }
    IDirectSoundBuffer* Sound() const { return sound; }

private:
    bool LoadMovieChunks();
    void WrapperDrawMovie();
    void Report(const std::string& reason) const;

    std::unique_ptr<DirectDrawClassBase> drawing;
    std::unique_ptr<MovieDecoder> decoder; // null when the movie cannot be played
    int frameCounter = 0;
    int savedTickRate = 0;
    int movieNumber;
    std::string movieName;
    IDirectSoundBuffer* sound = nullptr;
};
