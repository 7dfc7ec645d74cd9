/*
 * Plays one movie across the object's lifetime: the constructor opens the sound and the decoder,
 * and each tick pulls one frame through LoadMovieChunks and draws it. A null decoder is the common
 * sign that nothing is left to play, whether set-up failed, the data went bad or the frames ran
 * out. The tick rate is a shared global, borrowed for the movie and given back by the destructor.
 */
#include "game/core_movie.h"

#include "audio/sound_effects.h"
#include "core/tick_input.h"
#include "files/printable_text.h"
#include "files/unpacked_file.h"
#include "graphics/pixel_format.h"
#include "graphics/resource_bytes.h"
#include "graphics/screen_fade.h"
#include "graphics/visual_list.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kMovieTickRate = 15;
constexpr int kMovieTop = 40; // in source rows; the doubled picture starts at screen row 80

// The stream is closed before the test, so afterwards the pointer is only compared with null and
// never followed.
bool ResourceExists(const char* name) {
    UnpackedFileBase* stream = UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize);
    UnpackedFileBase::CloseUnpackedFile(stream);
    return stream != nullptr;
}

} // namespace

CoreMovieClass::CoreMovieClass(int movie) : drawing(std::make_unique<DirectDrawClass>()), movieNumber(movie) {
    // Gives Report a name to print before the list has been read, such as "movie 2"; the file name
    // replaces it once known.
    movieName = "movie " + std::to_string(movie);
    if (movie < 0 || movie >= kVisualTxtItemCount) {
        Report("there is no such movie in the list");
    } else if (LoadVisualTxt()) {
        const VisualTxtItem& item = VisualTxtItems[movie];
        if (item.movieName[0] != '\0') {
            movieName = item.movieName;
        }
        if (item.soundName[0] != '\0' && !ResourceExists(item.soundName)) {
            Report(std::string("the sound ") + item.soundName + " is missing; the movie plays silent");
        } else if (item.soundName[0] != '\0') {
            sound = RunMenuSound(item.soundName, item.rate);
        }
        std::vector<uint8_t> bytes;
        if (item.movieName[0] == '\0') {
            Report("visual.txt names no movie file for it");
        } else if (!ReadWholeResource(item.movieName, bytes)) {
            Report("the movie file cannot be opened");
        } else {
            decoder = std::make_unique<MovieDecoder>(std::move(bytes), PackPixel);
            if (decoder->Failed()) {
                Report(decoder->Error());
                decoder.reset();
            }
        }
    }
    // Saved even when loading failed, because the destructor restores the rate in every case.
    savedTickRate = TimeResolution_45or15;
    TimeResolution_45or15 = kMovieTickRate;
    ResetRngAndAsyncKeys();
}

CoreMovieClass::~CoreMovieClass() {
    decoder.reset();
    drawing.reset();
    TimeResolution_45or15 = savedTickRate;
    // Movie 0, the intro story, hands over to the start menu without a fade; every other one fades out.
    if (movieNumber != 0) {
        PixelCalculations_DirectDrawSurface(32, 0);
    }
    if (PtrSfxObject != nullptr) {
        PtrSfxObject->CallRuntimeFunction(sound);
    }
}

void CoreMovieClass::Report(const std::string& reason) const {
    std::fprintf(stderr, "movie: %s: %s\n", PrintableText(movieName.c_str()).c_str(), reason.c_str());
    std::fflush(stderr);
}

bool CoreMovieClass::LoadMovieChunks() {
    if (decoder == nullptr) {
        return false;
    }
    // False means either the end of the frames or bad data; only the second is reported. Dropping
    // the decoder makes a later call return false at once.
    if (!decoder->DecodeNextFrame()) {
        if (decoder->Failed()) {
            Report(decoder->Error());
        }
        decoder.reset();
        return false;
    }
    // runTick raises frameCounter only after drawing, so it is still 0 for the first frame.
    // Starting the sound after the decode keeps a movie whose first frame is bad from making any
    // noise.
    if (frameCounter == 0 && PtrSfxObject != nullptr) {
        PtrSfxObject->RunPlay(sound, 255, 128);
    }
    return true;
}

void CoreMovieClass::WrapperDrawMovie() {
    drawing->DrawMovie(0, kMovieTop, decoder->Frame(), MovieDecoder::kWidth, MovieDecoder::kHeight, 0);
}

int CoreMovieClass::runTick() {
    int x = 0;
    int y = 0;
    int buttons = 0;
    GetTickCountsAndAsyncStates(&x, &y, &buttons);
    if (!LoadMovieChunks()) {
        return kResultMovieOver;
    }
    WrapperDrawMovie();
    ++frameCounter;
    // The count already includes the frame just drawn: a movie of 10 frames ends on its tenth
    // tick, with that frame shown. Escape likewise takes effect after the tick's frame is drawn.
    if (frameCounter >= decoder->FrameCount() || InputStates128[kSlotEscape] != 0) {
        return kResultMovieOver;
    }
    return kResultMovieGoesOn;
}
