// The back surface's pixels and the canvas's stretching copy. The canvas's
// text lives in CanvasText.cpp.
#include "platform/dx/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace dx {

void TDirectDrawSurface::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(size_t(width_) * size_t(height_), 0);
}

void TDirectDrawSurface::FillSurface(uint32_t pixel) {
    // Every tick clears to black: a byte fill is the fastest way there.
    const uint32_t low = pixel & 0xFF;
    if (pixel == low * 0x01010101u) {
        if (!pixels_.empty()) std::memset(pixels_.data(), int(low), pixels_.size() * 4);
        return;
    }
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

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
    const int64_t dh = int64_t(db) - dt;
    const int64_t sw = int64_t(sr) - sl;
    const int64_t sh = int64_t(sb) - st;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

    TDirectDrawSurface& dst = surface_;
    const TDirectDrawSurface& src = source.surface_;
    if (dst.Width() == 0 || dst.Height() == 0 || src.Width() == 0 || src.Height() == 0) return;

    // The doubled view runs this every tick: an exact 2 x enlargement from
    // the top-left corner of the same surface works in place, bottom row
    // first, so every source row is read before anything overwrites it.
    if (&src == &dst && dl == 0 && dt == 0 && sl == 0 && st == 0 && dw == 2 * sw && dh == 2 * sh &&
        sw > 0 && sh > 0 && dr <= dst.Width() && db <= dst.Height()) {
        std::vector<uint32_t> line(static_cast<size_t>(sw));
        uint32_t* px = dst.Pixels();
        const size_t stride = size_t(dst.Width());
        for (int64_t y = sh - 1; y >= 0; --y) {
            std::copy(px + size_t(y) * stride, px + size_t(y) * stride + size_t(sw), line.begin());
            uint32_t* top = px + size_t(2 * y) * stride;
            for (int64_t x = 0; x < sw; ++x) top[2 * x] = top[2 * x + 1] = line[size_t(x)];
            std::copy(top, top + size_t(dw), top + stride);
        }
        return;
    }

    // Reading from a copy when both rectangles lie on one surface keeps the
    // source as it stood before the copy, however the rectangles overlap.
    std::vector<uint32_t> snapshot;
    const uint32_t* from = src.Pixels();
    if (&src == &dst) {
        snapshot.assign(src.Pixels(), src.Pixels() + size_t(src.Width()) * size_t(src.Height()));
        from = snapshot.data();
    }

    const bool mirrorX = (dw < 0) != (sw < 0);
    const bool mirrorY = (dh < 0) != (sh < 0);
    const int64_t dLeft = std::min<int64_t>(dl, dr), dTop = std::min<int64_t>(dt, db);
    const int64_t sLeft = std::min<int64_t>(sl, sr), sTop = std::min<int64_t>(st, sb);
    const int64_t dW = std::llabs(dw), dH = std::llabs(dh);
    const int64_t sW = std::llabs(sw), sH = std::llabs(sh);

    const int64_t y0 = std::max<int64_t>(dTop, 0), y1 = std::min<int64_t>(dTop + dH, dst.Height());
    const int64_t x0 = std::max<int64_t>(dLeft, 0), x1 = std::min<int64_t>(dLeft + dW, dst.Width());
    uint32_t* to = dst.Pixels();
    for (int64_t y = y0; y < y1; ++y) {
        int64_t j = y - dTop;
        if (mirrorY) j = dH - 1 - j;
        // Nearest pixel: destination row j reads source row j * sH / dH.
        const int64_t sy = sTop + j * sH / dH;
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
