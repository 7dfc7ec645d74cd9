/*
 * Holds the shared error number and returns it as unsigned.
 */
#include "winshim/last_error.h"

int32_t g_lastError = 0;

DWORD GetLastError() {
    return static_cast<DWORD>(g_lastError);
}
