// ScriptReader: the words of one script section, read from the script file's bytes the way the
// text-record reader reads words (white space separated, 255 characters kept), with the line of every
// word for diagnostics. Used by the dialogue window and by the content tool's script check.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "dialogue/script_commands.h"

class ScriptReader {
public:
    ScriptReader(std::span<const uint8_t> bytes, int32_t offset, int32_t line);

    // The next word, empty at the end of the bytes; line() is then the word's line. A word beginning with
    // '#' is the next section: it is given back, so every later call returns it again.
    const char* NextWord();
    // Gives the word just read back to the reader.
    void PutBack();
    // Skips the rest of the line, up to and including its line feed (after a ';' comment word).
    void SkipLine();
    // A spoken text: skips to the first double quote and collects up to the next one, keeping at most
    // limit characters (the rest up to the closing quote is skipped); the end of the bytes also ends it.
    // A '#' met before the opening quote is left unread and gives an empty text, so a command short of its
    // text never runs into the next section. Sets terminated when the closing quote was found, opened when
    // the opening one was.
    std::string ReadText(int limit, bool* opened, bool* terminated);
    // Skips bytes up to and including the next double quote (the rest of a text in a skipped section).
    void SkipPastQuote();

    bool AtEnd() const { return position >= static_cast<int32_t>(bytes.size()); }
    int32_t Line() const { return wordLine; }
    int32_t Offset() const { return position; }

private:
    int Peek() const { return AtEnd() ? -1 : bytes[position]; }
    void Advance();

    std::span<const uint8_t> bytes;
    int32_t position;
    int32_t line;
    int32_t wordStart = 0;
    int32_t wordStartLine = 1;
    int32_t wordLine = 1;
    char word[kScriptWordSize] = {};
};

// Converts an argument word: a decimal with an optional leading '-', or hexadecimal digits. False when the
// word is not one (the value is then 0, as the game reads it).
bool ParseScriptDecimal(const char* word, int32_t* value);
bool ParseScriptHex(const char* word, int32_t* value);
