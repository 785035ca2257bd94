#include "platform/dx/DXImageList.h"

#include <algorithm>
#include <cctype>

#include "art/Pictures.h"

namespace dx {
namespace {

// The pattern grid of a picture from its stored settings.
struct PatternGrid {
    int Width = 0, Height = 0;  // of one pattern
    int Columns = 0, Rows = 0;
};

PatternGrid GridOf(const TPictureCollectionItem& item) {
    PatternGrid g;
    g.Width = item.PatternWidth != 0 ? item.PatternWidth : item.Picture.Width;
    g.Height = item.PatternHeight != 0 ? item.PatternHeight : item.Picture.Height;
    const int stepX = g.Width + item.SkipWidth;
    const int stepY = g.Height + item.SkipHeight;
    if (g.Width <= 0 || g.Height <= 0 || stepX <= 0 || stepY <= 0) return g;
    g.Columns = std::max((item.Picture.Width + item.SkipWidth) / stepX, 0);
    g.Rows = std::max((item.Picture.Height + item.SkipHeight) / stepY, 0);
    return g;
}

void Draw(const TPictureCollectionItem& item, TDirectDrawSurface& dest, int x, int y, int pattern,
          bool mirrored) {
    if (!item.Built) return;
    const PatternGrid g = GridOf(item);
    if (pattern < 0 || pattern >= g.Columns * g.Rows) return;
    const int sx = (pattern % g.Columns) * (g.Width + item.SkipWidth);
    const int sy = (pattern / g.Columns) * (g.Height + item.SkipHeight);
    // A whole pattern lies inside the picture (the grid counts only whole
    // ones), so only the destination needs clipping. 64-bit bounds keep a
    // position near the int limits from overflowing.
    const int i0 = int(std::clamp<int64_t>(-int64_t(x), 0, g.Width));
    const int j0 = int(std::clamp<int64_t>(-int64_t(y), 0, g.Height));
    const int i1 = int(std::clamp<int64_t>(int64_t(dest.Width()) - x, 0, g.Width));
    const int j1 = int(std::clamp<int64_t>(int64_t(dest.Height()) - y, 0, g.Height));
    const TDIB& pic = item.Picture;
    for (int j = j0; j < j1; ++j) {
        const TColor* src = &pic.Pixels[size_t(sy + j) * size_t(pic.Width) + size_t(sx)];
        uint32_t* row = dest.Pixels() + size_t(y + j) * size_t(dest.Width());
        for (int i = i0; i < i1; ++i) {
            const TColor c = src[mirrored ? g.Width - 1 - i : i];
            if (item.Transparent && c == item.TransparentColor) continue;
            row[x + i] = PixelOf(c);
        }
    }
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) ==
                      std::tolower(static_cast<unsigned char>(q));
           });
}

}  // namespace

int TPictureCollectionItem::PatternCount() const {
    const PatternGrid g = GridOf(*this);
    return g.Columns * g.Rows;
}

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

TDXImageList::TDXImageList() { Items.Items = art::MakeGamePictures(); }

void TDXImageList::BuildPictures() {
    for (TPictureCollectionItem& item : Items.Items) item.Built = true;
}

void TDXImageList::FreePictures() {
    for (TPictureCollectionItem& item : Items.Items) item.Built = false;
}

}  // namespace dx
