/*
 * Reads whole files and writes output so that a regular target file is replaced only when
 * everything has been written. OutputFile::Open picks standard output, a device or pipe written
 * directly, or a temporary file beside the target; Write gathers bytes in a buffer, and Commit
 * flushes, closes and renames. The first error is kept in failure_, which stops further writing,
 * so callers may leave Write's result alone and rely on Commit. An output that is not committed is
 * abandoned by the destructor, which removes the temporary file.
 */
#include "tool_files.h"

#include "files/unpacked_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kOutputBufferSize = 64 * 1024;

std::string Reason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// The mode a new file gets from the process's umask, which can only be read by setting it.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code code;
    // On Unix, opening a directory for reading can succeed and only the reads fail, so it is
    // turned away first with a clear message.
    if (std::filesystem::is_directory(path, code)) {
        error = path + ": is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return true;
}

OutputFile::~OutputFile() {
    Abandon();
}

// Can be called at any time and more than once, as it resets the descriptor and the temporary
// name. Standard output is let go without being closed.
void OutputFile::Abandon() {
    if (fd_ >= 0 && closeFd_) {
        close(fd_);
    }
    fd_ = -1;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

// Drops any output still in progress first. Afterwards temporary_ is set only for a regular or new
// file; its being empty tells Commit that there is nothing to rename.
bool OutputFile::Open(const std::string& path, std::string& error) {
    Abandon();
    path_ = path == "-" ? "standard output" : path;
    failure_ = 0;
    buffer_.clear();
    if (path == "-") {
        fd_ = STDOUT_FILENO;
        closeFd_ = false;
        return true;
    }
    std::string target = path;
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // A link stays a link: the file it points to is the one replaced.
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) {
            target = resolved;
        }
    }
    mode_t mode = NewFileMode();
    if (stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            error = Reason(path, EISDIR);
            return false;
        }
        // Something like /dev/null or a named pipe must be written to itself; renaming a file over
        // it would replace the device.
        if (!S_ISREG(status.st_mode)) {
            fd_ = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) {
                error = Reason(path, errno);
                return false;
            }
            closeFd_ = true;
            return true;
        }
        // An existing file's permission bits carry over to its replacement.
        mode = status.st_mode & 07777;
    }
    // Made beside the target, because rename cannot move a file to another file system. mkstemp
    // writes the final name into the string.
    std::string pattern = target + ".XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) {
        error = Reason(path, errno);
        return false;
    }
    closeFd_ = true;
    temporary_ = pattern;
    target_ = target;
    // mkstemp creates the file readable by its owner alone, so the intended mode is set
    // afterwards.
    fchmod(fd_, mode);
    return true;
}

// One write may take only part of the buffer, so the loop continues from done; an interrupted call
// is simply repeated. The buffer is emptied even after a failure, when its content can no longer
// be of use.
bool OutputFile::Flush() {
    size_t done = 0;
    while (failure_ == 0 && done < buffer_.size()) {
        const ssize_t wrote = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0 && errno != EINTR) {
            failure_ = errno;
        } else if (wrote > 0) {
            done += static_cast<size_t>(wrote);
        }
    }
    buffer_.clear();
    return failure_ == 0;
}

bool OutputFile::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0 || failure_ != 0) {
        return false;
    }
    // With 60000 bytes waiting and 10000 arriving, the 65536 would be exceeded, so the waiting
    // ones go out first. This also leaves the buffer empty whenever a block of full size arrives,
    // which the assign below depends on.
    if (buffer_.size() + bytes.size() > kOutputBufferSize && !Flush()) {
        return false;
    }
    if (bytes.size() >= kOutputBufferSize) {
        buffer_.assign(bytes.begin(), bytes.end());
        return Flush();
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
}

bool OutputFile::Failed(std::string& error) const {
    if (failure_ == 0) {
        return false;
    }
    error = Reason(path_, failure_);
    return true;
}

// An error from close counts as a failed write and prevents the rename, so the old file stays in
// place.
bool OutputFile::Commit(std::string& error) {
    if (fd_ < 0) {
        error = path_ + ": not open";
        return false;
    }
    Flush();
    if (closeFd_ && close(fd_) != 0 && failure_ == 0) {
        failure_ = errno;
    }
    // Set before Abandon can run, which would otherwise close the descriptor a second time.
    fd_ = -1;
    if (failure_ == 0 && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failure_ = errno;
    }
    if (failure_ != 0) {
        error = Reason(path_, failure_);
        Abandon();
        return false;
    }
    // The temporary name no longer exists after the rename; forgetting it keeps the destructor
    // from trying to remove it.
    temporary_.clear();
    return true;
}

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    OutputFile out;
    if (!out.Open(path, error)) {
        return false;
    }
    out.Write(bytes);
    return out.Commit(error);
}

bool WriteStreamContent(UnpackedFileBase& stream, const std::string& path, std::string& error) {
    OutputFile out;
    if (!out.Open(path, error)) {
        return false;
    }
    // As large as the output buffer, so a full chunk is written out at once while shorter ones are
    // gathered.
    std::vector<uint8_t> chunk(kOutputBufferSize);
    for (;;) {
        const int got = stream.readFile(chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) {
            break;
        }
        if (!out.Write(std::span<const uint8_t>(chunk.data(), static_cast<size_t>(got)))) {
            break; // Commit reports the failed write
        }
    }
    return out.Commit(error);
}
