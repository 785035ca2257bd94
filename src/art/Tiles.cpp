// The tile sets of the two worlds. Pattern = cell code: 0 ground, 1 ground
// with snow on top, 2 and 3 decorations, 4 a crumbling block and 5-7 its
// stages, 8-15 the markers of the map files (shown only in a map editor's
// view; loading replaces them).
//
// The ground textures repeat every 32 pixels both ways, and the snow's wavy
// edge too, so tiles join without seams side by side and above each other.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "art/Painters.h"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979;
const TColor kWhite = Rgb(255, 255, 255);

int Wrap(int v) { return ((v % 32) + 32) % 32; }

// Puts a pixel into a 32 x 32 tile, wrapping round its edges.
void PutWrap(Painter& p, int x, int y, TColor c) { p.Put(Wrap(x), Wrap(y), c); }

// ---- Ground ---------------------------------------------------------------

struct Earth {
    TColor Base, Dark, Light, Stone, StoneLight, StoneDark;
};

// Frozen brown earth with clods, specks and a few pebbles.
void EarthTexture(Painter& p, const Earth& e, uint32_t seed) {
    p.Rect(0, 0, 32, 32, e.Base);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t h = Hash(uint32_t(x), uint32_t(y), seed) % 100;
            if (h < 12)
                p.Put(x, y, e.Dark);
            else if (h < 17)
                p.Put(x, y, e.Light);
        }
    // Clods: short dark streaks with a light top, like packed soil.
    const int clods[][2] = {{3, 5}, {19, 3}, {27, 13}, {9, 17}, {22, 24}, {2, 27}, {14, 10}};
    for (const auto& c : clods) {
        for (int k = 0; k < 4; ++k) PutWrap(p, c[0] + k, c[1] + 1, e.Dark);
        for (int k = 1; k < 3; ++k) PutWrap(p, c[0] + k, c[1], e.Light);
    }
    // Pebbles, wrapped across the tile's edges.
    const int stones[][3] = {{6, 11, 3}, {24, 5, 2}, {17, 24, 2}, {29, 27, 1}};
    for (const auto& s : stones) {
        const int cx = s[0], cy = s[1], r = s[2];
        for (int y = -r; y <= r; ++y)
            for (int x = -r - 1; x <= r + 1; ++x) {
                const double d = (x * x) / double((r + 1.5) * (r + 1.5)) +
                                 (y * y) / double((r + 0.5) * (r + 0.5));
                if (d > 1.0) continue;
                TColor c = e.Stone;
                if (y == -r || (y < 0 && x < 0)) c = e.StoneLight;
                if (y == r || (y > 0 && x > 0)) c = e.StoneDark;
                PutWrap(p, cx + x, cy + y, c);
            }
    }
}

struct Brick {
    TColor Face, Light, Dark, Mortar, Speck;
};

// Moonlit stone bricks, 16 x 8, every other course shifted by half a brick.
void BrickTexture(Painter& p, const Brick& b, uint32_t seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int course = y / 8;
            const int bx = Wrap(x + (course % 2) * 8) % 16, by = y % 8;
            TColor c = b.Face;
            if (by == 7 || bx == 15)
                c = b.Mortar;
            else if (by == 0 || bx == 0)
                c = b.Light;
            else if (by == 6 || bx == 14)
                c = b.Dark;
            else if (Hash(uint32_t(x), uint32_t(y), seed) % 100 < 10)
                c = b.Speck;
            p.Put(x, y, c);
        }
}

struct SnowStyle {
    TColor Snow, Shade, Deep, Icicle;
};

// A snow cap with a gently wavy lower edge and a few icicles.
void SnowCap(Painter& p, const SnowStyle& s) {
    for (int x = 0; x < 32; ++x) {
        const double wave =
            std::sin(2 * kPi * x / 32.0 * 2) * 1.3 + std::sin(2 * kPi * x / 32.0 * 3 + 1) * 0.8;
        const int edge = 7 + int(std::lround(wave));
        for (int y = 0; y <= edge; ++y) {
            TColor c = s.Snow;
            if (y == edge)
                c = s.Deep;
            else if (y == edge - 1)
                c = s.Shade;
            else if (y >= 2 && Hash(uint32_t(x), uint32_t(y), 77) % 100 < 6)
                c = s.Shade;
            p.Put(x, y, c);
        }
    }
    const int icicles[][2] = {{5, 4}, {13, 2}, {21, 5}, {28, 3}};
    for (const auto& ic : icicles) {
        const int x = ic[0];
        const double wave =
            std::sin(2 * kPi * x / 32.0 * 2) * 1.3 + std::sin(2 * kPi * x / 32.0 * 3 + 1) * 0.8;
        const int edge = 7 + int(std::lround(wave));
        for (int k = 1; k <= ic[1]; ++k) {
            p.Put(x, edge + k, s.Icicle);
            if (k < ic[1] - 1) p.Put(x + 1, edge + k, s.Shade);
        }
    }
}

// ---- Crumbling block ------------------------------------------------------

struct BlockStyle {
    TColor Face, Light, Dark, Line, Shine, Crack;
};

// An intact bevelled block, then three stages each more broken: cracks
// spread, pieces break off (left out, so the background shows), and in the
// last stage only a loose heap of chunks holds together.
void CrumbleBlock(Painter& p, const BlockStyle& b, int stage) {
    p.Rect(0, 0, 32, 32, b.Face);
    p.Rect(1, 1, 30, 2, b.Light);
    p.Rect(1, 1, 2, 30, b.Light);
    p.Rect(1, 29, 30, 2, b.Dark);
    p.Rect(29, 1, 2, 30, b.Dark);
    p.Frame(0, 0, 32, 32, b.Line);
    // A shine across the face.
    p.Line(6, 12, 12, 6, b.Shine);
    p.Line(6, 13, 13, 6, b.Shine);
    p.Line(8, 17, 17, 8, b.Light);
    if (stage >= 1) {
        p.Line(18, 1, 15, 8, b.Crack);
        p.Line(15, 8, 19, 14, b.Crack);
        p.Line(19, 14, 17, 19, b.Crack);
        p.Line(1, 22, 7, 20, b.Crack);
    }
    if (stage >= 2) {
        p.Line(17, 19, 24, 25, b.Crack);
        p.Line(24, 25, 30, 24, b.Crack);
        p.Line(17, 19, 11, 26, b.Crack);
        p.Line(11, 26, 12, 30, b.Crack);
        p.Line(7, 20, 11, 26, b.Crack);
        p.Line(19, 14, 30, 11, b.Crack);
        // Chipped corners.
        p.Polygon({{23, 0}, {32, 0}, {32, 6}, {27, 4}}, Teal);
        p.Polygon({{0, 28}, {5, 32}, {0, 32}}, Teal);
        p.Line(23, 1, 27, 4, b.Line);
        p.Line(27, 4, 31, 6, b.Line);
    }
    if (stage >= 3) {
        // Whole pieces gone: a wedge from the top and one from the right.
        p.Polygon({{12, 0}, {23, 0}, {19, 14}, {15, 8}}, Teal);
        p.Polygon({{32, 11}, {19.5, 14.5}, {24, 25}, {32, 24}}, Teal);
        p.Polygon({{0, 12}, {5, 9}, {7, 20}, {0, 22}}, Teal);
        p.Line(12, 0, 15, 8, b.Line);
        p.Line(15, 8, 19, 14, b.Line);
        p.Line(19, 14, 24, 25, b.Line);
        p.Line(5, 9, 7, 20, b.Line);
        // Loose crumbs on the rubble.
        p.Rect(25, 27, 3, 2, b.Light);
        p.Rect(4, 24, 2, 2, b.Dark);
        p.Put(20, 22, b.Crack);
        p.Put(9, 15, b.Crack);
    }
}

// ---- Markers --------------------------------------------------------------

// A map marker: the actor it places, cut to the tile, in a dashed frame.
void Marker(Painter& p, void (*pose)(Painter&, int), int frame, int top) {
    if (pose) {
        dx::TDIB scratch = MakeDib(33, 40, Teal);
        Painter from(scratch);
        pose(from, frame);
        p.Copy(from, 0, top, 32, 32, 0, 0, Teal);
    } else {
        // "Nothing here": a crossed-out square.
        const TColor c = Rgb(190, 190, 200);
        p.Frame(8, 8, 16, 16, c);
        p.Line(8, 8, 23, 23, c);
        p.Line(23, 8, 8, 23, c);
    }
    const TColor a = Rgb(255, 220, 0), b = Rgb(40, 30, 0);
    for (int k = 0; k < 32; ++k) {
        const TColor c = (k / 3) % 2 ? a : b;
        p.Put(k, 0, c);
        p.Put(k, 31, c);
        p.Put(0, k, c);
        p.Put(31, k, c);
    }
}

void Markers(const Sheet& sheet) {
    struct M {
        void (*Pose)(Painter&, int);
        int Frame, Top;
    };
    const M markers[8] = {
        {PaintGoalPose, 0, 4},   {PaintWalkerPose, 0, 7},   {PaintFlyerPose, 0, 4},
        {PaintSentryPose, 1, 5}, {PaintTreasurePose, 1, 4}, {PaintTreasurePose, 0, 5},
        {nullptr, 0, 0},         {PaintFireworkPose, 0, 5},
    };
    for (int i = 0; i < 8; ++i) {
        Painter p = sheet.Cell(8 + i);
        Marker(p, markers[i].Pose, markers[i].Frame, markers[i].Top);
    }
}

// ---- World 1 decorations ----------------------------------------------------

void FirTree(Painter& p) {
    const TColor dark = Rgb(26, 104, 58), mid = Rgb(44, 146, 74);
    const TColor line = Rgb(14, 56, 34), snow = kWhite, snowShade = Rgb(200, 218, 244);
    const TColor trunk = Rgb(110, 66, 36);
    p.Rect(14, 26, 4, 6, trunk);
    p.VLine(14, 26, 31, Rgb(150, 96, 56));
    struct Tier {
        double Apex, Base, Half;
    };
    const Tier tiers[] = {{1, 12, 6.5}, {6, 19, 9.5}, {11, 27, 12.5}};
    for (const Tier& t : tiers) {
        p.Polygon({{16, t.Apex}, {16 + t.Half, t.Base}, {16 - t.Half, t.Base}}, mid);
        p.Polygon({{16, t.Apex + 2}, {16 + t.Half, t.Base}, {16 + 1, t.Base}}, dark);
    }
    p.Outline(Teal, line);
    // Snow lying on each tier's upper slopes and on its tips.
    for (const Tier& t : tiers) {
        const int base = int(t.Base) - 1;
        for (int y = int(t.Apex) + 1; y <= base; ++y) {
            const double half = (y - t.Apex) / (t.Base - t.Apex) * t.Half;
            const int l = int(std::lround(16 - half)), r = int(std::lround(16 + half));
            if (y < base - 1 || y == base) {
                p.Put(l, y, snow);
                if (y % 2 == 0) p.Put(l + 1, y, snowShade);
            }
            if (y <= int(t.Apex) + 3) {
                for (int x = l; x <= r; ++x) p.Put(x, y, snow);
            }
        }
        p.HLine(int(16 - t.Half) + 1, int(16 - t.Half) + 3, base, snow);
        p.Put(int(16 + t.Half) - 1, base, snowShade);
    }
    // Lights and a star.
    const TColor lights[] = {Rgb(255, 60, 60), Rgb(255, 220, 40), Rgb(80, 160, 255)};
    const int spots[][2] = {{13, 10}, {18, 15}, {11, 17}, {20, 22}, {14, 23}, {9, 25}, {23, 25}};
    int k = 0;
    for (const auto& s : spots) p.Put(s[0], s[1], lights[k++ % 3]);
    const TColor star = Rgb(255, 226, 60);
    p.Put(16, 0, star);
    p.HLine(15, 17, 1, star);
    p.Put(16, 2, star);
    p.Put(16, 1, kWhite);
}

void Bauble(Painter& p) {
    const TColor string = Rgb(220, 190, 90), cap = Rgb(240, 200, 60), capDark = Rgb(170, 120, 30);
    const TColor red = Rgb(226, 32, 54), redLight = Rgb(255, 130, 140), redDark = Rgb(150, 14, 40);
    const TColor line = Rgb(70, 10, 24);
    p.VLine(16, 0, 9, string);
    p.Disc(16, 20, 7, red);
    p.Ellipse(17, 22, 5, 5, redDark);
    p.Ellipse(15, 19, 5, 5, red);
    p.Rect(14, 10, 5, 3, cap);
    p.HLine(14, 18, 12, capDark);
    p.Outline(Teal, line);
    // Shine and a painted band.
    p.Rect(12, 15, 2, 2, redLight);
    p.Put(11, 18, redLight);
    p.Put(14, 14, kWhite);
    for (int x = 10; x <= 22; x += 2) p.Put(x, 21 + (x % 4 == 0 ? 0 : 1), Rgb(255, 230, 120));
    // A sprig of holly on the string.
    const TColor holly = Rgb(40, 150, 70), berry = Rgb(255, 40, 40);
    p.HLine(12, 15, 5, holly);
    p.HLine(17, 20, 5, holly);
    p.HLine(13, 14, 4, holly);
    p.HLine(18, 19, 6, holly);
    p.Put(15, 6, berry);
    p.Put(17, 6, berry);
    p.Put(16, 7, berry);
}

// ---- World 2 decorations ----------------------------------------------------

// The lightning bolt and the rocket are scenery, not things to take or to
// dodge: a bolt painted on a weathered sign that stands on its post, and a
// paper lantern in a rocket's shape hanging from a garland, both in muted
// colours that keep them behind the real treasures and shots.

void BoltSign(Painter& p) {
    const TColor post = Rgb(84, 62, 50), postDark = Rgb(58, 42, 36);
    const TColor board = Rgb(70, 74, 104), boardLight = Rgb(92, 96, 128),
                 boardDark = Rgb(50, 52, 80);
    const TColor frame = Rgb(104, 80, 60), nail = Rgb(150, 150, 160);
    const TColor paint = Rgb(176, 150, 76), paintDark = Rgb(130, 108, 62);
    const TColor snow = Rgb(200, 206, 236), snowShade = Rgb(150, 158, 200);
    const TColor line = Rgb(26, 22, 40);
    // The post, down into the ground at the tile's foot.
    p.Rect(14, 18, 4, 14, post);
    p.VLine(17, 18, 31, postDark);
    // The board, framed, with a nail at each corner.
    p.Rect(4, 4, 24, 16, frame);
    p.Rect(6, 6, 20, 12, board);
    p.HLine(6, 25, 6, boardLight);
    p.HLine(6, 25, 17, boardDark);
    p.Outline(Teal, line);
    for (const auto& n : {std::pair{5, 5}, std::pair{26, 5}, std::pair{5, 18}, std::pair{26, 18}})
        p.Put(n.first, n.second, nail);
    // The bolt, painted flat on the board, its paint a little worn.
    const Palette bolt{{'#', paint}, {'+', paintDark}};
    p.Draw(10, 7,
           {
               "......###",   //
               ".....###.",   //
               "....##+..",   //
               "...#######",  //
               "......##.",   //
               ".....#+..",   //
               "....##...",   //
               "...#.....",   //
               "..#......",
           },
           bolt);
    // Snow lying along the board's top.
    p.HLine(4, 27, 3, snow);
    p.HLine(6, 24, 2, snow);
    for (int x = 4; x <= 27; x += 3) p.Put(x, 4, snowShade);
}

void RocketLantern(Painter& p) {
    const TColor cord = Rgb(120, 110, 96), paper = Rgb(170, 156, 128),
                 paperShade = Rgb(132, 118, 100), rib = Rgb(100, 88, 78);
    const TColor cap = Rgb(120, 70, 80), capDark = Rgb(86, 50, 62);
    const TColor tassel = Rgb(150, 124, 70), tasselDark = Rgb(110, 90, 56);
    const TColor line = Rgb(34, 26, 36);
    // A garland cord strung across the whole tile, sagging to the middle,
    // so that lanterns side by side join into one string; the lantern hangs
    // from its lowest point.
    for (int x = 0; x < 32; ++x) {
        const int sag = 1 + (16 * 16 - (x - 16) * (x - 16)) * 3 / 256;
        p.Put(x, sag, cord);
    }
    p.VLine(16, 4, 6, cord);
    // Nose cone, paper body with its ribs, and paper fins.
    p.Polygon({{12.5, 12}, {16.5, 5.5}, {20.5, 12}}, cap);
    p.Rect(12, 12, 9, 10, paper);
    p.Rect(18, 12, 3, 10, paperShade);
    for (int y = 14; y <= 20; y += 3) p.HLine(12, 20, y, rib);
    p.Polygon({{9.5, 25}, {12.5, 18}, {12.5, 24}}, cap);
    p.Polygon({{20.5, 18}, {23.5, 25}, {20.5, 24}}, capDark);
    p.Rect(13, 22, 7, 2, capDark);
    p.Outline(Teal, line);
    // A tassel where a real rocket would have its flame.
    p.VLine(16, 24, 25, tasselDark);
    p.Rect(15, 26, 3, 4, tassel);
    p.Put(15, 30, tasselDark);
    p.Put(17, 30, tasselDark);
    p.Put(16, 29, tasselDark);
}

// ---- Palettes ---------------------------------------------------------------

const Earth kFrozenEarth{Rgb(124, 80, 54),   Rgb(92, 56, 40),    Rgb(160, 110, 74),
                         Rgb(150, 152, 166), Rgb(200, 204, 214), Rgb(96, 96, 112)};
const Brick kNightBrick{Rgb(84, 88, 132), Rgb(118, 124, 176), Rgb(62, 64, 104), Rgb(36, 36, 62),
                        Rgb(96, 100, 148)};
const SnowStyle kDaySnow{Rgb(255, 255, 255), Rgb(212, 228, 250), Rgb(150, 180, 226),
                         Rgb(200, 236, 255)};
const SnowStyle kNightSnow{Rgb(240, 244, 255), Rgb(196, 206, 240), Rgb(130, 140, 200),
                           Rgb(170, 200, 255)};
const BlockStyle kIce{Rgb(150, 212, 246), Rgb(214, 242, 255), Rgb(92, 156, 214),
                      Rgb(40, 80, 150),   Rgb(255, 255, 255), Rgb(54, 104, 176)};
const BlockStyle kAmber{Rgb(240, 148, 48), Rgb(255, 212, 130), Rgb(186, 92, 28),
                        Rgb(92, 40, 12),   Rgb(255, 244, 210), Rgb(130, 56, 18)};

template <typename Ground>
void TileSet(dx::TDIB& dib, Ground ground, const SnowStyle& snow, void (*deco2)(Painter&),
             void (*deco3)(Painter&), const BlockStyle& block) {
    const Sheet sheet{dib, 32, 32, 1, 1};
    Painter g = sheet.Cell(0);
    ground(g);
    Painter s = sheet.Cell(1);
    ground(s);
    SnowCap(s, snow);
    Painter d2 = sheet.Cell(2);
    deco2(d2);
    Painter d3 = sheet.Cell(3);
    deco3(d3);
    for (int stage = 0; stage < 4; ++stage) {
        Painter c = sheet.Cell(4 + stage);
        CrumbleBlock(c, block, stage);
    }
    Markers(sheet);
}

}  // namespace

void PaintWorld1(dx::TDIB& dib) {
    TileSet(
        dib, [](Painter& p) { EarthTexture(p, kFrozenEarth, 11); }, kDaySnow, FirTree, Bauble,
        kIce);
}

void PaintWorld2(dx::TDIB& dib) {
    TileSet(
        dib, [](Painter& p) { BrickTexture(p, kNightBrick, 23); }, kNightSnow, BoltSign,
        RocketLantern, kAmber);
}

}  // namespace art
