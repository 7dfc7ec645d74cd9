// Whole-file reading and the one way the content tool's commands write their outputs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the whole file at path; false with a message in error (naming the path) when it cannot.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// An output of a command. "-" is standard output; a path that exists and is not a regular file (a FIFO, a
// device) is written directly, never replaced or removed; any other path is written to a temporary file
// beside it that replaces it only once complete, so a failed write leaves the target as it was. Failures
// are reported as the path and the system's reason ("out.png: No space left on device").
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // An output that was opened but not committed is abandoned: its temporary file is removed.
    ~OutputFile();

    bool Open(const std::string& path, std::string& error);
    // Appends bytes; false once a write has failed (nothing more is written, Commit says why).
    bool Write(std::span<const uint8_t> bytes);
    // Whether a write has failed, with the reason in error.
    bool Failed(std::string& error) const;
    // Writes what is buffered and puts the file in place; false with the reason in error.
    bool Commit(std::string& error);

private:
    bool Flush();
    void Abandon();

    std::string path_;      // as the messages name it
    std::string target_;    // the file the temporary one replaces (a link's target)
    std::string temporary_; // empty when the target is written directly
    int fd_ = -1;
    bool closeFd_ = false; // standard output stays open
    int failure_ = 0;      // errno of the first failed write
    std::vector<uint8_t> buffer_;
};

// Writes bytes to path through an OutputFile; false with a message in error.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

class UnpackedFileBase;

// Writes what the stream yields from where it stands to its end through an OutputFile, in chunks of a fixed
// size: memory does not depend on the size an archive's directory claims. False with a message in error.
bool WriteStreamContent(UnpackedFileBase& stream, const std::string& path, std::string& error);
