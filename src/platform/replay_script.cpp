/*
 * Turns replay text into a list of events and writes single events back in the same form.
 * ParseReplayScript cuts the text into lines, drops comments, splits fields and checks the tick
 * itself, then hands the rest to ParseEventFields, which picks the rules by event name. Failures
 * travel as reason strings, empty meaning success, and the outer function adds the file name and
 * line number. The fields are views into the caller's text, so that text must stay alive until
 * parsing returns.
 */
#include "platform/replay_script.h"

#include <charconv>

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr int kMaxVirtualKey = 255;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Runs of separators count as one, and a carriage return is a separator too, so text with Windows
// line ends gives the same fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) {
            ++i;
        }
        // Trailing separators leave start at the end of the line, and this test keeps them from
        // adding an empty field. CheckShotFile reads name[0] and relies on that.
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

// A field as a diagnostic quotes it: bytes that are not printable become '?', and a long field is cut.
std::string Quoted(std::string_view field) {
    constexpr size_t kMaxQuoted = 40;
    std::string text = "'";
    for (size_t i = 0; i < field.size() && i < kMaxQuoted; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        text += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    text += field.size() > kMaxQuoted ? "...'" : "'";
    return text;
}

// A whole decimal number without sign; false for anything else or a value out of range.
bool ParseWhole(std::string_view field, int64_t max, int64_t* value) {
    // std::from_chars would accept a leading minus, so the first character must be a digit.
    // Comparing end with the end of the field refuses "12x", and a number too large for int64_t
    // comes back as an error in ec. *value is left untouched on failure.
    if (field.empty() || field[0] < '0' || field[0] > '9') {
        return false;
    }
    int64_t parsed = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), parsed);
    if (ec != std::errc() || end != field.data() + field.size() || parsed > max) {
        return false;
    }
    *value = parsed;
    return true;
}

bool EndsWithBmp(std::string_view name) {
    // Five characters is the shortest name that passes, as in "a.bmp". The check also keeps
    // name.size() - 5 from wrapping around; the test that uses it refuses "dir/.bmp", which has no
    // name before the extension.
    if (name.size() < 5) {
        return false;
    }
    std::string_view ext = name.substr(name.size() - 4);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return ext[0] == '.' && lower(ext[1]) == 'b' && lower(ext[2]) == 'm' && lower(ext[3]) == 'p' &&
           name[name.size() - 5] != '/';
}

// Shot files come from outside input, so they stay inside the working directory and can only ever
// create or replace a picture: a relative path without "..", drive letters or backslashes, ending in
// ".bmp". A replay file can therefore never overwrite a saved game or anything outside the run's folder.
const char* CheckShotFile(std::string_view name) {
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return "shot file name has a control character";
        }
        if (c == '\\' || c == ':') {
            return "shot file must be a relative path with '/' separators";
        }
    }
    if (name[0] == '/') {
        return "shot file must be a relative path";
    }
    size_t start = 0;
    // Compares whole path parts, so "a/../b.bmp" yields "a" and then ".." and is refused, while
    // "a..b.bmp" is a single part and passes. The break after the last part ends the loop.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part == "..") {
            return "shot file must not leave the working directory";
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    if (!EndsWithBmp(name)) {
        return "shot file must end in .bmp";
    }
    return nullptr;
}

bool ParseUpDown(std::string_view field, bool* down) {
    if (field == "down") {
        *down = true;
        return true;
    }
    if (field == "up") {
        *down = false;
        return true;
    }
    return false;
}

// Fills *event from the fields after the tick; returns a reason on failure.
std::string ParseEventFields(const std::vector<std::string_view>& f, ReplayEvent* event) {
    std::string_view kind = f[1];
    // The field count of a complete event, tick and name included. The check at the end uses it to
    // quote the first surplus field: "5 quit now" has 3 fields against 2, so f[2] is reported.
    size_t expected = 0;
    if (kind == "key") {
        expected = 4;
        event->kind = ReplayEventKind::Key;
        if (f.size() < 3) {
            return "key needs a virtual key and down or up";
        }
        int64_t vk = 0;
        // ParseWhole bounds the value from above, so zero needs its own test. The largest value,
        // 255, still fits the player's array of 256 keys.
        if (!ParseWhole(f[2], kMaxVirtualKey, &vk) || vk < 1) {
            return "virtual key must be a number from 1 to 255, not " + Quoted(f[2]);
        }
        event->key = static_cast<int>(vk);
        if (f.size() < 4 || !ParseUpDown(f[3], &event->down)) {
            return "key needs down or up after the virtual key";
        }
    } else if (kind == "mouse") {
        expected = 4;
        event->kind = ReplayEventKind::Mouse;
        int64_t x = 0;
        int64_t y = 0;
        if (f.size() < 4) {
            return "mouse needs x and y";
        }
        if (!ParseWhole(f[2], kPictureWidth - 1, &x)) {
            return "mouse x must be a number from 0 to 639, not " + Quoted(f[2]);
        }
        if (!ParseWhole(f[3], kPictureHeight - 1, &y)) {
            return "mouse y must be a number from 0 to 479, not " + Quoted(f[3]);
        }
        event->x = static_cast<int>(x);
        event->y = static_cast<int>(y);
    } else if (kind == "button") {
        expected = 4;
        event->kind = ReplayEventKind::Button;
        if (f.size() < 3 || (f[2] != "left" && f[2] != "right")) {
            return "button needs left or right";
        }
        event->key = f[2] == "left" ? kVirtualKeyLeftButton : kVirtualKeyRightButton;
        if (f.size() < 4 || !ParseUpDown(f[3], &event->down)) {
            return "button needs down or up after left or right";
        }
    } else if (kind == "shot") {
        expected = 3;
        event->kind = ReplayEventKind::Shot;
        if (f.size() < 3) {
            return "shot needs a file name";
        }
        if (const char* reason = CheckShotFile(f[2])) {
            return reason;
        }
        event->file = std::string(f[2]);
    } else if (kind == "quit") {
        expected = 2;
        event->kind = ReplayEventKind::Quit;
    } else {
        return "unknown event " + Quoted(kind);
    }
    if (f.size() > expected) {
        return "unexpected field " + Quoted(f[expected]);
    }
    return {};
}

} // namespace

bool ParseReplayScript(std::string_view text, std::string_view fileName, std::vector<ReplayEvent>* events,
                       std::string* error) {
    events->clear();
    // Starting at 0 lets the first event sit on tick 0. The comparison below refuses smaller ticks
    // but not equal ones, so several events may share a tick.
    int64_t previousTick = 0;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lineNumber;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // Skips the line break. After a last line without one, pos becomes text.size() + 1, which
        // ends the loop.
        pos = end + 1;
        // The comment is cut before the split, so a '#' ends the line even inside a shot file
        // name.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty()) {
            continue;
        }
        std::string reason;
        ReplayEvent event;
        if (!ParseWhole(fields[0], INT64_MAX, &event.tick)) {
            reason = "tick must be a whole number from 0, not " + Quoted(fields[0]);
        } else if (event.tick < previousTick) {
            reason = "tick " + std::to_string(event.tick) + " comes before the previous tick " +
                     std::to_string(previousTick);
        } else if (fields.size() < 2) {
            reason = "missing event after the tick";
        } else {
            reason = ParseEventFields(fields, &event);
        }
        if (!reason.empty()) {
            *error = "replay: " + std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason;
            // Drops the events of earlier valid lines too, so a failed parse leaves no partial
            // script behind.
            events->clear();
            return false;
        }
        previousTick = event.tick;
        events->push_back(std::move(event));
    }
    return true;
}

// The tick comes first, where the parser expects it. A Button event is named from its virtual key,
// and any code other than the left button's is written as "right".
std::string FormatReplayEvent(const ReplayEvent& event) {
    std::string line = std::to_string(event.tick);
    switch (event.kind) {
    case ReplayEventKind::Key:
        line += " key " + std::to_string(event.key) + (event.down ? " down" : " up");
        break;
    case ReplayEventKind::Button:
        line += event.key == kVirtualKeyLeftButton ? " button left" : " button right";
        line += event.down ? " down" : " up";
        break;
    case ReplayEventKind::Mouse:
        line += " mouse " + std::to_string(event.x) + " " + std::to_string(event.y);
        break;
    case ReplayEventKind::Shot:
        line += " shot " + event.file;
        break;
    case ReplayEventKind::Quit:
        line += " quit";
        break;
    }
    return line;
}
