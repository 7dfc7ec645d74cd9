#include "files/lz_encoder.h"

#include "files/lz_decoder.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kHashBits = 15;
constexpr uint32_t kHashSize = 1u << kHashBits;
constexpr int32_t kWindow = 4096; // positions kept in the chains: the reach plus the current one
constexpr int kMaxChainSteps = 96;
constexpr int32_t kNoPosition = -1;

struct Match {
    int32_t length = 0;
    int32_t distance = 0;
};

class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> content)
        : content(content), head(std::make_unique<int32_t[]>(kHashSize)),
          pairHead(std::make_unique<int32_t[]>(1u << 16)), chain(std::make_unique<int32_t[]>(kWindow)) {
        std::fill_n(head.get(), kHashSize, kNoPosition);
        std::fill_n(pairHead.get(), 1u << 16, kNoPosition);
        std::fill_n(chain.get(), kWindow, kNoPosition);
    }

    // Adds position to the chains; positions must be inserted in increasing order, each once.
    void Insert(int32_t position) {
        int32_t left = static_cast<int32_t>(content.size()) - position;
        if (left >= 2) {
            pairHead[Pair(position)] = position;
        }
        if (left >= 3) {
            uint32_t hash = Hash(position);
            chain[position % kWindow] = head[hash];
            head[hash] = position;
        }
    }

    // The longest match for position among earlier positions (inserted before it), nearest first.
    Match Best(int32_t position) const {
        Match best;
        int32_t left = static_cast<int32_t>(content.size()) - position;
        if (left < kLzMinLength) {
            return best;
        }
        const uint8_t* here = content.data() + position;
        if (left >= 3) {
            int32_t candidate = head[Hash(position)];
            for (int steps = 0; candidate != kNoPosition && steps < kMaxChainSteps; ++steps) {
                int32_t distance = position - candidate;
                if (distance > kLzMaxDistance) {
                    break;
                }
                // A reference may not copy bytes it is itself writing, so the length stops at the distance.
                int32_t limit = std::min({kLzMaxLength, left, distance});
                if (limit > best.length) {
                    const uint8_t* there = content.data() + candidate;
                    int32_t length = 0;
                    while (length < limit && here[length] == there[length]) {
                        ++length;
                    }
                    if (length > best.length) {
                        best = {length, distance};
                        if (length == kLzMaxLength) {
                            break;
                        }
                    }
                }
                int32_t next = chain[candidate % kWindow];
                if (next >= candidate) {
                    break; // the slot was reused by a newer position: the chain ends here
                }
                candidate = next;
            }
        }
        if (best.length < kLzMinLength) {
            int32_t candidate = pairHead[Pair(position)];
            if (candidate != kNoPosition) {
                int32_t distance = position - candidate;
                if (distance >= kLzMinLength && distance <= kLzMaxDistance) {
                    best = {kLzMinLength, distance};
                }
            }
        }
        return best.length >= kLzMinLength ? best : Match{};
    }

private:
    uint32_t Pair(int32_t position) const {
        return static_cast<uint32_t>(content[position]) | static_cast<uint32_t>(content[position + 1]) << 8;
    }
    uint32_t Hash(int32_t position) const {
        uint32_t v = static_cast<uint32_t>(content[position]) |
                     static_cast<uint32_t>(content[position + 1]) << 8 |
                     static_cast<uint32_t>(content[position + 2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    std::span<const uint8_t> content;
    std::unique_ptr<int32_t[]> head;
    std::unique_ptr<int32_t[]> pairHead;
    std::unique_ptr<int32_t[]> chain;
};

// Collects items into groups of eight behind their flag byte.
class GroupWriter {
public:
    explicit GroupWriter(std::vector<uint8_t>& out) : out(out) {}

    void Literal(uint8_t byte) {
        StartItem();
        out.push_back(byte);
    }
    void Reference(const Match& match) {
        StartItem();
        out[flagAt] |= static_cast<uint8_t>(1u << items);
        uint32_t value =
            static_cast<uint32_t>(match.distance) | static_cast<uint32_t>(match.length - kLzMinLength) << 12;
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }

private:
    void StartItem() {
        if (++items == kLzGroupItems) {
            items = 0;
            flagAt = out.size();
            out.push_back(0); // unused items of the last group are literals the decoder drops
        }
    }

    std::vector<uint8_t>& out;
    size_t flagAt = 0;
    int items = kLzGroupItems - 1; // so that the first item starts a group
};

} // namespace

std::vector<uint8_t> CompressLz(std::span<const uint8_t> content) {
    std::vector<uint8_t> out;
    out.reserve(content.size() / 2 + 16);
    GroupWriter writer(out);
    MatchFinder finder(content);
    int32_t size = static_cast<int32_t>(content.size());
    int32_t position = 0;
    Match match;
    bool haveMatch = false;
    while (position < size) {
        if (!haveMatch) {
            match = finder.Best(position);
        }
        finder.Insert(position);
        haveMatch = false;
        if (match.length < kLzMinLength) {
            writer.Literal(content[position]);
            ++position;
            continue;
        }
        // One step of lazy matching: a longer match at the next byte is worth a literal here.
        if (match.length < kLzMaxLength && position + 1 < size) {
            Match next = finder.Best(position + 1);
            if (next.length > match.length) {
                writer.Literal(content[position]);
                ++position;
                match = next;
                haveMatch = true;
                continue;
            }
        }
        writer.Reference(match);
        for (int32_t i = 1; i < match.length; ++i) {
            finder.Insert(position + i);
        }
        position += match.length;
    }
    return out;
}
