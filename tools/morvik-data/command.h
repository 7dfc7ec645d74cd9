// The content tool's subcommands. Each lives in a file of its own and is listed once in kCommands
// (main.cpp). A command receives the arguments after its name and returns the exit status: 0 success,
// 1 an error (reported with Fail), 2 a usage error (reported with UsageError).
#pragma once

#include <span>
#include <string>
#include <string_view>

struct Command {
    const char* name;
    const char* summary; // one line for "morvik-data help"
    const char* help;    // the whole text of "morvik-data help NAME"
    int (*run)(std::span<const std::string> args);
};

// Writes "morvik-data: MESSAGE" to standard error and returns 1.
int Fail(std::string_view message);

// Writes "morvik-data: MESSAGE" and a hint to standard error and returns 2.
int UsageError(std::string_view message);
