/*
 * Escapes byte by byte, so a multi-byte character becomes several escapes.
 */
#include "files/printable_text.h"

std::string PrintableText(std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that for bytes from 0x80 up the shifted index stays within 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xF];
        }
    }
    return shown;
}
