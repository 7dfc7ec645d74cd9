#include "graphics/act_descriptor.h"

#include <cstdio>

namespace {

class TextCursor {
public:
    explicit TextCursor(std::span<const uint8_t> text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    int Peek() const { return AtEnd() ? -1 : text_[pos_]; }
    int Next() { return AtEnd() ? -1 : text_[pos_++]; }

    static bool IsSpace(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    void SkipSpace() {
        while (IsSpace(Peek())) {
            ++pos_;
        }
    }

    void SkipBlanks() {
        while (Peek() == ' ' || Peek() == '\t') {
            ++pos_;
        }
    }

    // A run of non-space characters after any white space; empty at the end of the text.
    std::string Word() {
        SkipSpace();
        std::string word;
        while (!AtEnd() && !IsSpace(Peek())) {
            word.push_back(static_cast<char>(Next()));
        }
        return word;
    }

    // An optionally signed decimal number at the cursor (after white space when skipSpace is set). Values
    // beyond the int32 range are clamped.
    bool Number(int32_t& value, bool skipSpace) {
        if (skipSpace) {
            SkipSpace();
        }
        const size_t start = pos_;
        bool negative = false;
        if (Peek() == '-' || Peek() == '+') {
            negative = Next() == '-';
        }
        int64_t magnitude = 0;
        bool digits = false;
        while (Peek() >= '0' && Peek() <= '9') {
            digits = true;
            magnitude = magnitude * 10 + (Next() - '0');
            if (magnitude > 0x80000000LL) {
                magnitude = 0x80000000LL;
            }
        }
        if (!digits) {
            pos_ = start;
            return false;
        }
        const int64_t signedValue = negative ? -magnitude : magnitude;
        value = static_cast<int32_t>(signedValue > INT32_MAX ? INT32_MAX : signedValue);
        return true;
    }

    // True when the cursor is at a line end (a line feed, a carriage return and line feed, or the end of
    // the text); the line end is consumed.
    bool LineEnd() {
        if (AtEnd()) {
            return true;
        }
        if (Peek() == '\n') {
            ++pos_;
            return true;
        }
        if (Peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            pos_ += 2;
            return true;
        }
        return false;
    }

    void SkipLine() {
        while (!AtEnd() && Next() != '\n') {
        }
    }

private:
    std::span<const uint8_t> text_;
    size_t pos_ = 0;
};

} // namespace

bool ParseActDescriptor(std::span<const uint8_t> text, const char* name, ActDescriptor& descriptor) {
    descriptor = ActDescriptor{};
    TextCursor cursor(text);
    descriptor.spriteFile = cursor.Word();
    if (descriptor.spriteFile.empty() || !cursor.Number(descriptor.xAdjust, true) ||
        !cursor.Number(descriptor.yAdjust, true) || !cursor.Number(descriptor.imagesPerDirection, true)) {
        std::fprintf(stderr,
                     "act: %s: the first line must be: sprite-file x-adjust y-adjust images-per-direction\n",
                     name);
        return false;
    }
    cursor.SkipLine();
    for (;;) {
        std::string word = cursor.Word();
        if (word.empty()) {
            std::fprintf(stderr, "act: %s: no \"end\" line\n", name);
            break;
        }
        if (word == "end") {
            break;
        }
        ActAction action{std::move(word), {}};
        // Each image number follows one separator; the line ends right after the last one.
        while (!cursor.LineEnd()) {
            cursor.Next();
            cursor.SkipBlanks();
            if (cursor.LineEnd()) {
                break;
            }
            int32_t image = 0;
            if (!cursor.Number(image, false)) {
                std::fprintf(stderr, "act: %s: action \"%s\": unexpected text instead of an image number\n",
                             name, action.name.c_str());
                cursor.SkipLine();
                break;
            }
            action.frames.push_back(image);
        }
        descriptor.actions.push_back(std::move(action));
    }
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
