#include "graphics/act_descriptor.h"

#include "files/printable_text.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"

#include <cstdio>

namespace {

constexpr int kEndOfStream = -1;

// One character more than a word may hold, so that a longer word can be told apart from one that fits.
constexpr char kWordFormat[] = "%256s";
static_assert(kMaxActWordLength == 255, "kWordFormat stores kMaxActWordLength + 1 characters");

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Reads one word; false when it is longer than kMaxActWordLength, in which case it is kept cut to that.
// The word is empty only at the end of the stream (or when it starts with a zero byte).
bool ReadWord(UnpackedFileBase* stream, std::string& word) {
    char buffer[kMaxActWordLength + 2];
    ReadInterpolatableString(stream, kWordFormat, buffer);
    word = buffer;
    if (word.size() > kMaxActWordLength) {
        word.resize(kMaxActWordLength);
        return false;
    }
    return true;
}

// The next two bytes (-1 past the end), left unread.
struct Ahead {
    int first;
    int second;
};

Ahead PeekTwo(UnpackedFileBase* stream) {
    const int first = stream->readByte();
    const int second = first == kEndOfStream ? kEndOfStream : stream->readByte();
    stream->setFilePointer(-((first != kEndOfStream) + (second != kEndOfStream)), 1);
    return {first, second};
}

// The record reader turns any token into a number (0 when it holds no digit); the descriptor accepts
// only a digit or a '-' and a digit, so a typo is reported instead of read as image 0.
bool NumberStarts(Ahead ahead) {
    return IsDigit(ahead.first) || (ahead.first == '-' && IsDigit(ahead.second));
}

// Skips spaces and tabs, and line ends too when acrossLines is set, leaving the stream at the next byte.
void SkipBlanks(UnpackedFileBase* stream, bool acrossLines) {
    int c = stream->readByte();
    while (c == ' ' || c == '\t' || (acrossLines && (c == '\n' || c == '\r'))) {
        c = stream->readByte();
    }
    if (c != kEndOfStream) {
        stream->setFilePointer(-1, 1);
    }
}

void SkipLine(UnpackedFileBase* stream) {
    for (int c = stream->readByte(); c != '\n' && c != kEndOfStream; c = stream->readByte()) {
    }
}

// One value of the first record, which may be spread over lines like any record.
bool ReadNumber(UnpackedFileBase* stream, int32_t& value) {
    SkipBlanks(stream, true);
    if (!NumberStarts(PeekTwo(stream))) {
        return false;
    }
    ReadInterpolatableString(stream, "%d", &value);
    return true;
}

// The image numbers after an action's name: while the next byte (the separator the last value left
// behind) is not a line feed, one number. A carriage return ending a value is not given back by the
// reader, so the byte after it, the line feed, ends the list. Blanks after a separator end the list too
// when only the line end follows them. Returns false when the line holds text that is not a number; the
// rest of the line is skipped. frames is null while counting.
bool ReadFrames(UnpackedFileBase* stream, std::vector<int32_t>* frames) {
    for (;;) {
        const int separator = stream->readByte();
        if (separator == '\n' || separator == kEndOfStream) {
            return true;
        }
        SkipBlanks(stream, false);
        const Ahead ahead = PeekTwo(stream);
        if (ahead.first == '\n' || ahead.first == kEndOfStream) {
            stream->readByte();
            return true;
        }
        if (ahead.first == '\r' && ahead.second == '\n') {
            stream->setFilePointer(2, 1);
            return true;
        }
        if (!NumberStarts(ahead)) {
            SkipLine(stream);
            return false;
        }
        int32_t image = 0;
        ReadInterpolatableString(stream, "%d", &image);
        if (frames != nullptr) {
            frames->push_back(image);
        }
    }
}

// One pass over the action lines up to the "end" line or the end of the stream; returns the number of
// actions. actions is null for the counting pass, which reports nothing: the storing pass reads the same
// bytes and reports each fault once.
int ReadActionLines(UnpackedFileBase* stream, const char* name, std::vector<ActAction>* actions) {
    int count = 0;
    for (;;) {
        ActAction action;
        const bool nameFits = ReadWord(stream, action.name);
        if (action.name.empty()) {
            if (actions != nullptr) {
                std::fprintf(stderr, "act: %s: no \"end\" line\n", PrintableText(name).c_str());
            }
            return count;
        }
        if (action.name == "end") {
            return count;
        }
        const bool framesRead = ReadFrames(stream, actions != nullptr ? &action.frames : nullptr);
        ++count;
        if (actions == nullptr) {
            continue;
        }
        if (!nameFits) {
            std::fprintf(
                stderr, "act: %s: an action name is longer than %zu characters; it is cut to \"%s\"\n",
                PrintableText(name).c_str(), kMaxActWordLength, PrintableText(action.name.c_str()).c_str());
        }
        if (!framesRead) {
            std::fprintf(stderr, "act: %s: action \"%s\": unexpected text instead of an image number\n",
                         PrintableText(name).c_str(), PrintableText(action.name.c_str()).c_str());
        }
        actions->push_back(std::move(action));
    }
}

} // namespace

bool ReadActDescriptor(UnpackedFileBase* stream, const char* name, ActDescriptor& descriptor) {
    descriptor = ActDescriptor{};
    if (!ReadWord(stream, descriptor.spriteFile)) {
        std::fprintf(stderr, "act: %s: the sprite data file name is longer than %zu characters\n",
                     PrintableText(name).c_str(), kMaxActWordLength);
        descriptor = ActDescriptor{};
        return false;
    }
    if (descriptor.spriteFile.empty() || !ReadNumber(stream, descriptor.xAdjust) ||
        !ReadNumber(stream, descriptor.yAdjust) || !ReadNumber(stream, descriptor.imagesPerDirection)) {
        std::fprintf(stderr,
                     "act: %s: the first line must be: sprite-file x-adjust y-adjust images-per-direction\n",
                     PrintableText(name).c_str());
        descriptor = ActDescriptor{};
        return false;
    }
    const int listStart = stream->getFilePointer();
    const int actionCount = ReadActionLines(stream, name, nullptr);
    stream->setFilePointer(listStart, 0);
    descriptor.actions.reserve(static_cast<size_t>(actionCount));
    ReadActionLines(stream, name, &descriptor.actions);
    return true;
}

std::string FormatActDescriptor(const ActDescriptor& descriptor) {
    std::string text = descriptor.spriteFile + " " + std::to_string(descriptor.xAdjust) + " " +
                       std::to_string(descriptor.yAdjust) + " " +
                       std::to_string(descriptor.imagesPerDirection) + "\n";
    for (const ActAction& action : descriptor.actions) {
        text += action.name;
        for (int32_t frame : action.frames) {
            text += " " + std::to_string(frame);
        }
        text += "\n";
    }
    text += "end\n";
    return text;
}
