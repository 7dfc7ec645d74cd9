// MessageBoxA on the platform's message box: the buttons and kind follow the Win32 type bits.
#include "winshim/window_shim_state.h"

namespace {

constexpr int kAnswersReturn = 1;
constexpr int kAnswersEscape = 2;

} // namespace

int MessageBoxButtonsFor(UINT type, PlatButton buttons[2]) {
    if (type & MB_OKCANCEL) {
        buttons[0] = {kAnswersReturn, IDOK, "OK"};
        buttons[1] = {kAnswersEscape, IDCANCEL, "Cancel"};
        return 2;
    }
    if (type & MB_YESNO) {
        buttons[0] = {kAnswersReturn, IDYES, "Yes"};
        buttons[1] = {kAnswersEscape, IDNO, "No"};
        return 2;
    }
    buttons[0] = {kAnswersReturn, IDOK, "OK"};
    return 1;
}

// The error bit (0x10) is tested first, so Win32's warning icon (0x30, both bits) shows as an error, and
// only the question icon (0x20) reaches the warning kind.
PlatMessageKind MessageBoxKindFor(UINT type) {
    if (type & MB_ICONERROR) {
        return PlatMessageError;
    }
    if (type & MB_ICONWARNING) {
        return PlatMessageWarning;
    }
    if (type & MB_ICONINFORMATION) {
        return PlatMessageInfo;
    }
    return PlatMessagePlain;
}

int MessageBoxA(HWND window, const char* text, const char* caption, UINT type) {
    WinShimInit();
    PlatButton buttons[2];
    const int count = MessageBoxButtonsFor(type, buttons);
    return plat_message_box(WinShimWindow(window), MessageBoxKindFor(type), caption, text, buttons, count);
}
