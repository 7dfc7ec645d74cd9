// "visual.txt", the list of the game's six movies: per movie, in order 0 to 5, the movie file name, the
// sound file name and the sound's sample rate in Hz (records "%s %s %d"). Read anew by every movie state.
#pragma once

constexpr int kVisualTxtItemCount = 6;
constexpr int kMovieNameSize = 24; // 23 characters and the terminator
constexpr int kMovieSoundNameSize = 20;

struct VisualTxtItem {
    int rate;
    char soundName[kMovieSoundNameSize];
    char movieName[kMovieNameSize];
};

// The movie list as last read; empty names when it could not be read.
extern VisualTxtItem VisualTxtItems[kVisualTxtItemCount];

// Reads "visual.txt" into VisualTxtItems. Called by each movie state when it is created. A missing file
// clears the list and writes "movie: visual.txt: ..." to standard error; records the file lacks are left
// empty, and names too long for the list are cut to fit. Returns false when the file cannot be opened.
bool LoadVisualTxt();
