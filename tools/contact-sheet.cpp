// Art viewer: writes the game's pictures and screen font as one PNG contact
// sheet, or (--scene) sample frames composed through the real drawing code.
//
//   contact-sheet OUT.png          every picture at 1:1 (as stored, and drawn
//                                  over grey) and at 3:1 with its pattern grid
//                                  and numbers; then the font's glyphs
//   contact-sheet --scene OUT.png  a play frame of each world (with a pit and
//                                  the treasure counters) and a chooser
//                                  frame, at 1:1 and at 2:1
//   contact-sheet --picture NAME OUT.png   one picture's part of the sheet
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art/Font.h"
#include "platform/dx/DXImageList.h"
#include "platform/dx/Surface.h"
#include "platform/headless/PngWriter.h"

namespace {

using dx::TDirectDrawSurface;
using dx::TPictureCollectionItem;

// The three constants are pixel values that go straight into SetPixel and FillSurface. They are
// not dx::TColor values, which Text takes for its letters and which RawPicture must first turn
// into pixels with PixelOf.
constexpr uint32_t kSheetBack = 0x282830;
constexpr uint32_t kDrawnBack = 0x808080;
constexpr uint32_t kGridLine = 0xFFE040;

// Sets all the brush and font state it relies on at each call, so nothing carries over from the
// text before. A boxed text gets a solid black ground, which keeps pattern numbers readable on top
// of a picture; otherwise whatever lies beneath shows between the strokes.
void Text(TDirectDrawSurface& s, int x, int y, const std::string& text, dx::TColor colour,
          bool boxed = false) {
    dx::TCanvas& c = s.SurfaceCanvas();
    c.Brush.Style = boxed ? dx::bsSolid : dx::bsClear;
    c.Brush.Color = dx::clBlack;
    c.Font.Color = colour;
    c.DrawCanvasText(x, y, text);
    s.ReleaseCanvas();
}

// Clips the rectangle to the surface on all four sides, so callers such as Frame may pass
// positions that lie partly outside, even negative ones.
void Rect(TDirectDrawSurface& s, int x, int y, int w, int h, uint32_t p) {
    for (int j = std::max(y, 0); j < std::min(y + h, s.Height()); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, s.Width()); ++i) s.SetPixel(i, j, p);
}

// The one-pixel lines lie inside the w by h box, hence the - 1 on the far sides. A caller who
// wants a border around something must pass a box two pixels larger each way.
void Frame(TDirectDrawSurface& s, int x, int y, int w, int h, uint32_t p) {
    Rect(s, x, y, w, 1, p);
    Rect(s, x, y + h - 1, w, 1, p);
    Rect(s, x, y, 1, h, p);
    Rect(s, x + w - 1, y, 1, h, p);
}

// Copies a surface onto another at a whole-number scale.
void Blow(TDirectDrawSurface& to, int x, int y, const TDirectDrawSurface& from, int scale) {
    for (int j = 0; j < from.Height() * scale; ++j)
        for (int i = 0; i < from.Width() * scale; ++i) {
            // Clipping is done per target pixel, so a picture too large for the sheet is cut off.
            // The integer division repeats each source pixel: at scale 3, columns 0 to 2 read
            // source column 0 and columns 3 to 5 read column 1. Every pixel is copied, with no
            // regard to transparency.
            const int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= to.Width() || ty >= to.Height()) continue;
            to.SetPixel(tx, ty, from.Pixel(i / scale, j / scale));
        }
}

// Resizes the surface to the picture and copies each pixel without looking at Transparent, so the
// parts that DrawPattern would leave out can be seen here.
void RawPicture(TDirectDrawSurface& s, const TPictureCollectionItem& p) {
    s.SetSize(p.Picture.Width, p.Picture.Height);
    for (int y = 0; y < p.Picture.Height; ++y)
        for (int x = 0; x < p.Picture.Width; ++x) s.SetPixel(x, y, dx::PixelOf(p.Picture.At(x, y)));
}

struct Grid {
    int Pw, Ph, Columns, Count;
};
// A pattern size of 0 stands for the whole picture, which then forms a grid of one column.
Grid GridOf(const TPictureCollectionItem& p) {
    Grid g;
    g.Pw = p.PatternWidth ? p.PatternWidth : p.Picture.Width;
    g.Ph = p.PatternHeight ? p.PatternHeight : p.Picture.Height;
    // The last column has no skip after it, so one is added before dividing. With three 32-pixel
    // patterns and a skip of 2 the picture is 100 wide: 102 / 34 gives 3, where 100 / 34 would
    // give 2.
    g.Columns = (p.Picture.Width + p.SkipWidth) / (g.Pw + p.SkipWidth);
    g.Count = p.PatternCount();
    return g;
}

// Holds only a pointer to the picture, so the image list must outlive it and must not change while
// sections are in use.
struct Section {
    const TPictureCollectionItem* Picture;
    int W, H;  // of the whole section
};

constexpr int kLabel = 16;
constexpr int kGap = 12;

// Has to agree with the layout in DrawSection: two 1:1 copies stacked with 4 pixels between them
// on the left, the 3:1 copy on the right. A 32 by 32 picture takes 32 + 12 + 96 = 140 across and
// 16 + 96 = 112 down. The stacked copies decide the height only for pictures under 4 pixels high.
// The label's width is not counted.
Section Measure(const TPictureCollectionItem& p) {
    const int w = p.Picture.Width, h = p.Picture.Height;
    return {&p, w + kGap + 3 * w, kLabel + std::max(2 * h + 4, 3 * h)};
}

void DrawSection(TDirectDrawSurface& sheet, int x, int y, const TPictureCollectionItem& p) {
    const int w = p.Picture.Width, h = p.Picture.Height;
    const Grid g = GridOf(p);
    char info[160];
    std::snprintf(info, sizeof info, "\"%s\"  %dx%d  pattern %dx%d  skip %d,%d  %d patterns  %s",
                  p.Name.c_str(), w, h, g.Pw, g.Ph, p.SkipWidth, p.SkipHeight, g.Count,
                  p.Transparent ? "transparent" : "opaque");
    Text(sheet, x, y, info, dx::clWhite);
    y += kLabel;

    TDirectDrawSurface raw;
    RawPicture(raw, p);
    Blow(sheet, x, y, raw, 1);

    // As the game draws it: every pattern through DrawPattern over grey.
    TDirectDrawSurface drawn;
    drawn.SetSize(w, h);
    drawn.FillSurface(kDrawnBack);
    // Puts each pattern back where it sits in the stored picture, row by row, so this copy can be
    // compared with the raw one above it. With 4 columns, pattern 5 lands in column 1 of row 1.
    // Skipped strips stay grey.
    for (int i = 0; i < g.Count; ++i)
        p.DrawPattern(drawn, (i % g.Columns) * (g.Pw + p.SkipWidth),
                      (i / g.Columns) * (g.Ph + p.SkipHeight), i);
    Blow(sheet, x, y + h + 4, drawn, 1);

    const int bx = x + w + kGap;
    Blow(sheet, bx, y, raw, 3);
    for (int i = 0; i < g.Count; ++i) {
        const int px = bx + 3 * (i % g.Columns) * (g.Pw + p.SkipWidth);
        const int py = y + 3 * (i / g.Columns) * (g.Ph + p.SkipHeight);
        // The frame runs one sheet pixel outside the pattern so that it hides none of that
        // pattern's own art: a 32-pixel pattern at 100 to 195 gets lines at 99 and 196. Without a
        // skip, those lines fall on the edge of the neighbouring pattern.
        Frame(sheet, px - 1, py - 1, 3 * g.Pw + 2, 3 * g.Ph + 2, kGridLine);
        Text(sheet, px + 1, py + 1, std::to_string(i), dx::RGBColor(255, 224, 64), true);
    }
}

void DrawFont(TDirectDrawSurface& sheet, int x, int y) {
    Text(sheet, x, y,
         "Screen font (13-pixel cells, printable ASCII, then bytes 1 and 200):", dx::clWhite);
    std::string all;
    for (int c = 32; c < 127; ++c) all += char(c);
    all += '\x01';
    all += '\xC8';
    TDirectDrawSurface line;
    line.SetSize(int(art::TextWidth(all)) + 2, art::FontCellHeight);
    line.FillSurface(0);
    dx::TCanvas& c = line.SurfaceCanvas();
    c.Brush.Style = dx::bsClear;
    c.Font.Color = dx::clWhite;
    c.DrawCanvasText(0, 0, all);
    line.ReleaseCanvas();
    Blow(sheet, x, y + kLabel, line, 1);
    // At 3:1 in two halves, so that it fits the sheet.
    const size_t half = all.size() / 2;
    // The string has 95 printable characters and the two extra bytes, 97 in all, so the first part
    // gets 48 and the second takes the odd one. A 13-pixel cell is 39 high at 3:1, which leaves 3
    // pixels between parts placed 42 apart.
    for (int part = 0; part < 2; ++part) {
        const std::string piece = part == 0 ? all.substr(0, half) : all.substr(half);
        TDirectDrawSurface s;
        s.SetSize(int(art::TextWidth(piece)) + 2, art::FontCellHeight);
        s.FillSurface(0);
        Text(s, 0, 0, piece, dx::clWhite);
        Blow(sheet, x, y + kLabel + 18 + part * 42, s, 3);
    }
    const char* samples[] = {"World 1: Crazy Christmas World", "Press X to play secret level!",
                             "The quick brown fox jumps over the lazy dog. 0123456789",
                             "Image 'Nothing' not found"};
    // Matched to samples by index, so both arrays and the loop's count of 4 must change together.
    const dx::TColor colours[] = {dx::RGBColor(192, 192, 192), dx::RGBColor(255, 255, 0),
                                  dx::clWhite, dx::clWhite};
    // Two by two: each sample is 600 by 26 at 2:1, in steps of 620 and 32. The last row ends 184
    // pixels below y, within the 200 that ContactSheet sets aside.
    for (int i = 0; i < 4; ++i) {
        TDirectDrawSurface s;
        s.SetSize(300, 13);
        s.FillSurface(0);
        Text(s, 0, 0, samples[i], colours[i]);
        Blow(sheet, x + (i % 2) * 620, y + kLabel + 18 + 2 * 42 + 8 + (i / 2) * 32, s, 2);
    }
}

int OnePicture(const std::string& name, const std::string& out) {
    dx::TDXImageList list;
    list.BuildPictures();
    const TPictureCollectionItem& p = list.Items.FindImage(name);
    const Section s = Measure(p);
    TDirectDrawSurface sheet;
    // Leaves a margin of 8 on each side. The minimum of 420 gives the label room, since a 16-pixel
    // picture's section is only 76 wide.
    sheet.SetSize(std::max(s.W, 420) + 16, s.H + 16);
    sheet.FillSurface(kSheetBack);
    DrawSection(sheet, 8, 8, p);
    if (!plat::WritePng(out, sheet.Pixels(), sheet.Width(), sheet.Height())) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int ContactSheet(const std::string& out) {
    dx::TDXImageList list;
    list.BuildPictures();
    const int sheetWidth = 1400;
    // Shelf packing: sections left to right, a new shelf when one is full.
    struct Placed {
        Section S;
        int X, Y;
    };
    // Positions are worked out first and drawn later, because the sheet's height is known only
    // once the last section has its place.
    std::vector<Placed> placed;
    int x = 8, y = 8, shelf = 0;
    for (const TPictureCollectionItem& p : list.Items.Items) {
        const Section s = Measure(p);
        // The second condition keeps a section wider than the sheet from opening a new shelf when
        // it already stands at the start of one.
        if (x + s.W > sheetWidth - 8 && x > 8) {
            x = 8;
            y += shelf + 20;
            shelf = 0;
        }
        placed.push_back({s, x, y});
        x += s.W + 24;
        shelf = std::max(shelf, s.H);
    }
    // The last shelf's height has not been added to y yet, so it is added here.
    const int fontY = y + shelf + 24;
    TDirectDrawSurface sheet;
    sheet.SetSize(sheetWidth, fontY + 200);
    sheet.FillSurface(kSheetBack);
    for (const Placed& p : placed) DrawSection(sheet, p.X, p.Y, *p.S.Picture);
    DrawFont(sheet, 8, fontY);
    if (!plat::WritePng(out, sheet.Pixels(), sheet.Width(), sheet.Height())) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// A little level of each world, drawn the way the play field draws it.
void PlayScene(dx::TDXImageList& list, TDirectDrawSurface& s, int world) {
    const std::string w = std::to_string(world);
    auto& items = list.Items;
    items.FindImage("Bkg" + w).DrawPattern(s, 0, 0, 0);
    // Ten columns by eight rows; '.' empty, digits and letters are tile codes.
    // A pit two cells wide shows the background's lower part through it.
    const char* map[8] = {
        "..........",  //
        "...3......",  //
        ".......11.",  //
        "..........",  //
        ".2...4567.",  //
        "111.....2.",  //
        "0001..1111",  //
        "0000..0000",
    };
    auto& tiles = items.FindImage("World" + w);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 8; ++r) {
            // Digits '0' to '7' become patterns 0 to 7. The eighth row starts at 224 and reaches
            // past the 240-pixel frame, so DrawPattern has to cut it off.
            const char ch = map[r][c];
            if (ch == '.') continue;
            tiles.DrawPattern(s, c * 32, r * 32, ch - '0');
        }
    // Actors stand with their picture's row 38 just above the ground.
    auto actor = [&](const char* kind, int x, int y, int frame, bool left) {
        // Facing left draws the picture as stored, facing right mirrors it. Subtracting 39 from a
        // tile's top puts row 38 on the pixel above it: for the ledge at 64, the picture starts at
        // 25 and its row 38 falls on 63.
        auto& p = items.FindImage(kind);
        if (left)
            p.DrawPattern(s, x, y, frame);
        else
            p.DrawPatternMirrored(s, x, y, frame);
    };
    actor("Goal", 7 * 32 + 16, 2 * 32 - 39, 0, true);  // on the high ledge
    actor("Treasure", 1 * 32 + 8, 5 * 32 - 39 + 0, 1, true);
    actor("Treasure", 6 * 32, 6 * 32 - 39, 0, true);
    actor("Skarvo", 3 * 32 + 4, 6 * 32 - 39, 1, world == 2);
    actor("Walker", 7 * 32, 6 * 32 - 39, 2, true);
    actor("Flyer", 5 * 32, 1 * 32, 0, false);
    actor("Sentry", 0 * 32 + 2, 5 * 32 - 39, 0, false);
    actor("Firework", 8 * 32 + 16, 6 * 32 - 39, 1, true);
    actor("WalkerShot", 5 * 32 - 4, 6 * 32 - 36, 1, true);
    actor("FlyerShot", 4 * 32, 1 * 32 + 16, 0, true);
    actor("FlyerShot", 6 * 32, 1 * 32 + 18, 2, true);
    actor("SentryShot", 2 * 32 - 6, 3 * 32 + 20, 1, true);
    actor("FireworkShot", 9 * 32 - 4, 1 * 32, 0, true);
    // A ring of eight shots, 24 pixels out from (224, 24) in each straight and diagonal direction.
    // The first lands at (200, 0). Frames 0 to 3 are shown twice over.
    for (int k = 0; k < 8; ++k) {
        static const int dx8[8] = {-1, 1, -1, 1, 0, 1, 0, -1};
        static const int dy8[8] = {-1, -1, 1, 1, -1, 0, 1, 0};
        actor("FireworkShot2", 7 * 32 + dx8[k] * 24, 0 + dy8[k] * 24 + 24, k % 4, true);
    }
    actor("Fall", 2 * 32, 2 * 32, 1, true);
    // The treasure counters as the play field shows them.
    items.FindImage("Icons").DrawPattern(s, 1, 1, 0);
    items.FindImage("Icons").DrawPattern(s, 1, 20, 1);
    Text(s, 20, 4, "1234", dx::clWhite);
    Text(s, 20, 23, "2", dx::clWhite);
}

// The chooser as its screen lays it out.
void ChooserScene(dx::TDXImageList& list, TDirectDrawSurface& s) {
    auto& items = list.Items;
    s.FillSurface(0);
    items.FindImage("Logo").DrawPattern(s, 230, 218, 0);
    Text(s, 80, 3, "World 1: Crazy Christmas World", dx::RGBColor(192, 192, 192));
    Text(s, 10, 221, "Press X to play secret level!", dx::RGBColor(255, 255, 0));
    // A mark of -1 leaves the row empty and 0 draws only the row's picture. From 1 up the name
    // appears, 2 adds one icon and 3 a second.
    const int marks[9] = {3, 2, 1, 1, 0, 0, 0, -1, 0};
    const char* names[9] = {
        "Snowy Start", "Frozen Steps", "Bauble Hill", "Icicle Way", "", "", "", "", ""};
    const int row = 2;
    for (int r = 1; r <= 9; ++r) {
        const int m = marks[r - 1];
        const int y = 20 + 22 * (r - 1);
        if (m > 0) items.FindImage("Chooser").DrawPattern(s, 3, y, row == r ? 1 : 0);
        if (m == 0) items.FindImage("Chooser").DrawPattern(s, 3, y, row == r ? 3 : 2);
        if (m > 1) items.FindImage("Icons").DrawPattern(s, 279, y + 1, 1);
        if (m > 2) items.FindImage("Icons").DrawPattern(s, 298, y + 1, 1);
        if (m > 0) Text(s, 15, 23 + 22 * (r - 1), names[r - 1], dx::clWhite);
    }
    // Row 6 has mark 0 and was drawn unselected by the loop. Drawing over it with pattern 3 brings
    // the selected look of such a row into the frame too, although row 2 holds the selection.
    items.FindImage("Chooser").DrawPattern(s, 3, 20 + 22 * 5, 3);
    items.FindImage("Arrow").DrawPattern(s, 260, 3, 1);
    items.FindImage("Arrow").DrawPatternMirrored(s, 50, 3, 1);
}

int Scenes(const std::string& out) {
    dx::TDXImageList list;
    list.BuildPictures();
    TDirectDrawSurface frames[3];
    for (auto& f : frames) f.SetSize(320, 240);
    PlayScene(list, frames[0], 1);
    PlayScene(list, frames[1], 2);
    ChooserScene(list, frames[2]);
    TDirectDrawSurface sheet;
    // Exactly fits the 2:1 copies: the second ends at 648 + 640 = 1288 across, the third at 736 +
    // 480 = 1216 down.
    sheet.SetSize(2 * 640 + 8, 240 + 8 + 480 * 2 + 8);
    sheet.FillSurface(kSheetBack);
    for (int i = 0; i < 3; ++i) Blow(sheet, i * (320 + 8), 0, frames[i], 1);
    Blow(sheet, 0, 248, frames[0], 2);
    Blow(sheet, 648, 248, frames[1], 2);
    Blow(sheet, 0, 248 + 488, frames[2], 2);
    if (!plat::WritePng(out, sheet.Pixels(), sheet.Width(), sheet.Height())) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A lone --scene is not taken for a file name but falls through to the usage text. Exit codes
    // are 0 for a written sheet, 1 for a failure and 2 for wrong arguments.
    if (argc == 2 && std::string(argv[1]) != "--scene") return ContactSheet(argv[1]);
    if (argc == 3 && std::string(argv[1]) == "--scene") return Scenes(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--picture") {
        // Only this mode looks up a name typed by the user, so a failed lookup is reported as a
        // plain message here.
        try {
            return OnePicture(argv[2], argv[3]);
        } catch (const dx::EPictureCollectionError& e) {
            std::fprintf(stderr, "contact-sheet: %s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr,
                 "usage: contact-sheet OUT.png | --scene OUT.png | --picture NAME OUT.png\n");
    return 2;
}
