#include "graphics/render_arrays.h"

#include "graphics/pixel_format.h"

#include <algorithm>
#include <cstring>

int16_t GlobalStructColors2048[2048] = {};
int16_t SingleRowPixels640[640] = {};
int32_t PauseState = 0;

namespace {

// Eight pixels at a time.
using PixelLanes = uint16_t __attribute__((vector_size(16)));

} // namespace

void BlendHalf(int16_t* below, const int16_t* above, int count, uint16_t mask) {
    int x = 0;
    if (count >= 8) {
        const PixelLanes masks = {mask, mask, mask, mask, mask, mask, mask, mask};
        for (; x + 8 <= count; x += 8) {
            PixelLanes lower;
            PixelLanes upper;
            std::memcpy(&lower, below + x, sizeof lower);
            std::memcpy(&upper, above + x, sizeof upper);
            lower = ((lower & masks) >> 1) + ((upper & masks) >> 1);
            std::memcpy(below + x, &lower, sizeof lower);
        }
    }
    for (; x < count; ++x) {
        const uint32_t lower = static_cast<uint16_t>(below[x]);
        const uint32_t upper = static_cast<uint16_t>(above[x]);
        below[x] = static_cast<int16_t>(((lower & mask) >> 1) + ((upper & mask) >> 1));
    }
}

void SpanPool::NextBlock() {
    block = free == nullptr ? 0 : block + 1;
    if (block == blocks.size()) {
        blocks.push_back(std::make_unique_for_overwrite<RenderSpan[]>(kBlockSpans));
    }
    free = blocks[block].get();
    blockEnd = free + kBlockSpans;
}

void SpanPool::Reset() {
    // The next Take starts over at the first block.
    free = nullptr;
    blockEnd = nullptr;
}

RenderArrays::RenderArrays(int width, int height)
    : width(std::clamp(width, 1, kMaxWindowWidth)),
      height(std::clamp(height, 1, kMaxWindowHeight)), background{0, static_cast<int16_t>(this->width), 0,
                                                                  GlobalStructColors2048, nullptr},
      rows(static_cast<size_t>(this->height)), previousRows(static_cast<size_t>(this->height)),
      rowHints(static_cast<size_t>(this->height)), rowsBuilding(static_cast<size_t>(this->height), 0),
      rowCallsChanged(static_cast<size_t>(this->height), 0) {
    for (GatheredRow& row : gathered) {
        row.opaque.reserve(static_cast<size_t>(this->width));
    }
    PrepareNextRenderBuffer();
    PrepareNextRenderBuffer();
}

RenderSpan* RenderArrays::NewSpan(int x0, int x1, const int16_t* source, int depth, RenderSpan* next) {
    RenderSpan* span = pools[currentPool].Take();
    span->x0 = static_cast<int16_t>(x0);
    span->x1 = static_cast<int16_t>(x1);
    span->depth = depth;
    span->source = source;
    span->next = next;
    return span;
}

void RenderArrays::PrepareNextRenderBuffer() {
    rows.swap(previousRows);
    // The previous frame's spans stay valid in the pool just left.
    currentPool ^= 1;
    pools[currentPool].Reset();
    // Every row now reads as the background: the rows' states are of an older frame.
    ++frame;
    calls.swap(previousCalls);
    callNext.swap(previousCallNext);
    previousCallCount = callCount;
    callCount = 0;
    std::fill(rowCallsChanged.begin(), rowCallsChanged.end(), 0);
}

void RenderArrays::GrowCalls() {
    calls.resize(std::max<size_t>(1024, calls.size() * 2));
    callNext.resize(calls.size());
}

// Takes the fields one by one: a call assembled on the stack and read back whole stalls the store buffer.
inline void RenderArrays::RecordCall(uint32_t place, int32_t depth, const int16_t* source) {
    if (callCount == calls.size()) {
        GrowCalls();
    }
    if (callCount >= previousCallCount) {
        rowCallsChanged[place >> kCallRowShift] = 1;
    } else if (const FrameCall& before = previousCalls[callCount];
               before.place != place || before.depth != depth || before.source != source) {
        rowCallsChanged[place >> kCallRowShift] = 1;
        rowCallsChanged[before.Row()] = 1;
    }
    FrameCall& slot = calls[callCount++];
    slot.place = place;
    slot.depth = depth;
    slot.source = source;
}

void RenderArrays::ManageRenderLayers(int row, int x0, int x1, const int16_t* source, int depth) {
    if (row < 0 || row >= height || x0 < 0 || x1 > width || x0 >= x1) {
        return;
    }
    const auto index = static_cast<uint32_t>(callCount);
    RecordCall(static_cast<uint32_t>(row) << kCallRowShift | static_cast<uint32_t>(x0) << 10 |
                   static_cast<uint32_t>(x1),
               depth, source);
    RowState& state = rows[static_cast<size_t>(row)];
    if (state.frame == frame && state.built) {
        InsertSpan(state, rowHints[static_cast<size_t>(row)], x0, x1, source, depth);
        return;
    }
    // Until its spans are built, a row keeps its calls in a chain through the call record.
    if (state.frame != frame) {
        state.frame = frame;
        state.firstCall = index;
        state.built = false;
    } else {
        callNext[state.lastCall] = index;
    }
    callNext[index] = kNoCall;
    state.lastCall = index;
    // A row whose calls differ from the last frame's will be composed, so its spans are built now, while
    // its calls are at hand, and later calls go straight in.
    if (rowCallsChanged[static_cast<size_t>(row)] != 0) {
        BuildRow(state, calls, callNext, rowHints[static_cast<size_t>(row)]);
    }
}

void RenderArrays::StartRow(RowState& row, Hints& hints) {
    row.built = true;
    row.opaque = NewSpan(0, width, GlobalStructColors2048, 0, nullptr);
    row.translucent = nullptr;
    row.translucentTail = nullptr;
    std::fill(hints.span, hints.span + ((width + (1 << kHintShift) - 1) >> kHintShift), row.opaque);
}

void RenderArrays::BuildRow(RowState& row, const std::vector<FrameCall>& frameCalls,
                            const std::vector<uint32_t>& frameNext, Hints& hints) {
    StartRow(row, hints);
    for (uint32_t k = row.firstCall; k != kNoCall; k = frameNext[k]) {
        const FrameCall& call = frameCalls[k];
        InsertSpan(row, hints, call.X0(), call.X1(), call.source, call.depth);
    }
}

// Following each row's chain through the whole call record waits on memory at every call; one pass in
// drawing order reads the record front to back.
void RenderArrays::BuildAllRows() {
    bool any = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        RowState& row = rows[r];
        rowsBuilding[r] = row.frame == frame && !row.built;
        if (rowsBuilding[r] != 0) {
            StartRow(row, rowHints[r]);
            any = true;
        }
    }
    for (size_t k = 0; any && k < callCount; ++k) {
        const FrameCall& call = calls[k];
        if (rowsBuilding[call.Row()] != 0) {
            InsertSpan(rows[call.Row()], rowHints[call.Row()], call.X0(), call.X1(), call.source, call.depth);
        }
    }
}

RenderArrays::RowState& RenderArrays::CurrentRow(size_t r) {
    RowState& row = rows[r];
    if (row.frame == frame && !row.built) {
        BuildRow(row, calls, callNext, rowHints[r]);
    }
    return row;
}

RenderArrays::RowState& RenderArrays::PreviousRow(size_t r) {
    RowState& row = previousRows[r];
    if (row.frame == frame - 1 && !row.built) {
        Hints hints;
        BuildRow(row, previousCalls, previousCallNext, hints);
    }
    return row;
}

inline void RenderArrays::InsertSpan(RowState& state, Hints& hints, int x0, int x1, const int16_t* source,
                                     int depth) {
    if (depth >= 0) {
        InsertOpaque(hints, x0, x1, source, depth);
        return;
    }
    // Translucent spans are kept in depth order, a span going after every one of lesser or equal depth;
    // spans that arrive in depth order are appended at the tail.
    const int32_t glassDepth = depth == INT32_MIN ? INT32_MAX : -depth;
    RenderSpan* span = NewSpan(x0, x1, source, glassDepth, nullptr);
    if (state.translucentTail == nullptr) {
        state.translucent = span;
        state.translucentTail = span;
    } else if (state.translucentTail->depth <= glassDepth) {
        state.translucentTail->next = span;
        state.translucentTail = span;
    } else if (state.translucent->depth > glassDepth) {
        span->next = state.translucent;
        state.translucent = span;
    } else {
        // The tail is deeper than the new span, so the walk stops before it.
        RenderSpan* before = state.translucent;
        while (before->next->depth <= glassDepth) {
            before = before->next;
        }
        span->next = before->next;
        before->next = span;
    }
}

void RenderArrays::MarkHints(Hints& hints, RenderSpan* span, int from, int to) {
    for (int b = (from + (1 << kHintShift) - 1) >> kHintShift; (b << kHintShift) < to; ++b) {
        hints.span[b] = span;
    }
}

// Walks the spans over [x0, x1) left to right. Columns under a deeper span stay; the others go to one new
// span per consecutive run ("run"), cutting, overwriting or unlinking the old spans so that the row stays a
// partition. A span that takes over the start of an old one is written into the old node, so no walk needs
// the node before it. Every node that comes to hold a hinted column is entered in the hints.
inline void RenderArrays::InsertOpaque(Hints& hints, int x0, int x1, const int16_t* source, int depth) {
    RenderSpan* span = hints.span[x0 >> kHintShift];
    while (span->x1 <= x0) {
        span = span->next;
    }
    RenderSpan* run = nullptr; // when set, run->next == span
    int pos = x0;
    while (pos < x1) {
        const int segmentEnd = std::min<int>(span->x1, x1);
        if (span->depth > depth) {
            run = nullptr;
            pos = segmentEnd;
            if (pos < x1) {
                span = span->next;
            }
            continue;
        }
        const int16_t* taken = source + (pos - x0);
        if (pos > span->x0) {
            // The old span keeps its left part.
            RenderSpan* added = NewSpan(pos, segmentEnd, taken, depth, span->next);
            MarkHints(hints, added, pos, segmentEnd);
            if (segmentEnd < span->x1) {
                added->next = NewSpan(segmentEnd, span->x1, span->source + (segmentEnd - span->x0),
                                      span->depth, span->next);
                MarkHints(hints, added->next, segmentEnd, span->x1);
                span->x1 = static_cast<int16_t>(pos);
                span->next = added;
                return;
            }
            span->x1 = static_cast<int16_t>(pos);
            span->next = added;
            run = added;
            span = added->next;
            pos = segmentEnd;
            continue;
        }
        if (segmentEnd < span->x1) {
            // The old span keeps its right part.
            if (run != nullptr) {
                run->x1 = static_cast<int16_t>(segmentEnd);
                MarkHints(hints, run, pos, segmentEnd);
                span->source += segmentEnd - span->x0;
                span->x0 = static_cast<int16_t>(segmentEnd);
                return;
            }
            span->next = NewSpan(segmentEnd, span->x1, span->source + (segmentEnd - span->x0), span->depth,
                                 span->next);
            MarkHints(hints, span->next, segmentEnd, span->x1);
            span->x1 = static_cast<int16_t>(segmentEnd);
            span->source = taken;
            span->depth = depth;
            return;
        }
        // The old span is covered whole.
        if (run != nullptr) {
            run->x1 = static_cast<int16_t>(segmentEnd);
            run->next = span->next;
            MarkHints(hints, run, pos, segmentEnd);
            span = run->next;
        } else {
            span->source = taken;
            span->depth = depth;
            run = span;
            span = span->next;
        }
        pos = segmentEnd;
    }
}

namespace {

bool SameTranslucent(const RenderSpan* a, const RenderSpan* b) {
    while (a != nullptr && b != nullptr) {
        if (a->x0 != b->x0 || a->x1 != b->x1 || a->source != b->source) {
            return false;
        }
        a = a->next;
        b = b->next;
    }
    return a == b;
}

bool SameOpaque(const RenderSpan* a, const RenderSpan* b) {
    while (a != nullptr && b != nullptr) {
        if (a->x1 != b->x1 || a->source != b->source) {
            return false;
        }
        a = a->next;
        b = b->next;
    }
    return a == b;
}

} // namespace

void RenderArrays::CopyChangedColumns(const RenderSpan* current, const RenderSpan* previous, int width,
                                      uint16_t* out) {
    int pos = 0;
    while (pos < width && current != nullptr && previous != nullptr) {
        const int end = std::min(current->x1, previous->x1);
        const int16_t* now = current->source + (pos - current->x0);
        if (now != previous->source + (pos - previous->x0)) {
            std::memcpy(out + pos, now, static_cast<size_t>(end - pos) * sizeof(uint16_t));
        }
        pos = end;
        if (current->x1 == end) {
            current = current->next;
        }
        if (previous->x1 == end) {
            previous = previous->next;
        }
    }
}

// The nodes of a row's lists lie wherever the pool handed them out, so walking a list waits on memory at
// every step; walking the lists of several rows side by side lets those fetches overlap.
void RenderArrays::GatherRows(int first, int count) {
    const RenderSpan* opaque[kGatherRows];
    const RenderSpan* glass[kGatherRows];
    for (int k = 0; k < count; ++k) {
        gathered[k].opaque.clear();
        gathered[k].translucent.clear();
        const RowState& row = CurrentRow(static_cast<size_t>(first + k));
        opaque[k] = Opaque(row, frame);
        glass[k] = Translucent(row, frame);
    }
    for (bool walking = true; walking;) {
        walking = false;
        for (int k = 0; k < count; ++k) {
            if (opaque[k] != nullptr) {
                const RenderSpan& span = *opaque[k];
                gathered[k].opaque.push_back({span.x0, span.x1, span.depth, span.source});
                opaque[k] = span.next;
                walking = true;
            }
            if (glass[k] != nullptr) {
                const RenderSpan& span = *glass[k];
                gathered[k].translucent.push_back({span.x0, span.x1, span.depth, span.source});
                glass[k] = span.next;
                walking = true;
            }
        }
    }
}

void RenderArrays::ComposeRow(const GatheredRow& row, uint16_t* out) {
    if (row.translucent.empty()) {
        for (const GatheredSpan& span : row.opaque) {
            std::memcpy(out + span.x0, span.source, static_cast<size_t>(span.x1 - span.x0) * sizeof(int16_t));
        }
        return;
    }
    int16_t* composed = SingleRowPixels640;
    for (const GatheredSpan& span : row.opaque) {
        std::memcpy(composed + span.x0, span.source,
                    static_cast<size_t>(span.x1 - span.x0) * sizeof(int16_t));
    }
    // Each translucent span halves, and adds half of its own pixel to, every pixel of lesser or equal depth;
    // neighbouring spans that it covers are blended as one run.
    const auto mask = static_cast<uint16_t>(RgbMask);
    for (const GatheredSpan& glass : row.translucent) {
        auto span = std::upper_bound(row.opaque.begin(), row.opaque.end(), glass.x0,
                                     [](int x, const GatheredSpan& opaque) { return x < opaque.x1; });
        int runFrom = glass.x0;
        int runTo = glass.x0;
        auto blendRun = [&] {
            if (runFrom < runTo) {
                BlendHalf(composed + runFrom, glass.source + (runFrom - glass.x0), runTo - runFrom, mask);
            }
        };
        for (; span != row.opaque.end() && span->x0 < glass.x1; ++span) {
            if (span->depth > glass.depth) {
                continue;
            }
            const int from = std::max<int>(span->x0, glass.x0);
            if (from != runTo) {
                blendRun();
                runFrom = from;
            }
            runTo = std::min<int>(span->x1, glass.x1);
        }
        blendRun();
    }
    std::memcpy(out, composed, static_cast<size_t>(width) * sizeof(uint16_t));
}

void RenderArrays::ComposeRows(uint16_t* target, int pitchBytes, bool fullRedraw) {
    // Calls of the previous frame beyond this frame's last one changed their rows too.
    for (size_t k = callCount; k < previousCallCount; ++k) {
        rowCallsChanged[previousCalls[k].Row()] = 1;
    }
    auto rowOut = [target, pitchBytes](int r) {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target) +
                                           static_cast<intptr_t>(pitchBytes) * r);
    };
    if (fullRedraw) {
        BuildAllRows();
        for (int first = 0; first < height; first += kGatherRows) {
            const int count = std::min(kGatherRows, height - first);
            GatherRows(first, count);
            for (int k = 0; k < count; ++k) {
                ComposeRow(gathered[k], rowOut(first + k));
            }
        }
        return;
    }
    for (int r = 0; r < height; ++r) {
        uint16_t* out = rowOut(r);
        // Equal drawing calls build equal rows, so such a row needs no span-by-span comparison.
        if (rowCallsChanged[static_cast<size_t>(r)] == 0) {
            continue;
        }
        const RowState& row = CurrentRow(static_cast<size_t>(r));
        const RowState& before = PreviousRow(static_cast<size_t>(r));
        const RenderSpan* opaque = Opaque(row, frame);
        const RenderSpan* glass = Translucent(row, frame);
        const RenderSpan* opaqueBefore = Opaque(before, frame - 1);
        const RenderSpan* glassBefore = Translucent(before, frame - 1);
        const bool sameGlass = SameTranslucent(glass, glassBefore);
        if (sameGlass && SameOpaque(opaque, opaqueBefore)) {
            continue;
        }
        if (glass == nullptr && glassBefore == nullptr) {
            CopyChangedColumns(opaque, opaqueBefore, width, out);
            continue;
        }
        GatherRows(r, 1);
        ComposeRow(gathered[0], out);
    }
}
