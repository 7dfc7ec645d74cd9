// "morvik-data movie": reading and building movie files.
#include "command.h"
#include "movie_quantise.h"
#include "png_files.h"
#include "sprite_png.h"
#include "tool_files.h"

#include "graphics/movie_decoder.h"
#include "graphics/movie_encoder.h"
#include "graphics/pixel_format.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = MovieDecoder::kWidth;
constexpr int kHeight = MovieDecoder::kHeight;

// Reads a movie for showing it the way the game's screen does: 5-6-5 pixels.
bool OpenMovie(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    if (!ReadFileBytes(path, bytes, error)) {
        return false;
    }
    // Both callers make their decoder after this call, so the pixel layout is set before a frame
    // is decoded.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    return true;
}

int Info(std::span<const std::string> args) {
    if (args.size() != 1) {
        return UsageError("movie info takes one FILE");
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!OpenMovie(args[0], bytes, error)) {
        return Fail(error);
    }
    // The decoder takes over the file's bytes; the local vector must not be used after the move.
    MovieDecoder decoder(std::move(bytes), PackPixel);
    // A file whose first frame does not decode is no movie: nothing is printed of it.
    if (decoder.Failed() || !decoder.DecodeNextFrame()) {
        return Fail("movie: " + args[0] + ": not a movie (" + decoder.Error() + ")");
    }
    std::printf("frames: %d\n", decoder.FrameCount());
    // The first frame was already decoded by the test above, so its statistics are printed before
    // the next is asked for. A plain while loop would pass over frame 0.
    do {
        const MovieFrameStats& s = decoder.LastFrameStats();
        // FramesDecoded is a count, so the frame just decoded has the number one below it.
        std::printf("frame %d: %d bytes, palette %d, skip %d/%d px, literal %d/%d px, run %d/%d px\n",
                    decoder.FramesDecoded() - 1, s.bytes, s.paletteCount, s.skipPackets, s.skipPixels,
                    s.literalPackets, s.literalPixels, s.runPackets, s.runPixels);
    } while (decoder.DecodeNextFrame());
    // DecodeNextFrame returns false both at the end of the movie and on damage, and Failed tells
    // the two apart. The lines of the frames before the damage have been printed by then.
    if (decoder.Failed()) {
        return Fail("movie: " + args[0] + ": " + decoder.Error());
    }
    return 0;
}

int Frame(std::span<const std::string> args) {
    if (args.size() != 4 || args[2] != "-o") {
        return UsageError("movie frame takes FILE N -o OUT.png");
    }
    char* end = nullptr;
    const long wanted = std::strtol(args[1].c_str(), &end, 10);
    // The whole word must be a number, so "3x" is refused. A number too large for long becomes the
    // largest long, which ends below as a frame the movie does not have.
    if (args[1].empty() || *end != '\0' || wanted < 0) {
        return UsageError("movie frame: N must be a frame number from 0");
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!OpenMovie(args[0], bytes, error)) {
        return Fail(error);
    }
    MovieDecoder decoder(std::move(bytes), PackPixel);
    // A frame stores only what changed, so every frame up to the wanted one must be decoded in
    // turn. For N = 2 the loop runs at counts 0, 1 and 2 and stops at 3, with frame 2 the last one
    // decoded.
    while (decoder.FramesDecoded() <= wanted) {
        if (!decoder.DecodeNextFrame()) {
            if (decoder.Failed()) {
                return Fail("movie: " + args[0] + ": " + decoder.Error());
            }
            return Fail(args[0] + ": has " + std::to_string(decoder.FrameCount()) + " frames, no frame " +
                        args[1]);
        }
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    // Spreads each 16-bit pixel over four bytes, with alpha fully opaque: pixel 10 fills bytes 40
    // to 43.
    for (int p = 0; p < kWidth * kHeight; ++p) {
        const uint16_t pixel = decoder.Frame()[p];
        rgba[p * 4] = static_cast<uint8_t>(PixelRed(pixel));
        rgba[p * 4 + 1] = static_cast<uint8_t>(PixelGreen(pixel));
        rgba[p * 4 + 2] = static_cast<uint8_t>(PixelBlue(pixel));
        rgba[p * 4 + 3] = 0xFF;
    }
    if (!WritePngPixels(args[3], kWidth, kHeight, 4, rgba, error)) {
        return Fail(error);
    }
    return 0;
}

// Reads one frame of a movie to be built; false with a reason in error.
bool ReadMovieFrame(const std::string& path, FramePicture& frame, std::string& error) {
    if (!ReadFramePng(path, frame, error)) {
        return false;
    }
    // The decoder and the output both work with this one frame size, so a PNG of another size is
    // refused, not scaled.
    if (frame.width != kWidth || frame.height != kHeight) {
        error = path + ": is " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                ", movie frames are 640x160";
        return false;
    }
    return true;
}

// Gathers all frame paths and scene starts first, then reads, quantises, encodes and writes frame
// by frame. The arguments must be complete before anything is written, because the header carries
// the number of frames.
int Build(std::span<const std::string> args) {
    std::vector<std::string> framePaths;
    std::vector<size_t> sceneStarts{0}; // index of the first frame of each scene
    std::string palettePath;
    std::string outPath;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--palette") {
            if (i + 1 == args.size()) {
                return UsageError("movie build: " + args[i] + " needs a file");
            }
            (args[i] == "-o" ? outPath : palettePath) = args[i + 1];
            // Steps over the file name, which would otherwise be taken for a frame as well. An
            // option given twice keeps its last file.
            ++i;
        } else if (args[i] == "--scene") {
            // The frames after it form a new scene, quantised to a palette of its own.
            sceneStarts.push_back(framePaths.size());
        } else if (args[i].size() > 1 && args[i][0] == '@') {
            // @LIST: a file naming one frame per line, for movies with more frames than a command line holds.
            std::ifstream list(args[i].substr(1));
            if (!list) {
                return Fail(args[i].substr(1) + ": cannot be read");
            }
            // Each line is one path, spaces included, and empty lines are skipped. The lines are
            // not searched for options or further lists, and relative paths start from the working
            // directory, not from the list's folder.
            for (std::string line; std::getline(list, line);) {
                if (!line.empty()) {
                    framePaths.push_back(line);
                }
            }
        } else {
            framePaths.push_back(args[i]);
        }
    }
    if (framePaths.empty() || outPath.empty()) {
        return UsageError("movie build takes FRAMES... [--scene FRAMES...] [--palette FILE] -o FILE");
    }
    if (framePaths.size() > static_cast<size_t>(MovieEncoder::kMaxFrames)) {
        return Fail("movie build: a movie holds at most 32767 frames");
    }
    std::string error;
    std::vector<uint8_t> fixedPalette;
    if (!palettePath.empty()) {
        FramePicture palettePicture;
        if (!ReadFramePng(palettePath, palettePicture, error)) {
            return Fail(error);
        }
        // Only the palette of this picture is used, so its size does not matter, but a true-colour
        // PNG has none to give.
        if (!palettePicture.indexed) {
            return Fail(palettePath + ": the palette file must be an indexed PNG");
        }
        fixedPalette = palettePicture.palette;
    }
    // Opened before the first frame is read, so a bad output path shows up before the long work.
    // Each error return below leaves without reaching Commit.
    OutputFile out;
    if (!out.Open(outPath, error)) {
        return Fail(error);
    }
    // The count promised here must match the frames written below, one for each path; a frame that
    // fails ends the build instead of being left out.
    out.Write(MovieEncoder::Header(static_cast<int>(framePaths.size())));
    // Each scene's frames are read twice, to count their colours and then to encode them, so that one
    // frame at a time is held: a movie of any length needs the memory of a few frames.
    MovieEncoder encoder;
    // Closes the last scene, so that scene s always runs from its own start to the next entry. "a
    // b --scene c" gives 0, 2 and then 3: frames 0 and 1, then frame 2.
    sceneStarts.push_back(framePaths.size());
    // A "--scene" before the first frame, or two in a row, makes a scene whose start and end are
    // equal; its frame loop runs zero times and nothing is written for it.
    for (size_t scene = 0; scene + 1 < sceneStarts.size(); ++scene) {
        // Made anew for each scene, so the colours of one scene do not count in another, while the
        // single encoder runs on through the whole movie.
        SceneQuantiser quantiser(fixedPalette);
        // A fixed palette needs no counting pass.
        for (int pass = fixedPalette.empty() ? 0 : 1; pass < 2; ++pass) {
            for (size_t i = sceneStarts[scene]; i < sceneStarts[scene + 1]; ++i) {
                FramePicture frame;
                if (!ReadMovieFrame(framePaths[i], frame, error)) {
                    return Fail(error);
                }
                // Counted from the start of the scene and the same in both passes, so a frame has
                // one number for counting and for indexing. In a scene starting at 2, path 3 is
                // frame 1.
                const size_t index = i - sceneStarts[scene];
                // The counting pass covers the whole scene before any frame is encoded, because
                // the shared palette depends on the colours of all its true-colour frames.
                if (pass == 0) {
                    if (!quantiser.Count(frame, index, &error)) {
                        return Fail(error);
                    }
                    continue;
                }
                // Must come before AddFrame, which takes the frame's palette and indices; a
                // true-colour PNG arrives as RGBA values and has to be mapped first.
                if (!quantiser.Index(frame, index, &error)) {
                    return Fail(error);
                }
                encoder.AddFrame(frame.palette, frame.indices);
                // Taken out after every frame, so the encoded bytes do not pile up in memory.
                out.Write(encoder.TakeFrameBytes());
            }
        }
    }
    // Reached only when every frame has been encoded; a failure here is still reported as a failed
    // build.
    if (!out.Commit(error)) {
        return Fail(error);
    }
    return 0;
}

} // namespace

int RunMovie(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("movie needs info, frame or build");
    }
    // A reference into the caller's arguments, read only during this call. The empty list must be
    // refused before it is formed.
    const std::string& verb = args[0];
    std::span<const std::string> rest = args.subspan(1);
    if (verb == "info") {
        return Info(rest);
    }
    if (verb == "frame") {
        return Frame(rest);
    }
    if (verb == "build") {
        return Build(rest);
    }
    return UsageError("movie: unknown verb \"" + verb + "\"");
}

extern const char kMovieHelp[] =
    "usage: morvik-data movie info FILE\n"
    "       morvik-data movie frame FILE N -o OUT.png\n"
    "       morvik-data movie build FRAMES... [--scene FRAMES...] [--palette FILE] -o FILE\n"
    "\n"
    "info   prints the frame count and, per frame, its size, palette changes and packet statistics\n"
    "       (packets/pixels of each kind).\n"
    "frame  writes frame N (from 0) as the screen shows it, 640x160 before line doubling.\n"
    "build  encodes 640x160 PNG frames, in order, into a movie. Indexed frames keep their palettes;\n"
    "       true-colour frames are quantised together to one 256-colour palette for the movie (for each\n"
    "       scene, when --scene marks where scenes begin), or mapped to the palette of the indexed PNG "
    "given\n"
    "       with --palette. Only changed palette entries and changed pixels are stored. A frame argument\n"
    "       @LIST reads frame paths from LIST, one a line.\n";
