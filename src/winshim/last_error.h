// The Win32 last-error number, set by the window and kernel services of this layer as each function says.
#pragma once

#include "winshim/win32_types.h"

#include <cstdint>

extern int32_t g_lastError;

DWORD GetLastError();
