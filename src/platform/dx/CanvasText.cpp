// Text on a surface's canvas in the game's own screen font.
#include <algorithm>
#include <cstdint>

#include "art/Font.h"
#include "platform/dx/Surface.h"

namespace dx {

void TCanvas::DrawCanvasText(int x, int y, const std::string& text) {
    TDirectDrawSurface& s = surface_;
    const int64_t w = s.Width(), h = s.Height();
    if (w <= 0 || h <= 0) return;
    const uint32_t ink = PixelOf(Font.Color);
    const uint32_t paper = PixelOf(Brush.Color);
    const bool solid = Brush.Style == bsSolid;
    // The rows of the cell that lie on the surface, the same for every glyph.
    const int j0 = int(std::clamp<int64_t>(-int64_t(y), 0, art::FontCellHeight));
    const int j1 = int(std::clamp<int64_t>(h - y, 0, art::FontCellHeight));
    if (j0 >= j1 || x >= w) return;
    int64_t advance = 0;
    for (char ch : text) advance += art::FontGlyph(static_cast<unsigned char>(ch)).Advance;
    const int64_t first = std::max<int64_t>(x, 0), end = std::min<int64_t>(w, x + advance);
    if (first >= end) return;
    // A solid brush writes every pixel of the cells; a clear one only ink.
    const TDirectDrawSurface::TPixelsAt where =
        s.PixelsFor(int(first), int(int64_t(y) + j0), int(end), int(int64_t(y) + j1), solid);
    uint32_t* const pixels = where.Pixels;
    // 64-bit pen: a long text from near the int limit cannot overflow.
    int64_t pen = x;
    for (char ch : text) {
        if (pen >= w) break;  // the rest lies beyond the right edge
        const art::Glyph& g = art::FontGlyph(static_cast<unsigned char>(ch));
        const int64_t left = pen;
        pen += g.Advance;
        if (pen <= 0) continue;  // wholly left of the surface
        const int i0 = int(std::max<int64_t>(0, -left));
        const int i1 = int(std::min<int64_t>(g.Advance, w - left));
        for (int j = j0; j < j1; ++j) {
            uint32_t* row = pixels + size_t(int64_t(y) + j) * where.Stride;
            for (int i = i0; i < i1; ++i) {
                const size_t at = size_t(left + i);
                if (i < g.Width && g.Ink(i, j))
                    row[at] = ink;
                else if (solid)
                    row[at] = paper;
            }
        }
    }
}

}  // namespace dx
