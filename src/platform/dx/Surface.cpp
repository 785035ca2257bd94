// The back surface's pixels, its pending fill and the canvas's stretching
// copy. The canvas's text lives in CanvasText.cpp.
#include "platform/dx/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/dx/PixelRows.h"

namespace dx {
namespace {

// Blocks are 16 by 16 pixels, so shifting a coordinate right by 4 gives its block: pixel 37 lies
// in block 2. The block maps are indexed by * blocksX_ + bx.
constexpr int BlockShift = 4;
constexpr int BlockSize = 1 << BlockShift;

void FillPixels(uint32_t* to, size_t count, uint32_t pixel) {
    // Black, the fill of every tick, is a byte fill.
    const uint32_t low = pixel & 0xFF;
    // The product repeats the low byte four times, so the test holds only when all four bytes are
    // equal, which is all that memset can write. 0x00FF0000 has low byte 0, the product is 0, and
    // it takes the slower path.
    if (pixel == low * 0x01010101u)
        std::memset(to, int(low), count * 4);
    else
        std::fill(to, to + count, pixel);
}

}  // namespace

// Switches to a zeroed buffer that the surface owns; negative sizes count as 0. What was held back
// or remembered about the old pixels is dropped first, since it no longer describes anything.
void TDirectDrawSurface::SetSize(int width, int height) {
    StopHolding();
    ForgetCover();
    holdsEnlargement_ = false;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    own_.assign(size_t(width_) * size_t(height_), 0);
    pixels_ = own_.data();
    fillPending_ = false;
    Changing();
}

// Draws into memory that the surface does not own, and frees its own buffer. A null pointer gives
// an empty surface. The new pixels are not cleared here: black is left pending and reaches a block
// when something needs it.
void TDirectDrawSurface::SetStorage(uint32_t* pixels, int width, int height) {
    StopHolding();
    ForgetCover();
    holdsEnlargement_ = false;
    width_ = pixels ? std::max(width, 0) : 0;
    height_ = pixels ? std::max(height, 0) : 0;
    own_.clear();
    own_.shrink_to_fit();
    pixels_ = pixels;
    Changing();
    PendFill(0);
}

// Changes the address alone. Size, cover and block maps stay and go on describing the new buffer,
// so it must have the same dimensions and show the same picture. Null keeps the present storage.
void TDirectDrawSurface::MoveStorage(uint32_t* pixels) {
    if (!pixels) return;
    own_.clear();
    own_.shrink_to_fit();
    pixels_ = pixels;
}

// Only records the fill. The cover map is left alone on purpose: a block loses its mark when the
// fill is really written, so a CoverWhole with the same key can still skip blocks that nothing
// touched.
void TDirectDrawSurface::FillSurface(uint32_t pixel) {
    StopHolding();
    Changing();
    PendFill(pixel);
}

// Rounds up so that partial blocks at the edges count: 320 x 240 gives 20 x 15 = 300 blocks. A 0
// in blockReal_ means the block still owes its fill, and blocksLeft_ is the number of such blocks.
// An empty surface has none, so nothing is pending.
void TDirectDrawSurface::PendFill(uint32_t pixel) {
    fillValue_ = pixel;
    blocksX_ = (width_ + BlockSize - 1) >> BlockShift;
    blocksY_ = (height_ + BlockSize - 1) >> BlockShift;
    blocksLeft_ = blocksX_ * blocksY_;
    blockReal_.assign(size_t(blocksLeft_), 0);
    fillPending_ = blocksLeft_ > 0;
}

// Writes the fill into one block, cut at the surface's edges, and updates the cover and change
// marks. It does not touch blockReal_ or blocksLeft_; the callers keep those in step.
void TDirectDrawSurface::WriteBlock(int bx, int by) const {
    if (coverValid_) blockCovered_[size_t(by * blocksX_ + bx)] = 0;
    if (trackChanges_) blockChanged_[size_t(by * blocksX_ + bx)] = 1;
    holdsEnlargement_ = false;
    const int x0 = bx << BlockShift, y0 = by << BlockShift;
    const int x1 = std::min(x0 + BlockSize, width_), y1 = std::min(y0 + BlockSize, height_);
    for (int y = y0; y < y1; ++y)
        FillPixels(pixels_ + size_t(y) * size_t(width_) + size_t(x0), size_t(x1 - x0), fillValue_);
}

void TDirectDrawSurface::WritePendingFill() const {
    if (!fillPending_) return;
    // No block has been written yet, so one run over the whole buffer replaces the walk over the
    // blocks.
    if (blocksLeft_ == blocksX_ * blocksY_) {
        FillPixels(pixels_, size_t(width_) * size_t(height_), fillValue_);
        ForgetCover();
        holdsEnlargement_ = false;
        if (trackChanges_) std::fill(blockChanged_.begin(), blockChanged_.end(), 1);
    } else {
        for (int by = 0; by < blocksY_; ++by)
            for (int bx = 0; bx < blocksX_; ++bx)
                if (!blockReal_[size_t(by * blocksX_ + bx)]) WriteBlock(bx, by);
    }
    // The block map may be stale from here on. It counts only while fillPending_ is set, and
    // PendFill resets it.
    fillPending_ = false;
}

void TDirectDrawSurface::HoldBackOutside(int width, int height) {
    // Held draws are clipped by the present held size, so they have to run before it changes.
    if (holding_) CarryOutHeld();
    heldWidth_ = std::clamp(width, 0, width_);
    heldHeight_ = std::clamp(height, 0, height_);
    holding_ = heldWidth_ < width_ || heldHeight_ < height_;
    // Half the surface on a pending fill: the doubled view's step. Its area
    // is drawn apart, on the same fill, for the enlargement at its end.
    if (!holding_ || heldWidth_ == 0 || heldHeight_ == 0 || width_ != 2 * heldWidth_ ||
        height_ != 2 * heldHeight_ || !fillPending_ || blocksLeft_ != blocksX_ * blocksY_)
        return;
    // The composing surface is kept from step to step, because its old pixels, cover and change
    // marks are what let the next enlargement skip unchanged blocks.
    if (!compose_ || compose_->Width() != heldWidth_ || compose_->Height() != heldHeight_) {
        compose_ = std::make_unique<TDirectDrawSurface>();
        compose_->SetSize(heldWidth_, heldHeight_);
        compose_->trackChanges_ = true;
        holdsEnlargement_ = false;
    }
    compose_->FillSurface(fillValue_);
    // The change map does not fit yet after a new size, so every block starts as changed.
    if (compose_->blockChanged_.size() != compose_->blockReal_.size())
        compose_->blockChanged_.assign(compose_->blockReal_.size(), 1);
    composing_ = true;
}

// Moves the composed area into the surface's top-left corner, for callers that need the real
// pixels before the enlargement has happened.
void TDirectDrawSurface::EndComposing() const {
    if (!composing_) return;
    composing_ = false;
    // The pending fill of the blocks that the composed area covers goes;
    // a block reaching past it keeps the fill in its outer part.
    const int w = heldWidth_, h = heldHeight_;
    if (fillPending_) {
        for (int by = 0; by <= (h - 1) >> BlockShift; ++by) {
            for (int bx = 0; bx <= (w - 1) >> BlockShift; ++bx) {
                uint8_t& real = blockReal_[size_t(by * blocksX_ + bx)];
                if (real) continue;
                // With an area of 160 x 120, block row 7 spans rows 112 to 127 and reaches past
                // the area, so its fill is written first. Block column 9 ends exactly at 160 and
                // needs none on that account.
                if (((bx + 1) << BlockShift) > w || ((by + 1) << BlockShift) > h)
                    WriteBlock(bx, by);
                // The block counts as real even where no fill was written, since the row copy
                // below supplies those pixels.
                real = 1;
                if (--blocksLeft_ == 0) fillPending_ = false;
            }
        }
    }
    if (coverValid_) Uncover(0, 0, w, h);
    holdsEnlargement_ = false;
    const TDirectDrawSurface& from = *compose_;
    const uint32_t* src = from.Pixels();
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels_ + size_t(y) * size_t(width_), src + size_t(y) * size_t(w),
                    size_t(w) * 4);
}

// Right and bottom are exclusive, hence the - 1: a right edge of 32 ends in block 1, not 2. The
// rectangle must lie on the surface, as the indices are not checked.
void TDirectDrawSurface::MarkChanged(int left, int top, int right, int bottom) const {
    if (left >= right || top >= bottom) return;
    for (int by = top >> BlockShift; by <= (bottom - 1) >> BlockShift; ++by)
        for (int bx = left >> BlockShift; bx <= (right - 1) >> BlockShift; ++bx)
            blockChanged_[size_t(by * blocksX_ + bx)] = 1;
}

// Doubles the composed area over the whole surface. If the surface still holds the previous
// enlargement, only blocks changed since then are copied.
void TDirectDrawSurface::EnlargeComposed() {
    TDirectDrawSurface& c = *compose_;
    // This must come before the change marks are read, because writing a pending fill sets marks.
    // The const form is used so that the composed surface keeps its cover.
    const uint32_t* from = std::as_const(c).Pixels();
    const bool whole = !holdsEnlargement_;
    const size_t stride = size_t(width_), cstride = size_t(c.width_);
    for (int by = 0; by < c.blocksY_; ++by) {
        for (int bx = 0; bx < c.blocksX_; ++bx) {
            // Block (1, 0), columns 16 to 31, lands on columns 32 to 63 of rows 0 to 31.
            if (!whole && !c.blockChanged_[size_t(by * c.blocksX_ + bx)]) continue;
            const int x0 = bx << BlockShift, x1 = std::min(x0 + BlockSize, c.width_);
            const int y1 = std::min((by + 1) << BlockShift, c.height_);
            for (int y = by << BlockShift; y < y1; ++y) {
                uint32_t* upper = pixels_ + size_t(2 * y) * stride + size_t(2 * x0);
                rows::DoubledTwice(upper, upper + stride, from + size_t(y) * cstride + size_t(x0),
                                   x1 - x0);
            }
        }
    }
    std::fill(c.blockChanged_.begin(), c.blockChanged_.end(), 0);
    // The whole surface is the enlargement now: held draws are moot.
    StopHolding();
    ForgetCover();
    fillPending_ = false;
    // Holds until something else writes to the surface; the writing paths clear it, which forces a
    // full copy next time.
    holdsEnlargement_ = true;
}

// While composing, a picture of the held area's size counts as whole and goes to the composing
// surface. Null tells the caller to draw the ordinary way.
TDirectDrawSurface* TDirectDrawSurface::WholeCoverTarget(int width, int height) {
    if (composing_) return width == heldWidth_ && height == heldHeight_ ? compose_.get() : nullptr;
    return width == width_ && height == height_ ? this : nullptr;
}

// Returns the part to draw at once and records the draw if it reaches outside the held area. With
// 160 x 120 held, {150, 10, 182, 42} gives {150, 10, 160, 42}. A draw wholly outside gives an
// empty or inverted rectangle, which the caller must accept. The record keeps a pointer to the
// picture, so the picture must outlive it.
TRect TDirectDrawSurface::DrawNow(const TRect& r, const THeldDraw& draw) {
    if (!holding_ || (r.Right <= heldWidth_ && r.Bottom <= heldHeight_)) return r;
    held_.push_back(draw);
    return {r.Left, r.Top, std::min(r.Right, heldWidth_), std::min(r.Bottom, heldHeight_)};
}

void TDirectDrawSurface::CarryOutHeld() const {
    if (!holding_) return;
    // Stops holding first: the draws below then write straight through.
    holding_ = false;
    // The list is emptied before the draws run, so nothing is replayed twice.
    std::vector<THeldDraw> held;
    held.swap(held_);
    auto* self = const_cast<TDirectDrawSurface*>(this);
    // The two rectangles split the outside without overlap: for 160 x 120 held of 320 x 240, {160,
    // 0, 320, 240} and {0, 120, 160, 240}. Draws keep their recorded order, so later ones still
    // land on top.
    const TRect right{heldWidth_, 0, width_, height_};
    const TRect below{0, heldHeight_, heldWidth_, height_};
    for (const THeldDraw& d : held)
        for (const TRect& clip : {right, below})
            if (!clip.Empty()) d.Redo(d.What, *self, d.X, d.Y, d.Pattern, d.Mirrored, clip);
}

// Makes a rectangle ready for writing. It must lie on the surface, and `overwritten` promises that
// the caller writes every pixel of it. The result points at the buffer's first pixel, not the
// rectangle's, and may belong to the composing surface, so callers must use its stride and stay
// inside the rectangle.
TDirectDrawSurface::TPixelsAt TDirectDrawSurface::PixelsFor(int left, int top, int right,
                                                            int bottom, bool overwritten) {
    Changing();
    if (composing_) {
        if (right <= heldWidth_ && bottom <= heldHeight_)
            return compose_->PixelsFor(left, top, right, bottom, overwritten);
        EndComposing();
    }
    // Earlier held draws go down first, so that the new one ends up above them.
    if (holding_ && (right > heldWidth_ || bottom > heldHeight_)) CarryOutHeld();
    holdsEnlargement_ = false;
    if (coverValid_) Uncover(left, top, right, bottom);
    if (trackChanges_) MarkChanged(left, top, right, bottom);
    const TPixelsAt at{pixels_, size_t(width_)};
    if (!fillPending_ || left >= right || top >= bottom) return at;
    const int bx0 = left >> BlockShift, by0 = top >> BlockShift;
    const int bx1 = (right - 1) >> BlockShift, by1 = (bottom - 1) >> BlockShift;
    for (int by = by0; by <= by1; ++by) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            uint8_t& real = blockReal_[size_t(by * blocksX_ + bx)];
            if (real) continue;
            // A block that the caller covers whole needs no fill first.
            const bool covered = overwritten && (bx << BlockShift) >= left &&
                                 (by << BlockShift) >= top &&
                                 std::min((bx + 1) << BlockShift, width_) <= right &&
                                 std::min((by + 1) << BlockShift, height_) <= bottom;
            // Overwriting rows 8 to 39 at full width fills block rows 0 and 2, which are only
            // partly covered, and skips row 1. Skipping a partly covered block would leave old
            // pixels around the drawing.
            if (!covered) WriteBlock(bx, by);
            real = 1;
            if (--blocksLeft_ == 0) fillPending_ = false;
        }
    }
    return at;
}

void TDirectDrawSurface::Uncover(int left, int top, int right, int bottom) const {
    if (left >= right || top >= bottom) return;
    for (int by = top >> BlockShift; by <= (bottom - 1) >> BlockShift; ++by)
        for (int bx = left >> BlockShift; bx <= (right - 1) >> BlockShift; ++bx)
            blockCovered_[size_t(by * blocksX_ + bx)] = 0;
}

// Puts an opaque picture over the whole surface, redrawing only blocks that changed since the same
// key was last drawn. `draw` must write every pixel of the rectangle it is given. A block that
// owes a fill but is still marked covered shows the picture already, so its fill is simply
// dropped.
void TDirectDrawSurface::CoverWhole(const TCoverKey& key,
                                    void (*draw)(const void* context, const TRect& r),
                                    const void* context) {
    Changing();
    EndComposing();
    CarryOutHeld();
    holdsEnlargement_ = false;
    const int bx = (width_ + BlockSize - 1) >> BlockShift;
    const int by = (height_ + BlockSize - 1) >> BlockShift;
    if (!coverValid_ || !(key == coverKey_) || blockCovered_.size() != size_t(bx * by)) {
        ForgetCover();
        draw(context, {0, 0, width_, height_});
    } else {
        // Each run of blocks along a band that something changed.
        coverValid_ = false;  // the draws below must not clear what they set
        for (int row = 0; row < by; ++row) {
            const int top = row << BlockShift, bottom = std::min(top + BlockSize, height_);
            for (int col = 0; col < bx;) {
                if (blockCovered_[size_t(row * bx + col)]) {
                    ++col;
                    continue;
                }
                // Neighbouring blocks are joined into one draw: blocks 3 and 4 of row 2 give {48,
                // 32, 80, 48}.
                const int first = col;
                while (col < bx && !blockCovered_[size_t(row * bx + col)]) ++col;
                draw(context,
                     {first << BlockShift, top, std::min(col << BlockShift, width_), bottom});
            }
        }
    }
    // Every pixel now holds the cover, whatever was pending.
    fillPending_ = false;
    // SetSize leaves the block counts alone, so they are set here to match the map that later
    // calls index with them.
    blocksX_ = bx;
    blocksY_ = by;
    blockCovered_.assign(size_t(bx * by), 1);
    coverKey_ = key;
    coverValid_ = true;
}

// Settles everything that was put off, then hands out the buffer. The fill comes last and touches
// only blocks that the composed area and the held draws have not made real.
uint32_t* TDirectDrawSurface::Pixels() {
    Changing();
    ForgetCover();  // the caller may write anywhere
    holdsEnlargement_ = false;
    EndComposing();
    CarryOutHeld();
    WritePendingFill();
    return pixels_;
}

// Reading settles the same work but keeps the cover, since the caller cannot write through this
// pointer.
const uint32_t* TDirectDrawSurface::Pixels() const {
    EndComposing();
    CarryOutHeld();
    WritePendingFill();
    return pixels_;
}

uint32_t TDirectDrawSurface::Pixel(int x, int y) const {
    return Pixels()[size_t(y) * size_t(width_) + size_t(x)];
}

// The stride comes from PixelsFor because the pixel may lie on the composing surface, whose rows
// are shorter.
void TDirectDrawSurface::SetPixel(int x, int y, uint32_t p) {
    const TPixelsAt at = PixelsFor(x, y, x + 1, y + 1, true);
    at.Pixels[size_t(y) * at.Stride + size_t(x)] = p;
}

// Every take needs a ReleaseCanvas before the next frame: TDXDraw::PresentFrame throws while the
// canvas is taken.
TCanvas& TDirectDrawSurface::SurfaceCanvas() {
    canvasTaken_ = true;
    return canvas_;
}

void TDirectDrawSurface::ReleaseCanvas() { canvasTaken_ = false; }

void TCanvas::StretchCanvasRect(int dl, int dt, int dr, int db, TCanvas& source, int sl, int st,
                                int sr, int sb) {
    // A rectangle given right to left (or bottom to top) mirrors the copy,
    // as a stretching copy of the class library does.
    const int64_t dw = int64_t(dr) - dl;
    // Widened before subtracting, so edges near the int limits cannot overflow.
    const int64_t dh = int64_t(db) - dt;
    const int64_t sw = int64_t(sr) - sl;
    const int64_t sh = int64_t(sb) - st;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

    TDirectDrawSurface& dst = surface_;
    TDirectDrawSurface& src = source.surface_;
    if (dst.Width() == 0 || dst.Height() == 0 || src.Width() == 0 || src.Height() == 0) return;

    // The doubled view runs this every step: an exact 2 x enlargement from
    // the top-left corner of the same surface, over all of it, works in
    // place bottom row first, so every source row is read before anything
    // overwrites it: rows 2y and 2y + 1 lie below row y for every y above 0.
    if (&src == &dst && dl == 0 && dt == 0 && sl == 0 && st == 0 && dw == 2 * sw && dh == 2 * sh &&
        dr == dst.Width() && db == dst.Height()) {
        const int w = int(sw), h = int(sh);
        // The source area was composed apart, so it is enlarged from there and never copied into
        // this surface first.
        if (dst.composing_ && w == dst.heldWidth_ && h == dst.heldHeight_) {
            dst.Changing();
            dst.EnlargeComposed();
            return;
        }
        // What was held back outside the source is covered now: moot.
        if (dst.holding_ && w <= dst.heldWidth_ && h <= dst.heldHeight_) dst.StopHolding();
        // Writes any fill still owed under the source. The next call promises to overwrite
        // everything and would skip it, and the loop would then read old pixels.
        dst.PixelsFor(0, 0, w, h, false);
        uint32_t* px = dst.PixelsFor(0, 0, dst.Width(), dst.Height(), true).Pixels;
        const size_t stride = size_t(dst.Width());
        // For h = 120, row 119 goes to rows 238 and 239, and row 1, the last here, to rows 2 and
        // 3.
        for (int y = h - 1; y >= 1; --y) {
            const uint32_t* from = px + size_t(y) * stride;
            rows::DoubledTwice(px + size_t(2 * y) * stride, px + size_t(2 * y + 1) * stride, from,
                               w);
        }
        // Row 0 is its own upper destination: widened below it first.
        rows::Doubled(px + stride, px, w);
        std::memcpy(px, px + stride, stride * 4);
        return;
    }

    // Reading from a copy when both rectangles lie on one surface keeps the
    // source as it stood before the copy, however the rectangles overlap.
    std::vector<uint32_t> snapshot;
    const uint32_t* from = src.Pixels();
    if (&src == &dst) {
        snapshot.assign(from, from + size_t(src.Width()) * size_t(src.Height()));
        from = snapshot.data();
    }

    // Reversing both rectangles cancels out; only one reversed side mirrors.
    const bool mirrorX = (dw < 0) != (sw < 0);
    const bool mirrorY = (dh < 0) != (sh < 0);
    const int64_t dLeft = std::min<int64_t>(dl, dr), dTop = std::min<int64_t>(dt, db);
    const int64_t sLeft = std::min<int64_t>(sl, sr), sTop = std::min<int64_t>(st, sb);
    const int64_t dW = std::llabs(dw), dH = std::llabs(dh);
    const int64_t sW = std::llabs(sw), sH = std::llabs(sh);

    // Only the destination is clipped here. Cutting the source as well would change the scale, so
    // its bounds are tested for each row and pixel instead.
    const int64_t y0 = std::max<int64_t>(dTop, 0), y1 = std::min<int64_t>(dTop + dH, dst.Height());
    const int64_t x0 = std::max<int64_t>(dLeft, 0), x1 = std::min<int64_t>(dLeft + dW, dst.Width());
    uint32_t* to = dst.Pixels();
    for (int64_t y = y0; y < y1; ++y) {
        // Stretching 3 rows to 6 reads rows 0, 0, 1, 1, 2, 2. Mirrored, j = 0 becomes 5 and reads
        // row 2.
        int64_t j = y - dTop;
        if (mirrorY) j = dH - 1 - j;
        // Nearest pixel: destination row j reads source row j * sH / dH.
        const int64_t sy = sTop + j * sH / dH;
        // Where the source rectangle leaves its surface, the destination keeps what it had.
        if (sy < 0 || sy >= src.Height()) continue;
        for (int64_t x = x0; x < x1; ++x) {
            int64_t i = x - dLeft;
            if (mirrorX) i = dW - 1 - i;
            const int64_t sx = sLeft + i * sW / dW;
            if (sx < 0 || sx >= src.Width()) continue;
            to[size_t(y) * size_t(dst.Width()) + size_t(x)] =
                from[size_t(sy) * size_t(src.Width()) + size_t(sx)];
        }
    }
}

}  // namespace dx
