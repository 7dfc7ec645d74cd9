/*
 * Checks how the type bits of a Win32 message box choose its buttons and its kind. Each table row
 * is passed to MessageBoxButtonsFor, which fills an array and returns the count, and then to
 * MessageBoxKindFor. The two results depend on separate bits, so the rows combine them, and rows
 * with several bits set fix which one wins.
 */
#include "winshim/window_shim_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text is a std::string so that comparing it with the button's C string compares characters,
// not addresses.
struct ExpectedButton {
    int flags;
    int id;
    std::string text;
};

struct BoxCase {
    const char* name;
    UINT type;
    std::vector<ExpectedButton> buttons;
    PlatMessageKind kind;
};

class MessageBoxTypeTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTypeTest, ChoosesButtonsAndKind) {
    const BoxCase& c = GetParam();
    // Two slots are the most any row fills. The -1 values make a slot that was counted but not
    // written fail the comparison.
    PlatButton buttons[2] = {{-1, -1, nullptr}, {-1, -1, nullptr}};
    const int count = MessageBoxButtonsFor(c.type, buttons);
    // Must stop the test on a mismatch, since the loop indexes both arrays by count.
    ASSERT_EQ(count, int(c.buttons.size()));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(buttons[i].flags, c.buttons[size_t(i)].flags) << i;
        EXPECT_EQ(buttons[i].id, c.buttons[size_t(i)].id) << i;
        EXPECT_EQ(buttons[i].text, c.buttons[size_t(i)].text) << i;
    }
    EXPECT_EQ(MessageBoxKindFor(c.type), c.kind);
}

const std::vector<ExpectedButton> kOk = {{1, IDOK, "OK"}};
const std::vector<ExpectedButton> kOkCancel = {{1, IDOK, "OK"}, {2, IDCANCEL, "Cancel"}};
const std::vector<ExpectedButton> kYesNo = {{1, IDYES, "Yes"}, {2, IDNO, "No"}};

// In the last row 0x51 is 0x40 + 0x10 + 0x01: bit 0 gives OK and Cancel, and the error bit beats
// the information bit.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxTypeTest,
    ::testing::Values(BoxCase{"Plain", 0x0, kOk, PlatMessagePlain},
                      BoxCase{"OkCancel", 0x1, kOkCancel, PlatMessagePlain},
                      BoxCase{"YesNo", 0x4, kYesNo, PlatMessagePlain},
                      // Bit 0 wins over bit 2 (0x5 is not Yes/No in this layer).
                      BoxCase{"OkCancelBeforeYesNo", 0x5, kOkCancel, PlatMessagePlain},
                      // Other button types (abort/retry/ignore 0x2) fall back to OK.
                      BoxCase{"UnknownButtonsGiveOk", 0x2, kOk, PlatMessagePlain},
                      BoxCase{"Error", 0x10, kOk, PlatMessageError},
                      BoxCase{"QuestionIsWarning", 0x20, kOk, PlatMessageWarning},
                      BoxCase{"YesNoQuestion", 0x24, kYesNo, PlatMessageWarning},
                      // The warning icon 0x30 includes the error bit, and the error bit is tested first.
                      BoxCase{"WarningIconShowsAsError", 0x30, kOk, PlatMessageError},
                      BoxCase{"Information", 0x40, kOk, PlatMessageInfo},
                      BoxCase{"ErrorWinsOverInformation", 0x51, kOkCancel, PlatMessageError}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
