// Text on a surface's canvas in the screen font.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "art/Font.h"
#include "platform/dx/Surface.h"

namespace {

using dx::TDirectDrawSurface;

// The tests draw text through one helper onto small surfaces filled with this colour, then read
// the pixels back one by one. It differs from every text and brush colour used here, so a pixel
// still holding it was not drawn on, and one that lost it was. The expected pixels come from the
// font's own glyph data, so the drawing is checked against the font and not against stored
// pictures.
constexpr uint32_t Back = 0x123456;

void Prepare(TDirectDrawSurface& s, int w, int h) {
    s.SetSize(w, h);
    s.FillSurface(Back);
}

// Sets brush and font anew on each call, so no test depends on what the canvas held before. With
// the default clear brush the brush colour should not show. The canvas is released before
// returning, and the tests read pixels only after that.
void Write(TDirectDrawSurface& s, int x, int y, const std::string& text, dx::TColor colour,
           dx::TBrushStyle style = dx::bsClear, dx::TColor brush = dx::clWhite) {
    dx::TCanvas& c = s.SurfaceCanvas();
    c.Brush.Style = style;
    c.Brush.Color = brush;
    c.Font.Color = colour;
    c.Font.Size = 8;
    c.DrawCanvasText(x, y, text);
    s.ReleaseCanvas();
}

TEST(ScreenFont, WidthsLikeTheClassicFace) {
    const struct {
        char C;
        int Advance;
    } cases[] = {{' ', 3}, {'i', 2}, {'l', 2}, {'m', 8}, {'a', 6}, {'e', 6},
                 {'n', 6}, {'o', 6}, {'0', 6}, {'5', 6}, {'9', 6}};
    for (const auto& c : cases) EXPECT_EQ(art::FontGlyph(uint8_t(c.C)).Advance, c.Advance) << c.C;
    for (int c = 'a'; c <= 'z'; ++c) {
        const int a = art::FontGlyph(uint8_t(c)).Advance;
        EXPECT_TRUE(a >= 2 && a <= 8) << char(c);
    }
    // Advances simply add up, with no extra space between characters: 8 + 2 + 3 + 6 = 19.
    EXPECT_EQ(art::TextWidth("mi 0"), 8 + 2 + 3 + 6);
}

TEST(ScreenFont, EveryPrintableCharacterButSpaceHasInk) {
    for (int c = 33; c <= 126; ++c) {
        const art::Glyph& g = art::FontGlyph(uint8_t(c));
        int ink = 0;
        for (int y = 0; y < art::FontCellHeight; ++y)
            for (int x = 0; x < g.Width; ++x) ink += g.Ink(x, y);
        EXPECT_GT(ink, 0) << char(c);
    }
}

TEST(CanvasText, ClearBrushTouchesOnlyTheInk) {
    TDirectDrawSurface s;
    Prepare(s, 40, 20);
    const std::string text = "Hi, m!";
    Write(s, 3, 2, text, dx::RGBColor(255, 255, 0));
    // Exactly the glyphs' ink is yellow; everything else, the gaps between
    // the glyphs included, keeps the backdrop.
    int pen = 3, inked = 0;
    // One flag per pixel, row by row, 40 to a row. The text must fit the 40 by 20 surface, since a
    // column past 39 would mark the next row instead.
    std::vector<bool> ink(40 * 20, false);
    for (char ch : text) {
        const art::Glyph& g = art::FontGlyph(uint8_t(ch));
        for (int y = 0; y < art::FontCellHeight; ++y)
            for (int x = 0; x < g.Width; ++x)
                if (g.Ink(x, y)) ink[size_t((2 + y) * 40 + pen + x)] = true;
        // The pen moves by the advance, not by the glyph's width, as the two may differ.
        pen += g.Advance;
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool on = ink[size_t(y * 40 + x)];
            inked += on;
            EXPECT_EQ(s.Pixel(x, y), on ? 0xFFFF00u : Back) << x << "," << y;
        }
    // Guards against an empty pass: without any ink the loop above would only compare backdrop
    // with backdrop.
    EXPECT_GT(inked, 20);
}

TEST(CanvasText, SolidBrushFillsTheCells) {
    TDirectDrawSurface s;
    Prepare(s, 30, 16);
    Write(s, 2, 1, "ab", dx::clWhite, dx::bsSolid, dx::RGBColor(0, 0, 255));
    const int w = int(art::TextWidth("ab"));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            // The cells span columns 2 to 2 + w - 1 and start at row 1; the far edges are
            // exclusive.
            const bool inCell = x >= 2 && x < 2 + w && y >= 1 && y < 1 + art::FontCellHeight;
            const uint32_t p = s.Pixel(x, y);
            if (inCell)
                EXPECT_TRUE(p == 0xFFFFFF || p == 0x0000FF) << x << "," << y;
            else
                EXPECT_EQ(p, Back) << x << "," << y;
        }
}

TEST(CanvasText, LongTextClipsInsideTheSurface) {
    const std::string text(1000, 'W');
    // Starts on, across and beyond each edge. At {0, 17} the band begins just below the last row,
    // 16, so nothing may change; at {-2, 16} only that last row can.
    const struct {
        int X, Y;
    } cases[] = {{0, 0},   {30, 5},           {-5000, 5},   {-3, -6},     {10, 12},
                 {0, -13}, {0, 17},           {INT_MAX, 0}, {INT_MIN, 0}, {INT_MAX - 5, INT_MAX},
                 {-2, 16}, {INT_MIN, INT_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.X << "," << c.Y);
        TDirectDrawSurface s;
        Prepare(s, 40, 17);
        Write(s, c.X, c.Y, text, dx::clWhite, dx::bsSolid, dx::clBlack);
        // Only the part of the text's band that lies on the surface changes:
        // nothing wraps round into earlier rows or columns.
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 40; ++x) {
                // Compared in 64 bits, because a start at INT_MAX plus the cell height would
                // overflow an int.
                const bool inBand = int64_t(x) >= c.X && int64_t(x) < c.X + art::TextWidth(text) &&
                                    int64_t(y) >= c.Y &&
                                    int64_t(y) < int64_t(c.Y) + art::FontCellHeight;
                if (!inBand)
                    EXPECT_EQ(s.Pixel(x, y), Back) << x << "," << y;
                else
                    EXPECT_NE(s.Pixel(x, y), Back) << x << "," << y;
            }
    }
}

TEST(CanvasText, BytesWithoutAGlyphShowABox) {
    // Control characters, the tab included, and bytes from 0x7F up must leave a visible mark.
    for (const char ch : {'\x01', '\t', '\x7f', '\x80', '\xC8', '\xFF'}) {
        TDirectDrawSurface s;
        Prepare(s, 12, 13);
        Write(s, 0, 0, std::string(1, ch), dx::clWhite);
        int ink = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 12; ++x) ink += s.Pixel(x, y) == 0xFFFFFF;
        EXPECT_GT(ink, 8) << int(uint8_t(ch));
    }
}

TEST(CanvasText, EmptyTextAndEmptySurfaceDrawNothing) {
    TDirectDrawSurface s;
    Prepare(s, 5, 5);
    Write(s, 0, 0, "", dx::clWhite, dx::bsSolid, dx::clBlack);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s.Pixel(x, y), Back);
    // Never given a size, so drawing must cope with having no pixels at all.
    TDirectDrawSurface none;
    Write(none, 0, 0, "text", dx::clWhite, dx::bsSolid, dx::clBlack);
    EXPECT_EQ(none.Width(), 0);
}

}  // namespace
