// Text from data files as a diagnostic shows it: names and words read from an archive or a text file may
// hold any bytes, and control bytes must not reach the terminal.
#pragma once

#include <string>
#include <string_view>

// The text with every byte outside printable ASCII, and the backslash, written as \xNN ("\x1b[2J" for an
// escape sequence), so each line of a diagnostic stays one line and means what it says.
std::string PrintableText(std::string_view text);
