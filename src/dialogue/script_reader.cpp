/*
 * Walks a byte span from a section's start and hands out blank-separated words or quoted texts,
 * counting line feeds on the way. Every move forward goes through one step that keeps position and
 * line together, and callers test for the end before taking it. Words share a single buffer, so a
 * returned pointer is good only until the next word is read. The number parsers keep no state and
 * work on such words.
 */
#include "dialogue/script_reader.h"

#include "files/text_records.h"

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

ScriptReader::ScriptReader(std::span<const uint8_t> bytes, int32_t offset, int32_t line)
    : bytes(bytes), position(offset < 0 ? 0 : offset), line(line), wordLine(line) {
    // With position held between 0 and the size, AtEnd alone is enough to guard every access to
    // bytes.
    if (position > static_cast<int32_t>(bytes.size())) {
        position = static_cast<int32_t>(bytes.size());
    }
}

void ScriptReader::Advance() {
    if (bytes[position] == '\n') {
        ++line;
    }
    ++position;
}

const char* ScriptReader::NextWord() {
    while (!AtEnd() && IsBlank(Peek())) {
        Advance();
    }
    // Taken after the blanks, so PutBack returns to the word itself; only the latest word can be
    // given back.
    wordStart = position;
    wordStartLine = line;
    wordLine = line;
    int length = 0;
    while (!AtEnd() && !IsBlank(Peek())) {
        // Bytes beyond the buffer are still consumed, otherwise the tail of a long word would come
        // back as the next word.
        if (length < kScriptWordSize - 1) {
            word[length++] = static_cast<char>(bytes[position]);
        }
        Advance();
    }
    word[length] = '\0';
    if (word[0] == '#') {
        PutBack();
    }
    return word;
}

void ScriptReader::PutBack() {
    position = wordStart;
    line = wordStartLine;
}

void ScriptReader::SkipLine() {
    while (!AtEnd()) {
        const bool lineFeed = Peek() == '\n';
        Advance();
        if (lineFeed) {
            return;
        }
    }
}

std::string ScriptReader::ReadText(int limit, bool* opened, bool* terminated) {
    *opened = false;
    *terminated = false;
    std::string text;
    while (!AtEnd() && Peek() != '"') {
        if (Peek() == '#') {
            return text;
        }
        Advance();
    }
    wordLine = line;
    if (AtEnd()) {
        return text;
    }
    *opened = true;
    Advance();
    while (!AtEnd()) {
        const int c = Peek();
        Advance();
        if (c == '"') {
            *terminated = true;
            break;
        }
        // Past the limit reading continues to the closing quote, so the text's tail is not taken
        // for commands.
        if (static_cast<int>(text.size()) < limit) {
            text.push_back(static_cast<char>(c));
        }
    }
    return text;
}

void ScriptReader::SkipPastQuote() {
    while (!AtEnd()) {
        const bool quote = Peek() == '"';
        Advance();
        if (quote) {
            return;
        }
    }
}

// The whole word must be digits: "12a" and a lone "-" give false and 0. "4294967295" wraps to -1.
bool ParseScriptDecimal(const char* word, int32_t* value) {
    *value = 0;
    const char* p = word[0] == '-' ? word + 1 : word;
    if (*p == '\0') {
        return false;
    }
    uint32_t result = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        // Wraps like the game's 32-bit arithmetic.
        result = result * 10 + static_cast<uint32_t>(*p - '0');
    }
    *value = static_cast<int32_t>(word[0] == '-' ? 0u - result : result);
    return true;
}

// Takes no sign; "1F" gives 31 and "FFFFFFFF" gives -1.
bool ParseScriptHex(const char* word, int32_t* value) {
    *value = 0;
    if (*word == '\0') {
        return false;
    }
    uint32_t result = 0;
    for (const char* p = word; *p != '\0'; ++p) {
        const int digit = HexDigit(static_cast<unsigned char>(*p));
        if (digit < 0) {
            return false;
        }
        result = result * 16 + static_cast<uint32_t>(digit);
    }
    *value = static_cast<int32_t>(result);
    return true;
}
