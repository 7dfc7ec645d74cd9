// Text from data files in diagnostics: every byte a terminal could act on is shown as \xNN.
#include "files/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, ShowsEveryByteOutsidePrintableAsciiEscaped) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case kCases[] = {
        {"village.tmp", "village.tmp"},
        {"", ""},
        {"a b~", "a b~"},
        {"\x1b[2J", "\\x1b[2J"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {"back\\slash", "back\\x5cslash"}, // so an escape in the data cannot pass for one of ours
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x7f\x80\xff", "\\x7f\\x80\\xff"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(PrintableText(c.text), c.shown);
    }
}

} // namespace
