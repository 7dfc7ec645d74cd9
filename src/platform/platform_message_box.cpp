// Modal message boxes. A box that cannot be shown (no display, no dialog service) is written to standard
// error instead, so that a data error is never lost silently.
#include "platform/headless_runner.h"
#include "platform/platform_state.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A box that is not shown goes to standard error as `prefix` and "caption: text" on one line: line breaks
// in the text become spaces.
void WriteBoxLine(const std::string& prefix, const char* title, const char* message) {
    std::string text = message != nullptr ? message : "";
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "%s%s: %s\n", prefix.c_str(), title != nullptr ? title : "", text.c_str());
    std::fflush(stderr);
}

SDL_MessageBoxFlags FlagsFor(PlatMessageKind kind) {
    switch (kind) {
    case PlatMessageError:
        return SDL_MESSAGEBOX_ERROR;
    case PlatMessageWarning:
        return SDL_MESSAGEBOX_WARNING;
    case PlatMessageInfo:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

} // namespace

int plat_message_box(PlatWindow* window, PlatMessageKind kind, const char* title, const char* message,
                     const PlatButton* buttons, int count) {
    plat_init();
    if (int chosen = 0; RunnerMessageBox(buttons, count, &chosen)) {
        WriteBoxLine("", title, message);
        return chosen;
    }
    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (int i = 0; buttons != nullptr && i < count; ++i) {
        sdlButtons.push_back({SDL_MessageBoxButtonFlags(buttons[i].flags & 3), buttons[i].id,
                              buttons[i].text != nullptr ? buttons[i].text : ""});
    }
    SDL_MessageBoxData data{};
    data.flags = FlagsFor(kind);
    data.window = ToSdlWindow(window);
    data.title = title != nullptr ? title : "";
    data.message = message != nullptr ? message : "";
    data.numbuttons = int(sdlButtons.size());
    data.buttons = sdlButtons.data();
    int chosen = 0;
    if (!SDL_ShowMessageBox(&data, &chosen)) {
        WriteBoxLine(std::string("platform: message box not shown (") + SDL_GetError() + "): ", title,
                     message);
        return 0;
    }
    return chosen;
}
