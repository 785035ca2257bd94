// The chooser's pictures (row bars, world arrow, logo) and the mark of an
// emptied slot.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "art/Painters.h"

namespace art {

void PaintEmpty(dx::TDIB& dib) {
    // A maroon box with a thin red E, so a slot drawn in the very update that
    // emptied it is plain to see; the last two patterns are blank teal.
    Painter(dib).Fill(Teal);
    const Sheet sheet{dib, 33, 40, 1, 1};
    const TColor maroon = Rgb(128, 0, 0), red = Rgb(255, 0, 0);
    for (int i = 0; i < 6; ++i) {
        Painter p = sheet.Cell(i);
        p.Fill(maroon);
        p.VLine(10, 8, 31, red);
        p.HLine(10, 23, 8, red);
        p.HLine(10, 21, 19, red);
        p.HLine(10, 23, 31, red);
    }
}

void PaintChooser(dx::TDIB& dib) {
    // Black bars with a rounded outline in the row's colour, and two ring
    // sockets at the right end where the special-treasure icons sit.
    const TColor outline[4] = {Rgb(150, 150, 160), Rgb(255, 255, 255), Rgb(72, 72, 80),
                               Rgb(230, 40, 40)};
    const TColor inner[4] = {Rgb(40, 40, 48), Rgb(70, 70, 84), Rgb(24, 24, 28), Rgb(64, 16, 16)};
    const Sheet sheet{dib, 314, 19, 0, 1};
    for (int i = 0; i < 4; ++i) {
        Painter p = sheet.Cell(i);
        p.Fill(Black);
        const TColor c = outline[i];
        p.HLine(2, 311, 0, c);
        p.HLine(2, 311, 18, c);
        p.VLine(0, 2, 16, c);
        p.VLine(313, 2, 16, c);
        p.Put(1, 1, c);
        p.Put(312, 1, c);
        p.Put(1, 17, c);
        p.Put(312, 17, c);
        // A faint inner line gives the bar some depth without lighting its
        // inside, which stays black under the white names.
        p.HLine(3, 310, 2, inner[i]);
        p.HLine(3, 310, 16, inner[i]);
        p.VLine(2, 3, 15, inner[i]);
        p.VLine(311, 3, 15, inner[i]);
        // The sockets: rings centred on the icons (drawn at bar x 276 and
        // 295, one row down, 17 x 18).
        for (int cx : {284, 303}) {
            for (int y = 1; y <= 17; ++y)
                for (int x = cx - 9; x <= cx + 9; ++x) {
                    const double d = std::hypot(x - cx, (y - 9.5) * 17.0 / 18.0);
                    if (d <= 8.4 && d > 7.2)
                        p.Put(x, y, c);
                    else if (d <= 7.2 && d > 6.2)
                        p.Put(x, y, inner[i]);
                }
        }
        p.VLine(272, 3, 15, inner[i]);
    }
}

void PaintArrow(dx::TDIB& dib) {
    // A right-pointing arrowhead on black; chevron bands in the transparent
    // colour move one pixel towards the tip in each pattern, so shown in
    // turn they run along the arrow.
    const TColor band = Rgb(217, 64, 106);
    const TColor rim = Rgb(255, 240, 150), body = Rgb(235, 170, 40);
    Painter(dib).Fill(Black);
    const Sheet sheet{dib, 8, 15, 1, 1};
    for (int i = 0; i < 4; ++i) {
        Painter p = sheet.Cell(i);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 8; ++x) {
                const int off = std::abs(y - 7);
                if (x + off > 7) continue;
                const bool edge = x == 0 || x + off == 7;
                const bool inBand = ((x + off + 4 - i) % 4) == 0;
                p.Put(x, y, edge ? rim : (inBand ? band : body));
            }
        // The bands reach through the rim at the back edge too, so they
        // read as running stripes.
        for (int y = 0; y < 15; ++y)
            if (((std::abs(y - 7) + 4 - i) % 4) == 0 && std::abs(y - 7) < 7) p.Put(0, y, band);
    }
}

namespace {

// The logo's letters: three-pixel strokes, capitals 17 rows tall, the small
// letters 11.
const Grid kLogo[] = {
    {"###........###", "###........###", "###........###", "###........###", ".###......###.",
     ".###......###.", ".###......###.", "..###....###..", "..###....###..", "..###....###..",
     "...###..###...", "...###..###...", "...###..###...", "....######....", "....######....",
     ".....####.....", "......##......"},
    {"...", "###", "###", "###", "...", "...", "###", "###", "###", "###", "###", "###", "###",
     "###", "###", "###", "###"},
    {"........", "........", "........", "........", "........", "........", "###.####", "########",
     "####....", "###.....", "###.....", "###.....", "###.....", "###.....", "###.....", "###.....",
     "###....."},
    {"..........", "..........", "..........", "..........", "..........", "..........",
     "###.####..", "#########.", "####..####", "###....###", "###....###", "###....###",
     "###....###", "###....###", "###....###", "###....###", "###....###"},
    {"..........", "..........", "..........", "..........", "..........", "..........",
     "..######..", ".########.", ".##....###", ".......###", "..########", ".#########",
     "####...###", "###....###", "###...####", "##########", ".#####.###"},
    {"###", "###", "###", "###", "###", "###", "###", "###", "###", "###", "###", "###", "###",
     "###", "###", "###", "###"},
    {"..........", "..........", "..........", "..........", "..........", "..........",
     "..######..", ".########.", "####..####", "###....###", "###....###", "###....###",
     "###....###", "###....###", "####..####", ".########.", "..######.."},
};

}  // namespace

void PaintLogo(dx::TDIB& dib) {
    // "Virnalo" in icy letters with snow lying on every stroke, a deep blue
    // outline and a twinkling star, on the chooser's black.
    Painter p(dib);
    p.Fill(Black);
    const TColor mark = Rgb(1, 2, 3);
    const Palette ink{{'#', mark}};
    int x = 6;
    for (const Grid& rows : kLogo) {
        p.Draw(x, 3, rows, ink);
        x += int(rows.begin()->size()) + 2;
    }
    const TColor snow = Rgb(255, 255, 255), ice = Rgb(150, 215, 255), deep = Rgb(70, 140, 235);
    for (int xx = 0; xx < p.Width(); ++xx) {
        int depth = 0;  // ink pixels above in this column, restarting at gaps
        for (int y = 0; y < p.Height(); ++y) {
            if (p.Get(xx, y) != mark) {
                depth = 0;
                continue;
            }
            p.Put(xx, y, depth < 2 ? snow : (y < 16 ? ice : deep));
            ++depth;
        }
    }
    p.Outline(Black, Rgb(30, 50, 150));
    // A twinkle beside the last letter.
    const TColor star = Rgb(255, 230, 90);
    const int sx = 84, sy = 6;
    p.HLine(sx - 3, sx + 3, sy, star);
    p.VLine(sx, sy - 3, sy + 3, star);
    p.Rect(sx - 1, sy - 1, 3, 3, star);
    p.Put(sx, sy, snow);
}

}  // namespace art
