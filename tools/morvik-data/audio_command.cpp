// "morvik-data audio": sound effects and music tracks to and from standard WAV files, decoded and encoded
// with the engine's own code.
#include "command.h"
#include "sound_convert.h"
#include "tool_files.h"
#include "wav_file.h"

#include "audio/adpcm_encoder.h"
#include "audio/sound_effects.h"
#include "audio/track_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Converts sounds both ways between the engine's formats and WAV. RunAudio picks a subcommand by
// the first argument and passes on the rest, which ParseArguments sorts into an Arguments record.
// ToWav decodes engine files to WAV, while ToSfx and ToTrack read a WAV through ReadWav into float
// frames and encode those. The limits on rate, channels and length are checked before the
// conversion they guard, and the output file is written last, so a rejected input leaves an
// existing output untouched.
extern const char kAudioHelp[] =
    "usage:\n"
    "  morvik-data audio towav FILE (--sfx RATE | --track) -o OUT.wav\n"
    "      decodes a sound-effect file (8-bit unsigned mono, RATE Hz) or a music track with the\n"
    "      engine's own decoder into a standard WAV file\n"
    "  morvik-data audio sfx IN.wav -o NAME [--rate R]\n"
    "      converts a PCM WAV file (8/16/24/32-bit or float, any channels) into a raw sound effect:\n"
    "      mixed to mono, resampled to R Hz when asked, 8-bit with dither\n"
    "  morvik-data audio track IN.wav -o trackNN.pcm\n"
    "      encodes a mono or stereo WAV file as a 4-bit music track, each code chosen against the\n"
    "      engine's own decoder\n";

namespace {

// Accepts a whole decimal number from 1 to kSfxMaxRate and leaves *rate alone on failure. The end
// pointer rejects both text with no digits and trailing text, so "22050" passes and "22050Hz" does
// not. A number too large for long comes back from strtol as LONG_MAX or LONG_MIN and fails the
// range test.
bool ParseRate(const std::string& text, int* rate) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 1 || value > kSfxMaxRate) {
        return false;
    }
    *rate = static_cast<int>(value);
    return true;
}

// The arguments after the subcommand: one input, "-o OUT", and the options the subcommand allows (its rate
// option, when it has one, and --track).
struct Arguments {
    std::string input;
    std::string output;
    std::string sfxRate; // --sfx or --rate
    bool track = false;
};

// Sorts the arguments in any order. A null rateOption means the subcommand takes no rate. The rate
// is kept as text here and its value is checked later by ParseRate; a repeated option keeps the
// last value.
bool ParseArguments(std::span<const std::string> args, const char* rateOption, bool allowTrack,
                    Arguments* parsed, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The word after the option is taken as its value even if it starts with a dash. An option
        // that comes last has no value, fails this test and falls through to the "incomplete
        // option" error below.
        if ((a == "-o" || (rateOption != nullptr && a == rateOption)) && i + 1 < args.size()) {
            (a == "-o" ? parsed->output : parsed->sfxRate) = args[++i];
        } else if (allowTrack && a == "--track") {
            parsed->track = true;
        } else if (!a.empty() && a[0] == '-') {
            *error = "unknown or incomplete option \"" + a + "\"";
            return false;
        } else if (parsed->input.empty()) {
            parsed->input = a;
        } else {
            *error = "more than one input file";
            return false;
        }
    }
    if (parsed->input.empty() || parsed->output.empty()) {
        *error = "an input file and -o OUT are needed";
        return false;
    }
    return true;
}

int ToWav(std::span<const std::string> args) {
    Arguments a;
    std::string error;
    if (!ParseArguments(args, "--sfx", true, &a, &error)) {
        return UsageError("audio towav: " + error);
    }
    // The two sides are equal when both options are given or neither is, so this one test demands
    // exactly one of them.
    if (a.track == !a.sfxRate.empty()) {
        return UsageError("audio towav: give either --sfx RATE or --track");
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(a.input, bytes, error)) {
        return Fail(error);
    }
    std::vector<uint8_t> wav;
    if (a.track) {
        TrackHeader header;
        std::vector<int16_t> samples;
        if (!DecodeTrackFile(bytes, &header, &samples, &error)) {
            return Fail("music: " + a.input + ": " + error);
        }
        // The WAV needs whole frames, so a left sample without its right partner gets a silent
        // one: 5 samples become 6, which is 3 frames.
        if (header.channels == 2 && (samples.size() & 1) != 0) {
            samples.push_back(0); // a stereo track may end on a left sample
        }
        wav = MakeWav16(samples, header.channels, header.rate);
    } else {
        int rate = 0;
        if (!ParseRate(a.sfxRate, &rate)) {
            return UsageError("audio towav: --sfx takes a rate of 1 to 192000 Hz");
        }
        // The effect file's bytes are used directly as samples, with no header to read a rate
        // from, which is why the user has to supply it.
        wav = MakeWav8(bytes, 1, rate);
    }
    return WriteFileBytes(a.output, wav, error) ? 0 : Fail(error);
}

// Puts the path in front of parse errors, so callers can pass the error to Fail as it is.
bool ReadWav(const std::string& path, WavAudio* audio, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, *error)) {
        return false;
    }
    if (!ParseWav(bytes, audio, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

int ToSfx(std::span<const std::string> args) {
    Arguments a;
    std::string error;
    if (!ParseArguments(args, "--rate", false, &a, &error)) {
        return UsageError("audio sfx: " + error);
    }
    WavAudio audio;
    if (!ReadWav(a.input, &audio, &error)) {
        return Fail(error);
    }
    // Without --rate the WAV file's own rate is kept. Since ParseRate already enforces the upper
    // limit, the test after it can only fail for a rate that came from the file.
    int rate = audio.rate;
    if (!a.sfxRate.empty() && !ParseRate(a.sfxRate, &rate)) {
        return UsageError("audio sfx: --rate takes a rate of 1 to 192000 Hz");
    }
    if (rate > kSfxMaxRate) {
        return Fail(a.input + ": " + std::to_string(rate) +
                    " Hz is above what the game plays; choose --rate");
    }
    // One byte a sample: the length is known before anything is resampled.
    const size_t frames = audio.frames.size() / static_cast<size_t>(audio.channels);
    // Checking the predicted length first means an input that is too long is refused before memory
    // is spent on the resampled copy.
    const uint64_t length = ResampledLength(frames, audio.rate, rate);
    if (length > static_cast<uint64_t>(kSfxMaxBytes)) {
        return Fail(a.input + ": " + std::to_string(length) + " samples at " + std::to_string(rate) +
                    " Hz, more than the " + std::to_string(kSfxMaxBytes) +
                    " samples a sound effect may hold");
    }
    // Mixing comes before resampling, so only one channel has to be resampled.
    const std::vector<float> mono = Resample(MixToMono(audio.frames, audio.channels), audio.rate, rate);
    if (mono.empty()) {
        return Fail(a.input + ": no samples");
    }
    if (!WriteFileBytes(a.output, QuantiseTo8Bit(mono), error)) {
        return Fail(error);
    }
    std::printf("%s: %zu samples at %d Hz\n", a.output.c_str(), mono.size(), rate);
    return 0;
}

int ToTrack(std::span<const std::string> args) {
    Arguments a;
    std::string error;
    if (!ParseArguments(args, nullptr, false, &a, &error)) {
        return UsageError("audio track: " + error);
    }
    WavAudio audio;
    if (!ReadWav(a.input, &audio, &error)) {
        return Fail(error);
    }
    if (audio.channels > 2) {
        return Fail(a.input + ": " + std::to_string(audio.channels) + " channels; a track is mono or stereo");
    }
    if (audio.rate > kTrackMaxRate) {
        return Fail(a.input + ": " + std::to_string(audio.rate) + " Hz is above what the game plays");
    }
    // The limit counts single samples over both channels, not frames, so a stereo file reaches it
    // at half the frames of a mono one.
    if (audio.frames.size() > 0x7FFFFFFF) {
        return Fail(a.input + ": too long for a track");
    }
    std::vector<int16_t> samples(audio.frames.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Full scale is 32768, so 0.5 becomes 16384 and -1.0 becomes -32768. A sample of 1.0 would
        // give 32768, one more than int16_t holds, and the clamp to 32767 before the cast keeps it
        // from turning into a loud negative value.
        samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(audio.frames[i] * 32768.0f, -32768.0f, 32767.0f)));
    }
    return WriteFileBytes(a.output, EncodeTrackFile(samples, audio.channels, audio.rate), error)
               ? 0
               : Fail(error);
}

} // namespace

int RunAudio(std::span<const std::string> args) {
    if (args.empty()) {
        return UsageError("audio needs a subcommand: towav, sfx or track");
    }
    const std::string& sub = args[0];
    const std::span<const std::string> rest = args.subspan(1);
    if (sub == "towav") {
        return ToWav(rest);
    }
    if (sub == "sfx") {
        return ToSfx(rest);
    }
    if (sub == "track") {
        return ToTrack(rest);
    }
    return UsageError("audio: unknown subcommand \"" + sub + "\"");
}
