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
    void ManageRenderLayers(int row, int x0, int x1, const int16_t* source, int depth);

    // Composes the frame into target (the window's top-left pixel, rows pitchBytes apart): with fullRedraw
    // every row, otherwise only the rows, or for rows without translucency only the column ranges, that
    // differ from the previous frame. Called by the game window's render pass.
    void ComposeRows(uint16_t* target, int pitchBytes, bool fullRedraw);

    int Width() const { return width; }
    int Height() const { return height; }
    // The row's opaque spans, left to right.
    const RenderSpan* OpaqueRow(int row) const { return rows[static_cast<size_t>(row)].opaque; }

private:
    // Columns per entry of a row's search hints.
    static constexpr int kHintShift = 4;
    static constexpr int kHints = kMaxWindowWidth >> kHintShift;
    static constexpr int kMaxWindowHeight = 4095;

    // One drawing call as it reached a row. When every call of a frame equals the previous frame's call
    // at the same position, except for calls to other rows, a row's spans are equal too.
    static constexpr int kCallRowShift = 20;
    struct FrameCall {
        uint32_t place; // row << kCallRowShift | x0 << 10 | x1
        int32_t depth;
        const int16_t* source;
        size_t Row() const { return place >> kCallRowShift; }
    };

    struct RowState {
        RenderSpan* opaque = nullptr;
        RenderSpan* translucent = nullptr; // in depth order, equal depths in drawing order
        RenderSpan* translucentTail = nullptr;
        // hints[k] is the span that holds column k << kHintShift, where an insertion's search starts.
        RenderSpan* hints[kHints];
    };

    RenderSpan* NewSpan(int x0, int x1, const int16_t* source, int depth, RenderSpan* next);
    void InsertOpaque(RowState& row, int x0, int x1, const int16_t* source, int depth);
    // Enters span in the hints of the columns from ... to - 1 that have one.
    static void MarkHints(RowState& row, RenderSpan* span, int from, int to);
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
    std::vector<RowState> rows;
    std::vector<RowState> previousRows;
    // The calls of this frame and the last, the first callCount and previousCallCount of each in use.
    std::vector<FrameCall> calls;
    std::vector<FrameCall> previousCalls;
    size_t callCount = 0;
    size_t previousCallCount = 0;
    std::vector<uint8_t> rowCallsChanged; // per row: a call to it differs from the previous frame's
    SpanPool pools[2];
    int currentPool = 0;
    GatheredRow gathered[kGatherRows];
};
