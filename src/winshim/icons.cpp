// LoadIconA: icons are only named, never loaded. A string name may point at an ".ico" file that the
// packager shipped as ".bmp", so both spellings are looked for.
#include "winshim/last_error.h"
#include "winshim/window_shim_state.h"

#include <string>
#include <unistd.h>

namespace {

constexpr DWORD kErrorFileNotFound = 2;

// Looked up without opening: a FIFO of that name would make an open wait for a writer.
bool FileExists(const std::string& name) {
    return access(name.c_str(), R_OK) == 0;
}

// The first ".ico" becomes ".bmp"; a name with neither gets ".bmp" appended.
std::string BitmapSpelling(const std::string& name) {
    std::string copy = name;
    const size_t ico = copy.find(".ico");
    if (ico != std::string::npos) {
        copy.replace(ico, 4, ".bmp");
    } else if (copy.find(".bmp") == std::string::npos) {
        copy += ".bmp";
    }
    return copy;
}

} // namespace

HICON LoadIconA(HINSTANCE /*instance*/, const char* name) {
    WinShimInit();
    std::string resource;
    if (IS_INTRESOURCE(name)) {
        resource = "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    } else {
        resource = BitmapSpelling(name);
        if (!FileExists(name) && !FileExists(resource)) {
            g_lastError = kErrorFileNotFound;
            return 0;
        }
    }
    const HICON handle = kFirstIcon + g_icons.size();
    g_icons[handle] = resource;
    g_lastError = 0;
    return handle;
}
