// The content tool as a careless or hostile user meets it: outputs that cannot be written completely, outputs
// that are standard output, a FIFO or a device, sizes that data files claim, names from data files and files
// of the wrong kind. The real program runs in a scratch directory; a file-size limit makes every write of a
// regular file fail after N bytes ("File too large") without a full file system, and /dev/full is a device
// that refuses every write.
#include "files_fixtures.h"

#include "files/little_endian.h"
#include "files/pak_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressLimitsWork = false; // the sanitizers reserve more address space than any limit
#else
constexpr bool kAddressLimitsWork = true;
#endif

constexpr rlim_t kNoLimit = RLIM_INFINITY;
constexpr int kTimeoutSeconds = 30;

struct Limits {
    rlim_t fileBytes = kNoLimit;    // RLIMIT_FSIZE
    rlim_t addressBytes = kNoLimit; // RLIMIT_AS
};

struct ToolRun {
    int status = -1; // the exit status, or -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// Runs the tool in the working directory with args under limits, its output and error read through pipes
// (which no file-size limit touches).
ToolRun RunTool(const std::vector<std::string>& args, Limits limits = {}) {
    int outPipe[2];
    int errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        // An ignored SIGXFSZ lets a write past the limit fail with EFBIG instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileLimit{limits.fileBytes, limits.fileBytes};
        const rlimit addressLimit{limits.addressBytes, limits.addressBytes};
        setrlimit(RLIMIT_FSIZE, &fileLimit);
        setrlimit(RLIMIT_AS, &addressLimit);
        std::vector<char*> argv{const_cast<char*>(MORVIK_DATA_TOOL)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(MORVIK_DATA_TOOL, argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    ToolRun run;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 1000) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got <= 0) {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                } else {
                    texts[i]->append(buffer, static_cast<size_t>(got));
                }
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    if (open > 0) {
        kill(child, SIGKILL);
        ADD_FAILURE() << "the tool did not finish within " << kTimeoutSeconds << " s";
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An 8-bit BMP of width x height pixels, every pixel index (x + y) % 4 of a four-colour table.
std::vector<uint8_t> SmallBmp(int width, int height) {
    const int stride = (width + 3) / 4 * 4;
    const uint32_t pixelsAt = 14 + 40 + 4 * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    PutU32(out, pixelsAt + static_cast<uint32_t>(stride * height));
    PutU32(out, 0);
    PutU32(out, pixelsAt);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(stride * height));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 4);
    PutU32(out, 0);
    for (uint32_t colour : {0x000000u, 0xFF0000u, 0x00FF00u, 0x2040C0u}) {
        PutU32(out, colour);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < stride; ++x) {
            out.push_back(static_cast<uint8_t>(x < width ? (x + y) % 4 : 0));
        }
    }
    return out;
}

// A mono 8-bit WAV of count samples at rate Hz.
std::vector<uint8_t> SmallWav(int rate, int count) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutU32(out, 36 + static_cast<uint32_t>(count));
    for (char c : std::string("WAVEfmt ")) {
        out.push_back(static_cast<uint8_t>(c));
    }
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate));
    PutU16(out, 1);
    PutU16(out, 8);
    for (char c : std::string("data")) {
        out.push_back(static_cast<uint8_t>(c));
    }
    PutU32(out, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<uint8_t>(128 + (i % 2 == 0 ? 40 : -40)));
    }
    return out;
}

// 32 bytes: seven bytes of data and one stored record that claims 2 GiB of content.
std::vector<uint8_t> ClaimingArchive() {
    std::vector<uint8_t> out = Bytes("ABCDEFG");
    out.push_back(1); // name length
    out.push_back(kPakEntryStored);
    PutU32(out, 0);
    PutU32(out, 7);
    PutU32(out, 0x7FFFFFFF);
    out.push_back('a');
    out.push_back(0);
    PutU32(out, 7); // the directory's offset
    PutU32(out, 1);
    out.push_back(0);
    return out;
}

// A device that refuses every write. As root a faulty tool could delete or replace /dev/full itself, so
// root gets a device node of its own in the scratch directory; anyone else cannot harm /dev/full.
std::string FullDevice() {
    if (geteuid() != 0) {
        return "/dev/full";
    }
    EXPECT_EQ(mknod("full", S_IFCHR | 0666, makedev(1, 7)), 0);
    return "full";
}

std::string WithDevice(std::string text, const std::string& device) {
    for (size_t at; (at = text.find("@full")) != std::string::npos;) {
        text.replace(at, 5, device);
    }
    return text;
}

// What a target holds afterwards.
enum class After {
    Old,       // the bytes it held before ("old"), or still absent when it did not exist
    Png,       // a PNG file
    Bytes,     // the bytes given in the case
    CharDevice // still the device it was
};

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    Limits limits;
    const char* target; // "" for none
    bool targetExists;  // made with the content "old" before the run
    int status;
    std::string message; // the whole standard error
    After after;
    std::string bytes = ""; // for After::Bytes
    bool needsAddressLimit = false;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

const rlim_t kSmallAddressSpace = 512u << 20;

std::vector<OutputCase> OutputCases() {
    return {
        {"PngWriteThatFailsKeepsTheTarget",
         {"bmp", "topng", "pic.bmp", "-o", "keep.png"},
         {0, kNoLimit},
         "keep.png",
         true,
         1,
         "morvik-data: keep.png: File too large\n",
         After::Old},
        {"PngWriteThatFailsLeavesNoFile",
         {"bmp", "topng", "pic.bmp", "-o", "new.png"},
         {40, kNoLimit},
         "new.png",
         false,
         1,
         "morvik-data: new.png: File too large\n",
         After::Old},
        {"PngToAFullDeviceKeepsTheDevice",
         {"bmp", "topng", "pic.bmp", "-o", "@full"},
         {},
         "@full",
         false,
         1,
         "morvik-data: @full: No space left on device\n",
         After::CharDevice},
        {"PngReplacesTheTargetWhenComplete",
         {"bmp", "topng", "pic.bmp", "-o", "keep.png"},
         {},
         "keep.png",
         true,
         0,
         "",
         After::Png},
        {"ArchiveWriteThatFailsKeepsTheTarget",
         {"pak", "create", "keep.pak", "pic.bmp"},
         {20, kNoLimit},
         "keep.pak",
         true,
         1,
         "morvik-data: keep.pak: File too large\n",
         After::Old},
        {"ArchiveToAFullDevice",
         {"pak", "create", "@full", "pic.bmp"},
         {},
         "@full",
         false,
         1,
         "morvik-data: @full: No space left on device\n",
         After::CharDevice},
        {"ExtractReadsAClaimedSizeInChunksIntoANewFolder",
         {"pak", "extract", "claims.pak", "-C", "made/here"},
         {kNoLimit, kSmallAddressSpace},
         "made/here/a",
         false,
         0,
         "",
         After::Bytes,
         "ABCDEFG",
         true},
        {"SoundEffectOverTheLimitIsRefusedBeforeResampling",
         {"audio", "sfx", "slow.wav", "--rate", "192000", "-o", "fast.sfx"},
         {kNoLimit, kSmallAddressSpace},
         "fast.sfx",
         false,
         1,
         "morvik-data: slow.wav: 19200000 samples at 192000 Hz, more than the 16777216 samples a sound "
         "effect may "
         "hold\n",
         After::Old,
         "",
         true},
        {"ActBuildRefusesASpriteFileInAnotherFolder",
         {"act", "build", "escape.src", "-o", "out/escape.act"},
         {},
         "x.spr",
         false,
         1,
         "morvik-data: escape.src: the sprite file name \"../x.spr\" must be a bare file name (no folder), "
         "as "
         "it is written beside the descriptor\n",
         After::Old},
        {"ListRefusesAFileThatIsNoArchive",
         {"pak", "list", "scene.txt"},
         {},
         "",
         false,
         1,
         "morvik-data: scene.txt: not an archive (its trailer puts the directory at byte 1931501856 of 35)\n",
         After::Old},
        {"MovieInfoRefusesAFileThatIsNoMovie",
         {"movie", "info", "scene.txt"},
         {},
         "",
         false,
         1,
         "morvik-data: movie: scene.txt: not a movie (frame 0: palette count 27756 is outside 0 to 256)\n",
         After::Old},
    };
}

class ToolOutputsTest : public testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        scratch.Write("pic.bmp", SmallBmp(5, 3));
        scratch.Write("claims.pak", ClaimingArchive());
        scratch.Write("slow.wav", SmallWav(1, 100));
        scratch.Write("scene.txt", Bytes("village\n#village\nmusic 1 ; a scene\n"));
        fs::create_directories("out");
    }

    ScratchDirectory scratch;
};

TEST_P(ToolOutputsTest, ExitStatusMessageAndTarget) {
    const OutputCase& c = GetParam();
    if (c.needsAddressLimit && !kAddressLimitsWork) {
        GTEST_SKIP() << "an address-space limit cannot hold a sanitizer build";
    }
    if (c.args[0] == "act") {
        // A real frame, so that only the sprite file's name can stop the build.
        ASSERT_EQ(RunTool({"bmp", "topng", "pic.bmp", "-o", "frame.png"}).status, 0);
        scratch.Write("escape.src", Bytes("sprites ../x.spr\nframe frame.png 0 0\naction walk 0\n"));
    }
    const std::string device = FullDevice();
    const std::string target = WithDevice(c.target, device);
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(WithDevice(arg, device));
    }
    if (c.targetExists) {
        scratch.Write(target, Bytes("old"));
    }
    const std::set<fs::path> before = [] {
        std::set<fs::path> names;
        for (const auto& entry : fs::recursive_directory_iterator(".")) {
            names.insert(entry.path());
        }
        return names;
    }();
    const ToolRun run = RunTool(args, c.limits);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, WithDevice(c.message, device));
    switch (c.after) {
    case After::Old:
        if (c.targetExists) {
            EXPECT_EQ(Text(target), "old");
        } else if (!target.empty()) {
            EXPECT_FALSE(fs::exists(target));
            EXPECT_FALSE(fs::exists(fs::path("..") / target)) << "written outside its folder";
        }
        break;
    case After::Png:
        EXPECT_EQ(Text(target).substr(0, 4), "\x89PNG");
        break;
    case After::Bytes:
        EXPECT_EQ(Text(target), c.bytes);
        break;
    case After::CharDevice:
        EXPECT_TRUE(fs::is_character_file(target));
        break;
    }
    if (c.status != 0) {
        // A failed command leaves no temporary file behind.
        for (const auto& entry : fs::recursive_directory_iterator(".")) {
            EXPECT_TRUE(before.count(entry.path()) == 1) << entry.path() << " was left behind";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolOutputsTest, testing::ValuesIn(OutputCases()),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ToolOutputs, StandardOutputAndFifosAreWrittenDirectly) {
    ScratchDirectory scratch;
    scratch.Write("pic.bmp", SmallBmp(5, 3));
    const ToolRun toStdout = RunTool({"bmp", "topng", "pic.bmp", "-o", "-"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out.substr(0, 4), "\x89PNG");
    EXPECT_FALSE(fs::exists("-"));

    ASSERT_EQ(mkfifo("pipe.png", 0600), 0);
    std::string received;
    std::thread reader([&received] {
        const int fd = open("pipe.png", O_RDONLY);
        char buffer[4096];
        for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;) {
            received.append(buffer, static_cast<size_t>(got));
        }
        if (fd >= 0) {
            close(fd);
        }
    });
    const ToolRun toFifo = RunTool({"bmp", "topng", "pic.bmp", "-o", "pipe.png"});
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_EQ(received, toStdout.out) << "the FIFO gets the same PNG";
    EXPECT_TRUE(fs::is_fifo("pipe.png")) << "never replaced by a regular file";
}

TEST(ToolOutputs, NamesFromAnArchiveAreListedEscaped) {
    ScratchDirectory scratch;
    scratch.Write("names.pak", ArchiveOf({MakePakEntry("plain.txt", Bytes("a"), false),
                                          MakePakEntry("clear\x1b[2J\x07\\.txt", Bytes("b"), false)}));
    const ToolRun run = RunTool({"pak", "list", "names.pak"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "plain.txt stored 1 1\nclear\\x1b[2J\\x07\\x5c.txt stored 1 1\n");
}

TEST(ToolOutputs, HelpExplainsItself) {
    ScratchDirectory scratch;
    const ToolRun run = RunTool({"help", "help"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("usage: morvik-data help", 0), 0u) << run.out;
}

} // namespace
