#include "files/text_records.h"

#include "files/unpacked_file.h"

#include <cstdarg>
#include <cstdint>

namespace {

constexpr int kNone = -2; // no look-ahead read yet
constexpr int kEndOfStream = -1;
constexpr int kMaxNumberLength = 23; // a decimal token holds at most this many characters, sign included

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

class RecordReader {
public:
    explicit RecordReader(UnpackedFileBase* stream) : stream(stream) {}

    void SkipBlanks() {
        if (c == kNone || c == kEndOfStream) {
            c = stream->readByte();
        }
        while (IsBlank(c)) {
            c = stream->readByte();
        }
    }

    // Digits, with a '-' only as the first character. Characters past the token's limit are read and
    // dropped; the value is taken modulo 2^32 like the game's 32-bit arithmetic.
    int32_t Decimal() {
        uint32_t value = 0;
        bool negative = false;
        for (int collected = 0; IsDigit(c) || (c == '-' && collected == 0); ++collected) {
            if (c == '-') {
                negative = true;
            } else if (collected < kMaxNumberLength) {
                value = value * 10 + static_cast<uint32_t>(c - '0');
            }
            c = stream->readByte();
        }
        return static_cast<int32_t>(negative ? 0u - value : value);
    }

    // Hexadecimal digits; the first '-' anywhere makes the number negative, a second one ends it.
    int32_t Hexadecimal() {
        uint32_t value = 0;
        bool negative = false;
        for (;;) {
            if (c == '-' && !negative) {
                negative = true;
            } else if (HexDigit(c) >= 0) {
                value = value * 16 + static_cast<uint32_t>(HexDigit(c));
            } else {
                break;
            }
            c = stream->readByte();
        }
        return static_cast<int32_t>(negative ? 0u - value : value);
    }

    // A word up to white space or the end; at most limit characters are stored (negative: no limit).
    void Word(char* out, int limit) {
        int stored = 0;
        while (c != kEndOfStream && !IsBlank(c)) {
            if (limit < 0 || stored < limit) {
                out[stored++] = static_cast<char>(c);
            }
            c = stream->readByte();
        }
        out[stored] = '\0';
    }

    // The character that ended the last value is read again by whoever reads next, except the end of the
    // stream and a carriage return (so that the line feed after it comes next).
    void GiveBack() {
        if (c != kNone && c != kEndOfStream && c != '\r') {
            stream->setFilePointer(-1, 1);
        }
    }

private:
    UnpackedFileBase* stream;
    int c = kNone;
};

} // namespace

int HexDigit(int c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void ReadInterpolatableString(UnpackedFileBase* stream, const char* format, ...) {
    if (stream == nullptr || format == nullptr) {
        return;
    }
    RecordReader reader(stream);
    va_list args;
    va_start(args, format);
    for (const char* f = format; *f != 0; ++f) {
        if (*f != '%') {
            continue;
        }
        int width = -1;
        while (IsDigit(f[1])) {
            width = (width < 0 ? 0 : width) * 10 + (f[1] - '0');
            if (width > 1 << 20) {
                width = 1 << 20;
            }
            ++f;
        }
        if (f[1] == 0) {
            break;
        }
        char conversion = *++f;
        reader.SkipBlanks();
        switch (conversion) {
        case 'd':
        case 'D':
        case 'u':
        case 'U':
            *va_arg(args, int32_t*) = reader.Decimal();
            break;
        case 'x':
        case 'X':
            *va_arg(args, int32_t*) = reader.Hexadecimal();
            break;
        case 's':
        case 'S':
            reader.Word(va_arg(args, char*), width);
            break;
        default:
            break; // converts nothing and takes no argument
        }
    }
    va_end(args);
    reader.GiveBack();
}
