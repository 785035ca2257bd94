// The image list: the stored pattern grids of the 22 pictures, the drawing of
// one pattern (clipping, mirroring, transparency, grid bounds) and the look-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/Font.h"
#include "platform/dx/DXImageList.h"
#include "platform/dx/Surface.h"

namespace {

using dx::RGBColor;
using dx::TColor;
using dx::TDirectDrawSurface;
using dx::TPictureCollectionItem;

// A pattern width or height of 0 means the whole picture in that direction. Chooser, stored as 0 x
// 19 with a one-row skip, is cut into rows only: each pattern is 314 wide, and 80 rows hold four
// of them.
struct StoredCase {
    const char* Name;
    int Width, Height, PatternWidth, PatternHeight, SkipWidth, SkipHeight;
    bool Transparent;
    TColor TransparentColor;
    // Written as a literal, so it checks PatternCount independently of the sizes beside it. World1
    // is 132 x 149: four 32-pixel columns with three skips between them take 131 pixels, and so do
    // four rows. The 18 rows left over are too few for a fifth, which gives 4 x 4 = 16.
    int Patterns;
};

// The 22 pictures in their stored order.
const StoredCase kStored[] = {
    {"World1", 132, 149, 32, 32, 1, 1, true, dx::clTeal, 16},
    {"Skarvo", 136, 82, 33, 40, 1, 1, true, dx::clTeal, 8},
    {"Bkg1", 320, 240, 0, 0, 0, 0, false, RGBColor(77, 100, 96), 1},
    {"Walker", 132, 82, 32, 40, 1, 1, true, dx::clTeal, 8},
    {"Fall", 132, 82, 32, 40, 1, 1, true, dx::clTeal, 8},
    {"WalkerShot", 132, 33, 32, 32, 1, 1, true, dx::clTeal, 4},
    {"Goal", 66, 41, 32, 40, 1, 1, true, dx::clTeal, 2},
    {"Treasure", 66, 41, 32, 40, 1, 1, true, dx::clTeal, 2},
    {"Icons", 36, 19, 17, 18, 1, 1, true, dx::clTeal, 2},
    {"Flyer", 132, 82, 32, 40, 1, 1, true, dx::clTeal, 8},
    {"FlyerShot", 132, 33, 32, 32, 1, 1, true, dx::clTeal, 4},
    {"Empty", 136, 82, 33, 40, 1, 1, false, dx::clMaroon, 8},
    {"Chooser", 314, 80, 0, 19, 0, 1, false, dx::clBlack, 4},
    {"Sentry", 132, 82, 32, 40, 1, 1, true, dx::clTeal, 8},
    {"SentryShot", 132, 33, 32, 32, 1, 1, true, dx::clTeal, 4},
    {"Arrow", 36, 16, 8, 15, 1, 1, true, RGBColor(217, 64, 106), 4},
    {"World2", 132, 149, 32, 32, 1, 1, true, dx::clTeal, 16},
    {"Bkg2", 320, 240, 0, 0, 0, 0, false, dx::clBlack, 1},
    {"Firework", 132, 82, 32, 40, 1, 1, true, dx::clTeal, 8},
    {"FireworkShot", 132, 33, 32, 32, 1, 1, true, dx::clBlack, 4},
    {"FireworkShot2", 132, 33, 32, 32, 1, 1, true, dx::clBlack, 4},
    {"Logo", 90, 23, 0, 0, 0, 0, false, dx::clBlack, 1},
};

TEST(PictureSet, HoldsTheStoredPicturesInOrder) {
    dx::TDXImageList list;
    // This has to be an ASSERT: the loop indexes the list by the table's length, so a shorter list
    // would be read past its end.
    ASSERT_EQ(list.Items.Items.size(), std::size(kStored));
    for (size_t i = 0; i < std::size(kStored); ++i) {
        const StoredCase& c = kStored[i];
        const TPictureCollectionItem& p = list.Items.Items[i];
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(p.Name, c.Name);
        EXPECT_EQ(p.Picture.Width, c.Width);
        EXPECT_EQ(p.Picture.Height, c.Height);
        EXPECT_EQ(p.Picture.Pixels.size(), size_t(c.Width) * size_t(c.Height));
        EXPECT_EQ(p.PatternWidth, c.PatternWidth);
        EXPECT_EQ(p.PatternHeight, c.PatternHeight);
        EXPECT_EQ(p.SkipWidth, c.SkipWidth);
        EXPECT_EQ(p.SkipHeight, c.SkipHeight);
        EXPECT_EQ(p.Transparent, c.Transparent);
        EXPECT_EQ(p.TransparentColor, c.TransparentColor);
        EXPECT_EQ(p.PatternCount(), c.Patterns);
        // A new list holds its pictures unbuilt, and drawing from them does nothing until Build or
        // BuildPictures has run.
        EXPECT_FALSE(p.Built);
    }
}

TEST(PictureSet, BuildAndFreeSetEveryPicturesState) {
    dx::TDXImageList list;
    // Both calls act on the whole list, and the picture's name is printed on failure because the
    // loop alone would not tell which one was left out.
    list.BuildPictures();
    for (const auto& p : list.Items.Items) EXPECT_TRUE(p.Built) << p.Name;
    list.FreePictures();
    for (const auto& p : list.Items.Items) EXPECT_FALSE(p.Built) << p.Name;
}

TEST(PictureSet, FindsNamesIgnoringCaseBuiltOrNot) {
    dx::TDXImageList list;
    // Comparing addresses shows that the look-up returns the stored item itself and not a copy or
    // another item of equal content. The pointer is also used after BuildPictures, so building
    // must leave the items where they are.
    TPictureCollectionItem* skarvo = &list.Items.Items[1];
    EXPECT_EQ(&list.Items.FindImage("Skarvo"), skarvo);
    EXPECT_EQ(&list.Items.FindImage("skarvo"), skarvo);
    list.BuildPictures();
    EXPECT_EQ(&list.Items.FindImage("SKARVO"), skarvo);
    EXPECT_EQ(&list.Items.FindImage("fireworkshot2"), &list.Items.Items[20]);
}

TEST(PictureSet, UnknownNameRaisesWithTheName) {
    dx::TDXImageList list;
    // "Skarvo " differs from a stored name only by its trailing blank, so the look-up must not
    // trim, and "World3" shares all but its last character with two stored names.
    for (const std::string name : {"Nobody", "Skarvo ", "World3", ""}) {
        try {
            list.Items.FindImage(name);
            // Reached only when FindImage returns. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << "found '" << name << "'";
        } catch (const dx::EPictureCollectionError& e) {
            EXPECT_EQ(e.Message(), "Image '" + name + "' not found");
        }
    }
}

// A 5 x 4 picture of two 2 x 2 patterns with one-pixel skips: column 2 and
// row 2 are skip lines, row 3 lies beyond the last whole pattern.
constexpr TColor A = 0x000001, B = 0x000002, C = 0x000003, D = 0x000004;
// F doubles as the transparent colour in Tiny, so it sits in the second pattern only and the first
// one is drawn complete.
constexpr TColor E = 0x000005, F = 0x000006, G = 0x000007, H = 0x000008;
constexpr TColor K = 0x00FF00;  // never drawn
constexpr uint32_t Back = 0x123456;

// Returned already built. The pixels are stored row by row, so pattern 0 is A B over C D at column
// 0, and pattern 1 is E F over G H at column 3, one pattern plus one skip further on.
TPictureCollectionItem Tiny() {
    TPictureCollectionItem p;
    p.Name = "Tiny";
    p.Picture.Width = 5;
    p.Picture.Height = 4;
    p.Picture.Pixels = {A, B, K, E, F,  //
                        C, D, K, G, H,  //
                        K, K, K, K, K,  //
                        K, K, K, K, K};
    p.PatternWidth = 2;
    p.PatternHeight = 2;
    p.SkipWidth = 1;
    p.SkipHeight = 1;
    p.Transparent = true;
    p.TransparentColor = F;
    p.Build();
    return p;
}

// Needed before each comparison, because drawing leaves clipped and transparent pixels as they
// were and an earlier pattern would show through. The 4 x 3 size is also built into Expected and
// Pixels as 12 pixels with a row length of 4.
void Reset(TDirectDrawSurface& s) {
    s.SetSize(4, 3);
    s.FillSurface(Back);
}

// The surface after drawing a 2 x 2 pattern (p q / r t, 0 for a left-out
// pixel) at (x, y) on the backdrop.
std::vector<uint32_t> Expected(int x, int y, std::vector<TColor> pattern) {
    // Starts as pure backdrop and takes over only the pattern pixels that land on the surface. At
    // (3, 1), A goes to index 1 * 4 + 3 = 7 and C to 2 * 4 + 3 = 11, while B and D would fall in
    // column 4 and are dropped.
    std::vector<uint32_t> out(12, Back);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Widened before adding, since x = INT_MAX with i = 1 would overflow an int. In 64
            // bits the sum is 2147483648 and simply fails the range test.
            const int64_t sx = int64_t(x) + i, sy = int64_t(y) + j;
            const TColor c = pattern[size_t(j * 2 + i)];
            if (c != 0 && sx >= 0 && sx < 4 && sy >= 0 && sy < 3)
                out[size_t(sy * 4 + sx)] = dx::PixelOf(c);
        }
    return out;
}

std::vector<uint32_t> Pixels(const TDirectDrawSurface& s) {
    // Copies the pixels out, so the result stays valid when the surface is later reset.
    return std::vector<uint32_t>(s.Pixels(), s.Pixels() + 12);
}

// Two columns fit because the last one needs no skip after it: 2 + 1 + 2 = 5. Down the picture, a
// second row of patterns would need 5 rows and there are 4.
TEST(DrawPattern, TinyPictureGrid) { EXPECT_EQ(Tiny().PatternCount(), 2); }

// The offsets cover full fits, a cut at each side and corner, positions just touching the outside,
// and the ends of the int range, where adding the pattern's size carelessly would overflow.
TEST(DrawPattern, ClipsAtEveryEdge) {
    const struct {
        int X, Y;
    } cases[] = {{0, 0},
                 {2, 1},
                 {-1, 0},
                 {3, 1},
                 {1, -1},
                 {1, 2},
                 {-1, -1},
                 {3, 2},
                 {-2, 0},
                 {4, 0},
                 {0, -2},
                 {0, 3},
                 {-50, 7},
                 {1000, 1000},
                 {INT_MIN, INT_MIN},
                 {INT_MAX, INT_MAX},
                 {INT_MIN, 0}};
    const TPictureCollectionItem p = Tiny();
    TDirectDrawSurface s;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.X << "," << c.Y);
        Reset(s);
        p.DrawPattern(s, c.X, c.Y, 0);
        EXPECT_EQ(Pixels(s), Expected(c.X, c.Y, {A, B, C, D}));
        Reset(s);
        p.DrawPatternMirrored(s, c.X, c.Y, 0);
        // Mirroring swaps the columns inside the pattern, and clipping applies to the swapped
        // result: at (3, 1) the surface shows B and D, where the plain drawing shows A and C.
        EXPECT_EQ(Pixels(s), Expected(c.X, c.Y, {B, A, D, C}));
    }
}

TEST(DrawPattern, LeavesOutTheTransparentColourOnlyWhenTransparent) {
    TPictureCollectionItem p = Tiny();
    TDirectDrawSurface s;
    Reset(s);
    p.DrawPattern(s, 1, 1, 1);
    // F is the second pixel of pattern 1, so its place keeps the backdrop. Mirrored, the gap moves
    // to the left with it.
    EXPECT_EQ(Pixels(s), Expected(1, 1, {E, 0, G, H}));
    Reset(s);
    p.DrawPatternMirrored(s, 1, 1, 1);
    EXPECT_EQ(Pixels(s), Expected(1, 1, {0, E, H, G}));
    // Changed without a new Build, so the drawing has to consult the flag at the time of the call.
    p.Transparent = false;
    Reset(s);
    p.DrawPattern(s, 1, 1, 1);
    EXPECT_EQ(Pixels(s), Expected(1, 1, {E, F, G, H}));
}

TEST(DrawPattern, NothingForAPatternOutsideTheGridOrWhileNotBuilt) {
    TPictureCollectionItem p = Tiny();
    TDirectDrawSurface s;
    // Valid patterns are 0 and 1. Pattern 2 would begin in row 3 of the picture, where just one
    // spare row is left, so it must be refused and not drawn in part.
    for (int pattern : {-1, 2, 3, 100, INT_MIN, INT_MAX}) {
        Reset(s);
        p.DrawPattern(s, 0, 0, pattern);
        // Drawn without a reset in between: neither call may touch the surface, so one comparison
        // covers both.
        p.DrawPatternMirrored(s, 0, 0, pattern);
        EXPECT_EQ(Pixels(s), std::vector<uint32_t>(12, Back)) << pattern;
    }
    // After Free even the valid patterns 0 and 1 draw nothing.
    p.Free();
    Reset(s);
    p.DrawPattern(s, 0, 0, 0);
    p.DrawPatternMirrored(s, 1, 1, 1);
    EXPECT_EQ(Pixels(s), std::vector<uint32_t>(12, Back));
}

TEST(DrawPattern, NeverDrawsSkipLinesOrSpareRows) {
    // A surface larger than the picture, drawn with every pattern at every
    // offset that overlaps it: the skip colour never appears.
    const TPictureCollectionItem p = Tiny();
    TDirectDrawSurface s;
    s.SetSize(6, 6);
    // Offsets -2 and 6 put the 2 x 2 pattern just outside the 6 x 6 surface, and -1 and 5 leave
    // half of it inside, so wrong clipping would pull in pixels next to the pattern in the
    // picture.
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int y = -2; y <= 6; ++y)
            for (int x = -2; x <= 6; ++x) {
                p.DrawPattern(s, x, y, pattern);
                p.DrawPatternMirrored(s, x, y, pattern);
            }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_NE(s.Pixel(x, y), dx::PixelOf(K));
}

// The game's pictures drawn whole onto a surface the size of one pattern.
std::vector<uint32_t> DrawnPattern(const TPictureCollectionItem& p, int pattern, uint32_t back) {
    // Follows the rule that 0 means the full picture size, which makes a Chooser pattern 314 x 19.
    const int w = p.PatternWidth ? p.PatternWidth : p.Picture.Width;
    const int h = p.PatternHeight ? p.PatternHeight : p.Picture.Height;
    TDirectDrawSurface s;
    s.SetSize(w, h);
    // Pixels the pattern leaves out keep this colour, so the caller picks one it can recognise in
    // the result.
    s.FillSurface(back);
    p.DrawPattern(s, 0, 0, pattern);
    return std::vector<uint32_t>(s.Pixels(), s.Pixels() + size_t(w) * size_t(h));
}

TEST(PictureArt, EmptyShowsAThinRedEOnMaroonThenTwoTealBlanks) {
    dx::TDXImageList list;
    list.BuildPictures();
    const TPictureCollectionItem& empty = list.Items.FindImage("Empty");
    EXPECT_FALSE(empty.Transparent);
    // These are surface pixels, with red in the high byte, whereas a TColor has red in the low
    // byte.
    const uint32_t maroon = 0x800000, red = 0xFF0000, teal = 0x008080;
    // Drawn over 0 while the loop draws over 0x010203. The two agree for pattern 0 only if no
    // pixel is left out, so the comparison also proves the picture opaque.
    const std::vector<uint32_t> first = DrawnPattern(empty, 0, 0);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint32_t> px = DrawnPattern(empty, i, 0x010203);
        if (i >= 6) {
            EXPECT_EQ(px, std::vector<uint32_t>(33 * 40, teal));
            continue;
        }
        EXPECT_EQ(px, first);
        auto at = [&](int x, int y) { return px[size_t(y) * 33 + size_t(x)]; };
        int redCount = 0;
        for (uint32_t v : px) {
            EXPECT_TRUE(v == maroon || v == red);
            redCount += v == red;
        }
        // An E: one long upright stroke and three bars leaving it to the right,
        // all one pixel thin (no 2 x 2 block of red anywhere).
        int upright = 0, bars = 0;
        for (int x = 0; x < 33; ++x) {
            int run = 0, best = 0;
            // run counts the red pixels in a row so far and falls back to 0 at any other colour;
            // best keeps the longest such run in the column.
            for (int y = 0; y < 40; ++y) best = std::max(best, run = at(x, y) == red ? run + 1 : 0);
            // The bars are one pixel thin, so a column crossing them has runs of 1 and stays far
            // below 16.
            if (best >= 16) ++upright;
        }
        for (int y = 0; y < 40; ++y) {
            int run = 0, best = 0;
            for (int x = 0; x < 33; ++x) best = std::max(best, run = at(x, y) == red ? run + 1 : 0);
            if (best >= 8) ++bars;
        }
        EXPECT_EQ(upright, 1);
        EXPECT_EQ(bars, 3);
        // Both loops stop one short of the edge because the check also reads the neighbours at x +
        // 1 and y + 1.
        for (int y = 0; y + 1 < 40; ++y)
            for (int x = 0; x + 1 < 33; ++x)
                EXPECT_FALSE(at(x, y) == red && at(x + 1, y) == red && at(x, y + 1) == red &&
                             at(x + 1, y + 1) == red);
        EXPECT_GT(redCount, 30);
    }
}

TEST(PictureArt, ArrowBandsRunThroughItsFourPatterns) {
    dx::TDXImageList list;
    list.BuildPictures();
    const TPictureCollectionItem& arrow = list.Items.FindImage("Arrow");
    // Drawn over white: the bands show as white holes inside the black-edged
    // arrow, and the arrow's own black surround stays black.
    std::set<std::vector<uint32_t>> seen;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint32_t> px = DrawnPattern(arrow, i, 0xFFFFFF);
        // Holds positions as row * 8 + column, so 19 means column 3 of row 2. Patterns with the
        // same holes give equal lists and collapse into one entry of the set.
        std::vector<uint32_t> holes;
        for (size_t k = 0; k < px.size(); ++k)
            if (px[k] == 0xFFFFFF) holes.push_back(uint32_t(k));
        EXPECT_FALSE(holes.empty());
        seen.insert(holes);
    }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace

namespace {

// Sprites have hard edges: a pixel is the transparent colour exactly or a
// colour plainly unlike it, so no near-teal (or near-black) fringe shows
// round a sprite drawn over the background.
TEST(PictureArt, NoPixelIsNearlyTheTransparentColour) {
    dx::TDXImageList list;
    for (const TPictureCollectionItem& p : list.Items.Items) {
        if (!p.Transparent) continue;
        const TColor t = p.TransparentColor;
        // Starts above the largest possible difference of 255, so a picture with no other colour
        // than the transparent one passes.
        int nearest = 256;
        for (TColor c : p.Picture.Pixels) {
            if (c == t) continue;
            // The distance is the largest difference in a single channel. Against teal (0, 128,
            // 128), the colour (0, 128, 100) is 28 away and would fail, while (0, 128, 80) is 48
            // away and passes.
            int d = 0;
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs(int((c >> shift) & 0xFF) - int((t >> shift) & 0xFF)));
            nearest = std::min(nearest, d);
        }
        EXPECT_GE(nearest, 40) << p.Name;
    }
}

// WCAG 2 relative luminance of a colour (0 black .. 1 white).
double Luminance(TColor c) {
    // Undoes the sRGB curve, which is linear near black and a power above that, so that the
    // weighted sum below measures light and not stored byte values.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // Red is the low byte of a TColor. The three weights add up to 1, which makes white exactly 1.
    return 0.2126 * channel(int(c & 0xFF)) + 0.7152 * channel(int((c >> 8) & 0xFF)) +
           0.0722 * channel(int((c >> 16) & 0xFF));
}

// White has luminance 1, hence 1 + 0.05 on top. The result runs from 1.05 / 1.05 = 1 for white to
// 1.05 / 0.05 = 21 for black, and lighter colours give less.
double ContrastWithWhite(TColor c) { return 1.05 / (Luminance(c) + 0.05); }

TEST(PictureArt, ContrastMeasureMatchesKnownRatios) {
    EXPECT_NEAR(ContrastWithWhite(RGBColor(0, 0, 0)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastWithWhite(RGBColor(255, 255, 255)), 1.0, 1e-9);
    // #777777 is the usual example of a grey just short of 4.5:1.
    EXPECT_NEAR(ContrastWithWhite(RGBColor(0x77, 0x77, 0x77)), 4.48, 0.01);
}

// The treasure counters write white text from (20, 4) and (20, 23) straight
// onto the unscrolled background: every background pixel behind their text
// cells, as wide as the longest number they can show, keeps white readable.
TEST(PictureArt, CounterTextStaysReadableOnBothBackgrounds) {
    // Taking the widest glyph for all eleven places gives an upper bound on the text's width,
    // whichever digits are shown.
    int widest = 0;
    for (char c : std::string("-0123456789"))
        widest = std::max(widest, art::FontGlyph(static_cast<unsigned char>(c)).Advance);
    const int width = widest * 11;  // "-2147483648" has eleven characters
    // Not built, since the test reads the stored pixels directly and draws nothing.
    dx::TDXImageList list;
    for (const char* name : {"Bkg1", "Bkg2"}) {
        const TPictureCollectionItem& p = list.Items.FindImage(name);
        // Begins at the highest ratio there is, so any lighter pixel replaces it and its position
        // can be named on failure.
        double worst = 21.0;
        int worstX = 0, worstY = 0;
        for (int top : {4, 23})
            for (int y = top; y < top + art::FontCellHeight; ++y)
                for (int x = 20; x < 20 + width; ++x) {
                    const double ratio = ContrastWithWhite(p.Picture.At(x, y));
                    if (ratio < worst) {
                        worst = ratio;
                        worstX = x;
                        worstY = y;
                    }
                }
        EXPECT_GE(worst, 4.5) << name << " at (" << worstX << ", " << worstY << ")";
    }
}

}  // namespace
