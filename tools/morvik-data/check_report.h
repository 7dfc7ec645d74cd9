// The report of the content tool's checks (script, scene and item check): one "FILE:LINE: message" per
// problem, in the order found, printed on standard output with exit status 1 when there is any.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CheckReport {
public:
    explicit CheckReport(std::string fileName) : fileName(std::move(fileName)) {}

    void Report(int line, const std::string& message);
    // The 1-based line of a byte offset of the checked file's bytes (offsets past the end: the last line).
    static int LineOfOffset(std::span<const uint8_t> bytes, int32_t offset);

    std::vector<std::string> TakeMessages() { return std::move(messages); }

private:
    std::string fileName;
    std::vector<std::string> messages;
};

// Prints each message on its own line; the exit status of a check: 0 when there is none, 1 otherwise.
int PrintCheckMessages(const std::vector<std::string>& messages);

// The frame of "morvik-data WHAT check ...": a command whose one subcommand is check, which runs with the
// arguments after it.
int RunCheckSubcommand(const std::string& what, std::span<const std::string> args,
                       int (*check)(std::span<const std::string> args));
