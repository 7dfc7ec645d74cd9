/*
 * Prints errors with an explicit length, since a string_view need not end in a null byte.
 */
#include "command.h"

#include <cstdio>

int Fail(std::string_view message) {
    std::fprintf(stderr, "morvik-data: %.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
}

int UsageError(std::string_view message) {
    std::fprintf(stderr, "morvik-data: %.*s\n(see \"morvik-data help\")\n", static_cast<int>(message.size()),
                 message.data());
    return 2;
}
