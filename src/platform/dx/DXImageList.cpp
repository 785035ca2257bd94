#include "platform/dx/DXImageList.h"

#include <algorithm>
#include <cstring>

#include "art/Pictures.h"
#include "platform/dx/PixelRows.h"

namespace dx {
namespace {

// The pattern grid of a picture from its stored settings.
TPictureCollectionItem::TGrid GridOf(const TPictureCollectionItem& item) {
    TPictureCollectionItem::TGrid g;
    g.Width = item.PatternWidth != 0 ? item.PatternWidth : item.Picture.Width;
    g.Height = item.PatternHeight != 0 ? item.PatternHeight : item.Picture.Height;
    const int stepX = g.Width + item.SkipWidth;
    const int stepY = g.Height + item.SkipHeight;
    if (g.Width <= 0 || g.Height <= 0 || stepX <= 0 || stepY <= 0) return g;
    g.Columns = std::max((item.Picture.Width + item.SkipWidth) / stepX, 0);
    g.Count = g.Columns * std::max((item.Picture.Height + item.SkipHeight) / stepY, 0);
    return g;
}

// Draws the pattern with its top-left at (x, y), only within `clip`.
void DrawClipped(const TPictureCollectionItem& item, TDirectDrawSurface& dest, int x, int y,
                 int pattern, bool mirrored, const TRect& clip) {
    const TPictureCollectionItem::TGrid& g = item.Grid;
    const int sx = (pattern % g.Columns) * (g.Width + item.SkipWidth);
    const int sy = (pattern / g.Columns) * (g.Height + item.SkipHeight);
    // A whole pattern lies inside the picture (the grid counts only whole
    // ones), so only the destination needs clipping. 64-bit bounds keep a
    // position near the int limits from overflowing.
    const int i0 = int(std::clamp<int64_t>(int64_t(clip.Left) - x, 0, g.Width));
    const int j0 = int(std::clamp<int64_t>(int64_t(clip.Top) - y, 0, g.Height));
    const int i1 = int(std::clamp<int64_t>(int64_t(clip.Right) - x, 0, g.Width));
    const int j1 = int(std::clamp<int64_t>(int64_t(clip.Bottom) - y, 0, g.Height));
    if (i0 >= i1 || j0 >= j1) return;
    const TDirectDrawSurface::TPixelsAt at =
        dest.PixelsFor(x + i0, y + j0, x + i1, y + j1, !item.Transparent);
    uint32_t* const pixels = at.Pixels;
    const size_t destWidth = at.Stride;
    const int picWidth = item.Picture.Width;
    const uint32_t key = PixelOf(item.TransparentColor);
    const TPictureCollectionItem::TRowSpan* spans =
        item.RowSpans.data() + size_t(pattern % g.Columns);
    for (int j = j0; j < j1; ++j) {
        const TPictureCollectionItem::TRowSpan span =
            item.Transparent ? spans[size_t(sy + j) * size_t(g.Columns)]
                             : TPictureCollectionItem::TRowSpan{0, uint16_t(g.Width), false};
        // The drawn part of the row, as it lands on the surface.
        const int b = mirrored ? g.Width - span.End : span.Begin;
        const int e = mirrored ? g.Width - span.Begin : span.End;
        const int from = std::max(i0, b), to = std::min(i1, e);
        if (from >= to) continue;
        const int n = to - from;
        const uint32_t* src =
            item.Picture.Pixels.data() + size_t(sy + j) * size_t(picWidth) + size_t(sx);
        uint32_t* row = pixels + size_t(y + j) * destWidth + size_t(x + from);
        if (mirrored) {
            const uint32_t* last = src + (g.Width - 1 - from);
            if (span.Keyed)
                rows::CopyMirroredKeyed(row, last, n, key);
            else
                rows::CopyMirrored(row, last, n);
        } else if (span.Keyed) {
            rows::CopyKeyed(row, src + from, n, key);
        } else {
            std::memcpy(row, src + from, size_t(n) * 4);
        }
    }
}

void Redo(const void* what, TDirectDrawSurface& dest, int x, int y, int pattern, bool mirrored,
          const TRect& clip) {
    DrawClipped(*static_cast<const TPictureCollectionItem*>(what), dest, x, y, pattern, mirrored,
                clip);
}

void Draw(const TPictureCollectionItem& item, TDirectDrawSurface& dest, int x, int y, int pattern,
          bool mirrored) {
    if (!item.Built) return;
    // The image list's pictures are never const themselves: one that waits
    // to be painted is painted at its first draw.
    if (!item.Painted()) const_cast<TPictureCollectionItem&>(item).Paint();
    if (pattern < 0 || pattern >= item.Grid.Count) return;
    // The pattern's rectangle on the surface, 64-bit so that a position
    // near the int limits cannot overflow.
    const TRect on{int(std::clamp<int64_t>(x, 0, dest.Width())),
                   int(std::clamp<int64_t>(y, 0, dest.Height())),
                   int(std::clamp<int64_t>(int64_t(x) + item.Grid.Width, 0, dest.Width())),
                   int(std::clamp<int64_t>(int64_t(y) + item.Grid.Height, 0, dest.Height()))};
    if (on.Empty()) return;
    // An opaque pattern over the whole surface (the play field's background
    // on every frame) is drawn only where the last one no longer shows.
    TDirectDrawSurface* whole = !item.Transparent && x == 0 && y == 0
                                    ? dest.WholeCoverTarget(item.Grid.Width, item.Grid.Height)
                                    : nullptr;
    if (whole) {
        struct TCover {
            const TPictureCollectionItem& Item;
            TDirectDrawSurface& Dest;
            int Pattern;
            bool Mirrored;
        } cover{item, *whole, pattern, mirrored};
        whole->CoverWhole(
            {&item, item.Version, pattern, mirrored},
            [](const void* context, const TRect& r) {
                const TCover& c = *static_cast<const TCover*>(context);
                DrawClipped(c.Item, c.Dest, 0, 0, c.Pattern, c.Mirrored, r);
            },
            &cover);
        return;
    }
    DrawClipped(item, dest, x, y, pattern, mirrored,
                dest.DrawNow(on, {&Redo, &item, x, y, pattern, mirrored}));
}

// Picture names are plain ASCII; folding by hand keeps the lookup, which
// runs for every tile and actor drawn, clear of the locale machinery.
constexpr char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

}  // namespace

int TPictureCollectionItem::PatternCount() const { return GridOf(*this).Count; }

void TPictureCollectionItem::DrawPattern(TDirectDrawSurface& dest, int x, int y,
                                         int pattern) const {
    Draw(*this, dest, x, y, pattern, false);
}

void TPictureCollectionItem::DrawPatternMirrored(TDirectDrawSurface& dest, int x, int y,
                                                 int pattern) const {
    Draw(*this, dest, x, y, pattern, true);
}

TPictureCollectionItem& TPictureCollection::FindImage(const std::string& name) {
    for (TPictureCollectionItem& item : Items)
        if (SameTextIgnoringCase(item.Name, name)) return item;
    throw EPictureCollectionError("Image '" + name + "' not found");
}

TDXImageList::TDXImageList(TPaintTime when) {
    Items.Items = art::MakeGamePictures(when == PaintNow);
}

void TPictureCollectionItem::Paint() {
    if (Painted()) return;
    Picture.Pixels.assign(size_t(std::max(Picture.Width, 0)) * size_t(std::max(Picture.Height, 0)),
                          PaintBackground);
    Picture.InSurfaceFormat = false;
    void (*paint)(TDIB&) = PaintLater;
    PaintLater = nullptr;
    ++Version;
    paint(Picture);
    if (Built) Prepare();
}

void TPictureCollectionItem::Build() {
    if (Built) Free();
    ++Version;
    Grid = GridOf(*this);
    Built = true;
    if (Painted()) Prepare();
}

void TPictureCollectionItem::Prepare() {
    RowSpans.assign(size_t(std::max(Picture.Height, 0)) * size_t(Grid.Columns), TRowSpan{});
    for (int y = 0; y < Picture.Height; ++y) {
        for (int c = 0; c < Grid.Columns; ++c) {
            const int x0 = c * (Grid.Width + SkipWidth);
            TRowSpan& span = RowSpans[size_t(y) * size_t(Grid.Columns) + size_t(c)];
            // As the picture draws when marked transparent; drawing reads
            // the mark itself.
            const auto drawn = [&](int i) { return Picture.At(x0 + i, y) != TransparentColor; };
            int b = 0, e = Grid.Width;
            while (b < e && !drawn(b)) ++b;
            while (e > b && !drawn(e - 1)) --e;
            span.Begin = uint16_t(b);
            span.End = uint16_t(e);
            for (int i = b; i < e && !span.Keyed; ++i) span.Keyed = !drawn(i);
        }
    }
    if (!Picture.InSurfaceFormat) {
        for (uint32_t& p : Picture.Pixels) p = PixelOf(p);
        Picture.InSurfaceFormat = true;
    }
}

void TPictureCollectionItem::Free() {
    Built = false;
    RowSpans.clear();
    RowSpans.shrink_to_fit();
    if (Picture.InSurfaceFormat) {
        for (uint32_t& p : Picture.Pixels) p = ColorOf(p);
        Picture.InSurfaceFormat = false;
    }
}

void TDXImageList::BuildPictures() {
    for (TPictureCollectionItem& item : Items.Items) item.Build();
}

void TDXImageList::FreePictures() {
    for (TPictureCollectionItem& item : Items.Items) item.Free();
}

bool TDXImageList::PaintOne() {
    for (TPictureCollectionItem& item : Items.Items) {
        if (!item.Painted()) {
            item.Paint();
            return true;
        }
    }
    return false;
}

}  // namespace dx
