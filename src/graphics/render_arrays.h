// RenderArrays: the scan-line layer buffer of one game window. Drawing only records spans (column ranges
// of a row with a pointer to their pixels and a depth); composing turns each row's spans into pixels and
// writes only what differs from the previous frame. Larger depth is nearer; a negative depth d draws
// translucently, blended 50 % over everything of depth up to -d.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct RenderSpan {
    int16_t x0; // first column
    int16_t x1; // column after the last
    int32_t depth;
    const int16_t* source; // the pixel shown at column x0; column x shows source[x - x0]
    RenderSpan* next;
};

// Blocks of 65,536 spans handed out in order; reset every other frame, never shrunk.
class SpanPool {
public:
    static constexpr size_t kBlockSpans = 65536;

    RenderSpan* Take() {
        if (free == blockEnd) {
            NextBlock();
        }
        return free++;
    }
    void Reset();

private:
    // Moves to the next block of the chain, allocating it when the chain ends.
    void NextBlock();

    std::vector<std::unique_ptr<RenderSpan[]>> blocks;
    size_t block = 0;           // the block free points into
    RenderSpan* free = nullptr; // the next span to hand out; equal to blockEnd when the block is used up
    RenderSpan* blockEnd = nullptr;
};

// A row of black pixels that backs the background span of every row.
extern int16_t GlobalStructColors2048[2048];
// The row in which a row with translucency is composed.
extern int16_t SingleRowPixels640[640];
// Full-redraw countdown: while above 0, every render pass recomposes and writes all rows of its window and
// then lowers it by one. Set to 2 when the surface had to be restored and when the game resumes from pause.
extern int32_t PauseState;

constexpr int kMaxWindowWidth = 640;

// The 50 % blend of translucent drawing: replaces each pixel p of below by ((p & mask) >> 1) +
// ((s & mask) >> 1), s being the pixel of above at the same place. Used by the compose step (mask is
// RgbMask) and by the render benchmark's painter.
void BlendHalf(int16_t* below, const int16_t* above, int count, uint16_t mask);

class RenderArrays {
public:
    // width is clamped to 1 ... 640 and height to 1 ... 4095. Both frames start with background rows.
    RenderArrays(int width, int height);
    virtual ~RenderArrays() = default;
    RenderArrays(const RenderArrays&) = delete;
    RenderArrays& operator=(const RenderArrays&) = delete;

    // Starts a frame: the current lists become the previous frame's, the other pool is reset, and every
    // row becomes one black background span at depth 0 with no translucency.
    void PrepareNextRenderBuffer();

    // Inserts the span [x0, x1) of row showing source (the pixel of column x0) at depth; spans outside the
    // window are ignored (callers clip first). An opaque span takes over the columns whose current depth is
    // less than or equal to its own; translucent ones are kept in depth order, equal depths in drawing order.
    // The call is recorded in its row, whose spans are built from its calls when they are first needed:
    // most rows are drawn like the frame before and are never needed.
    void ManageRenderLayers(int row, int x0, int x1, const int16_t* source, int depth);

    // Composes the frame into target (the window's top-left pixel, rows pitchBytes apart): with fullRedraw
    // every row, otherwise only the rows, or for rows without translucency only the column ranges, that
    // differ from the previous frame. Called by the game window's render pass.
    void ComposeRows(uint16_t* target, int pitchBytes, bool fullRedraw);

    int Width() const { return width; }
    int Height() const { return height; }
    // The row's opaque spans of this frame so far, left to right (built now if they are not yet).
    const RenderSpan* OpaqueRow(int row) { return Opaque(CurrentRow(static_cast<size_t>(row)), frame); }

private:
    // Columns per entry of the search hints of the row being built.
    static constexpr int kHintShift = 4;
    static constexpr int kHints = kMaxWindowWidth >> kHintShift;
    static constexpr int kMaxWindowHeight = 4095;

    // One drawing call as it reached a row. When every call of a frame equals the previous frame's call
    // at the same position, except for calls to other rows, a row's spans are equal too.
    static constexpr int kCallRowShift = 20;
    static constexpr uint32_t kNoCall = UINT32_MAX;
    struct FrameCall {
        uint32_t place; // row << kCallRowShift | x0 << 10 | x1
        int32_t depth;
        const int16_t* source;
        size_t Row() const { return place >> kCallRowShift; }
        int X0() const { return static_cast<int>(place >> 10 & 0x3FF); }
        int X1() const { return static_cast<int>(place & 0x3FF); }
    };

    // One row of one frame: its calls, and its spans once built. A row whose frame is not the one it is
    // read for has no calls and shows only the background.
    struct RowState {
        uint64_t frame = 0; // the frame the calls below belong to
        // The row's calls in that frame's call record, in drawing order, while the row is not built.
        uint32_t firstCall = kNoCall;
        uint32_t lastCall = kNoCall;
        bool built = false; // the lists hold the spans of every call so far
        RenderSpan* opaque = nullptr;
        RenderSpan* translucent = nullptr; // in depth order, equal depths in drawing order
        RenderSpan* translucentTail = nullptr;
    };

    // Where the insertions into one row start their search: span[k] holds column k << kHintShift. Set
    // when the row is built, for the columns of the window.
    struct Hints {
        RenderSpan* span[kHints];
    };

    RenderSpan* NewSpan(int x0, int x1, const int16_t* source, int depth, RenderSpan* next);
    // Row r of this frame and of the previous one, with their spans built if they have calls. Building
    // takes spans from the current pool, which outlives both frames' rows.
    RowState& CurrentRow(size_t r);
    RowState& PreviousRow(size_t r);
    // Gives a row its background span, no translucency, and hints that all point at that span.
    void StartRow(RowState& row, Hints& hints);
    // Builds a row's spans from its chain of calls in frameCalls and frameNext, the record of its frame.
    void BuildRow(RowState& row, const std::vector<FrameCall>& frameCalls,
                  const std::vector<uint32_t>& frameNext, Hints& hints);
    // Builds every row of this frame that has calls and no spans yet (for a full redraw).
    void BuildAllRows();
    // The lists of a row (built when it belongs to rowFrame): its own, or the background.
    const RenderSpan* Opaque(const RowState& row, uint64_t rowFrame) const {
        return row.frame == rowFrame ? row.opaque : &background;
    }
    static const RenderSpan* Translucent(const RowState& row, uint64_t rowFrame) {
        return row.frame == rowFrame ? row.translucent : nullptr;
    }
    void InsertSpan(RowState& row, Hints& hints, int x0, int x1, const int16_t* source, int depth);
    void InsertOpaque(Hints& hints, int x0, int x1, const int16_t* source, int depth);
    // Enters span in the hints of the columns from ... to - 1 that have one.
    static void MarkHints(Hints& hints, RenderSpan* span, int from, int to);
    void RecordCall(uint32_t place, int32_t depth, const int16_t* source);
    void GrowCalls();

    // The spans of a row in list order, copied out of their lists before the row is composed.
    struct GatheredSpan {
        int16_t x0;
        int16_t x1;
        int32_t depth;
        const int16_t* source;
    };
    struct GatheredRow {
        std::vector<GatheredSpan> opaque;
        std::vector<GatheredSpan> translucent;
    };
    static constexpr int kGatherRows = 4;
    void GatherRows(int first, int count);
    void ComposeRow(const GatheredRow& row, uint16_t* out);
    static void CopyChangedColumns(const RenderSpan* current, const RenderSpan* previous, int width,
                                   uint16_t* out);

    int width;
    int height;
    // The frame being drawn, counted by PrepareNextRenderBuffer; 64 bits never wrap. The constructor's two
    // preparations leave it at 2, so the 0 of a row no frame has reached matches neither this frame nor
    // the last.
    uint64_t frame = 0;
    // The one background span that every row without calls reads as; never written.
    RenderSpan background;
    std::vector<RowState> rows;
    std::vector<RowState> previousRows;
    std::vector<Hints> rowHints;       // per row of this frame, once it is built
    std::vector<uint8_t> rowsBuilding; // per row: built by the running BuildAllRows
    // The calls of this frame and the last, the first callCount and previousCallCount of each in use.
    std::vector<FrameCall> calls;
    std::vector<FrameCall> previousCalls;
    // Per call of the record: the index of the same row's next call, kNoCall after its last, for the
    // calls of rows that are not built.
    std::vector<uint32_t> callNext;
    std::vector<uint32_t> previousCallNext;
    size_t callCount = 0;
    size_t previousCallCount = 0;
    std::vector<uint8_t> rowCallsChanged; // per row: a call to it differs from the previous frame's
    SpanPool pools[2];
    int currentPool = 0;
    GatheredRow gathered[kGatherRows];
};
