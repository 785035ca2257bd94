// The two 320 x 240 backgrounds, drawn whole behind the tiles: a bright
// snowy day over grey mountains (world 1) and a starry New Year's night over
// a sleeping town with far-off fireworks (world 2). The background never
// scrolls, so its lower part is what every pit shows: there it falls away
// into a dark crevasse (world 1) or black river water (world 2), never
// anything that could pass for ground. Colour steps are dithered by
// hand-style checkerboards rather than blended.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Painters.h"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979;

struct Band {
    int Y;  // first row of this colour
    TColor C;
};

// Horizontal colour bands with a two-row checkerboard at each boundary.
void Bands(Painter& p, std::initializer_list<Band> bands) {
    const std::vector<Band> b(bands);
    for (int y = 0; y < p.Height(); ++y) {
        size_t k = 0;
        while (k + 1 < b.size() && y >= b[k + 1].Y) ++k;
        for (int x = 0; x < p.Width(); ++x) {
            TColor c = b[k].C;
            if (k + 1 < b.size() && y >= b[k + 1].Y - 2 && (x + y) % 2 == 0) c = b[k + 1].C;
            p.Put(x, y, c);
        }
    }
}

// A mountain range: for each column the height of its ridge and the peak it
// belongs to, so that whole faces can be lit or shaded.
struct RidgeColumn {
    int Top;
    double PeakX;
};

std::vector<RidgeColumn> Ridge(int width, int base,
                               std::initializer_list<std::pair<double, double>> peaks, double jag,
                               uint32_t seed) {
    std::vector<RidgeColumn> h(size_t(width), {base, 0.0});
    for (int x = 0; x < width; ++x) {
        double top = base;
        double owner = 0;
        for (const auto& [px, height] : peaks) {
            const double t = base - height + std::abs(x - px) * 0.95;  // a steep cone
            if (t < top) {
                top = t;
                owner = px;
            }
        }
        const double noise = (int(Hash(uint32_t(x / 3), 0, seed) % 3) - 1) * jag;
        h[size_t(x)] = {int(std::lround(top + noise)), owner};
    }
    return h;
}

struct RangeStyle {
    TColor Rock, Shade, Streak, Snow, SnowShade;
    int SnowLine;  // little snow below this row
};

// Paints a range: faces turned from the sun (which stands to the right) in
// shade, faint strata parallel to the ridge, and snow caps whose lower edge
// zigzags down the gullies.
void Range(Painter& p, const std::vector<RidgeColumn>& ridge, const RangeStyle& st) {
    for (int x = 0; x < p.Width(); ++x) {
        const RidgeColumn& col = ridge[size_t(x)];
        const bool shaded = x < col.PeakX;
        const int zig = std::abs(((x + 400) % 12) - 6);
        const int capDepth = 7 + zig * 2 + int(Hash(uint32_t(x / 2), 5, 2) % 2);
        for (int y = col.Top; y < p.Height(); ++y) {
            const int depth = y - col.Top;
            TColor c = shaded ? st.Shade : st.Rock;
            if (depth % 11 == 6 && Hash(uint32_t(x), uint32_t(y), 3) % 4 == 0) c = st.Streak;
            // The snow line itself zigzags, so it never runs straight across.
            const int snowLine = st.SnowLine + zig * 2 + int(Hash(uint32_t(x / 3), 6, 2) % 5);
            if (depth < capDepth && y < snowLine) c = shaded ? st.SnowShade : st.Snow;
            p.Put(x, y, c);
        }
    }
}

// A puffy cloud: a flat base of overlapping discs, shaded underneath.
void Cloud(Painter& p, int x, int y, int w, TColor light, TColor shade, TColor deep) {
    const int n = std::max(2, w / 10);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const int cx = x + w * (2 * i + 1) / (2 * n);
            const int r =
                6 + int((Hash(uint32_t(i), uint32_t(x), 5) % 5)) + (i > 0 && i < n - 1 ? 3 : 0);
            if (pass == 0)
                p.Ellipse(cx + 1, y - r / 2 + 2, r, r * 3 / 4, deep);
            else
                p.Ellipse(cx, y - r / 2, r, r * 3 / 4, light);
        }
    for (int i = x; i < x + w; ++i) {
        p.Put(i, y + 2, shade);
        p.Put(i, y + 1, shade);
        p.Put(i, y + 3, deep);
    }
}

// The treasure counters' corner: the icons at (1, 1) and (1, 20) and white
// text from (20, 4) and (20, 23). Nothing bright is painted there.
bool InCounterCorner(int x, int y) { return x < 96 && y < 40; }

// Ordered 4 x 4 dither thresholds, 0 to 15.
int Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// A colour `step` of `steps` of the way from `from` to `to`.
TColor Toward(TColor from, TColor to, int step, int steps) {
    const auto mix = [&](int shift) {
        const int a = int((from >> shift) & 0xFF), b = int((to >> shift) & 0xFF);
        return a + (b - a) * step / steps;
    };
    return Rgb(mix(0), mix(8), mix(16));
}

// The lower part of a background falls away into the dark: from row `top`
// each pixel steps towards the colour of the depth, in dithered steps, until
// from row `solid` on only the depth remains. No line across it is lighter
// than what lies above, so nothing there reads as a ledge.
void FallIntoDepth(Painter& p, int top, int solid, TColor depth) {
    constexpr int kSteps = 5;
    for (int y = top; y < solid; ++y) {
        const int t = (y - top) * kSteps * 16 / (solid - top);
        for (int x = 0; x < p.Width(); ++x) {
            const int shade = t / 16 + (Bayer(x, y) < t % 16 ? 1 : 0);
            p.Put(x, y, Toward(p.Get(x, y, depth), depth, std::min(shade, kSteps), kSteps));
        }
    }
    for (int y = solid; y < p.Height(); ++y) p.HLine(0, p.Width() - 1, y, depth);
}

}  // namespace

void PaintBkg1(dx::TDIB& dib) {
    Painter p(dib);
    // Sky: a deep winter blue above (white text stays readable on it) to pale
    // near the horizon.
    Bands(p, {{0, Rgb(34, 78, 160)},
              {20, Rgb(44, 96, 182)},
              {42, Rgb(62, 122, 206)},
              {64, Rgb(92, 154, 228)},
              {88, Rgb(128, 188, 242)},
              {112, Rgb(168, 214, 252)},
              {136, Rgb(196, 230, 255)}});
    // A pale winter sun.
    p.Disc(262, 40, 15, Rgb(255, 246, 200));
    p.Disc(262, 40, 12, Rgb(255, 252, 226));
    for (int a = 0; a < 360; a += 30) {
        const double r = a * kPi / 180.0;
        for (int k = 19; k <= 23; ++k)
            if ((k + a / 30) % 2 == 0)
                p.Put(262 + int(std::lround(k * std::cos(r))),
                      40 + int(std::lround(k * std::sin(r))), Rgb(255, 246, 200));
    }
    // Clouds, none in the counters' corner.
    const TColor cl = Rgb(255, 255, 255), cs = Rgb(226, 236, 250), cd = Rgb(200, 216, 240);
    Cloud(p, 20, 78, 62, cl, cs, cd);
    Cloud(p, 150, 28, 54, cl, cs, cd);
    Cloud(p, 204, 82, 80, cl, cs, cd);
    Cloud(p, 104, 100, 40, cl, cs, cd);
    // Far range: pale blue-grey; near range: darker grey, taller.
    const auto far =
        Ridge(320, 168, {{20, 60}, {78, 84}, {140, 58}, {196, 92}, {258, 66}, {312, 80}}, 0.6, 3);
    Range(p, far,
          {Rgb(156, 170, 196), Rgb(132, 146, 176), Rgb(168, 182, 206), Rgb(238, 246, 255),
           Rgb(206, 220, 242), 132});
    const auto near =
        Ridge(320, 214, {{-10, 70}, {56, 98}, {118, 72}, {176, 106}, {240, 80}, {300, 98}}, 0.6, 7);
    Range(p, near,
          {Rgb(116, 122, 140), Rgb(90, 94, 114), Rgb(134, 140, 158), Rgb(255, 255, 255),
           Rgb(212, 224, 246), 150});
    const TColor snow = Rgb(255, 255, 255), snowShade = Rgb(214, 226, 246);
    // Drifting snowflakes over the sky and the peaks.
    for (int i = 0; i < 90; ++i) {
        const int x = int(Hash(uint32_t(i), 0, 41) % 320), y = int(Hash(uint32_t(i), 1, 41) % 170);
        if (InCounterCorner(x - 1, y - 1)) continue;
        p.Put(x, y, snow);
        if (i % 5 == 0) {
            p.Put(x - 1, y, snowShade);
            p.Put(x + 1, y, snowShade);
            p.Put(x, y - 1, snowShade);
            p.Put(x, y + 1, snowShade);
        }
    }
    // Below the peaks the valley drops away into a dark crevasse, with black
    // icy water glinting far down.
    const TColor deep = Rgb(20, 32, 64);
    FallIntoDepth(p, 148, 200, deep);
    Painter pit(dib, 0, 200, 320, 40);
    Bands(pit, {{0, deep}, {12, Rgb(14, 22, 48)}, {23, Rgb(8, 13, 32)}, {33, Rgb(4, 7, 20)}});
    // Snow drifting down into the depth, dimmer the deeper it falls.
    for (int i = 0; i < 40; ++i) {
        const int x = int(Hash(uint32_t(i), 6, 47) % 320),
                  y = 186 + int(Hash(uint32_t(i), 7, 47) % 44);
        p.Put(x, y, y < 206 ? Rgb(120, 140, 180) : Rgb(60, 76, 112));
    }
    // The water's glints: short, broken, dim.
    for (int i = 0; i < 30; ++i) {
        const int x = int(Hash(uint32_t(i), 8, 53) % 316),
                  y = 226 + int(Hash(uint32_t(i), 9, 53) % 13);
        const int w = 1 + int(Hash(uint32_t(i), 10, 53) % 3);
        p.HLine(x, x + w - 1, y, Rgb(36, 70, 96));
    }
}

namespace {

// A firework burst far away: thin rays of sparse dots in muted colours,
// fading outwards in three steps, with no glow and no bright heart, so that
// it stays behind the real fireworks' shots and bursts.
void Burst(Painter& p, int cx, int cy, int r, int rays, TColor light, TColor mid, TColor dim) {
    for (int k = 0; k < rays; ++k) {
        const double a = 2 * kPi * k / rays + r * 0.1;
        for (int s = 4; s <= r; s += 3) {
            const TColor c = s < r * 0.45 ? light : (s < r * 0.8 ? mid : dim);
            p.Put(cx + int(std::lround(s * std::cos(a))), cy + int(std::lround(s * std::sin(a))),
                  c);
        }
    }
    p.Put(cx, cy, mid);
}

}  // namespace

void PaintBkg2(dx::TDIB& dib) {
    Painter p(dib);
    Bands(p, {{0, Rgb(6, 8, 26)},
              {40, Rgb(10, 12, 36)},
              {80, Rgb(16, 16, 48)},
              {112, Rgb(24, 20, 60)},
              {140, Rgb(34, 24, 70)}});
    // Stars: many faint, some brighter; none in the counters' corner.
    for (int i = 0; i < 240; ++i) {
        const int x = int(Hash(uint32_t(i), 0, 17) % 320), y = int(Hash(uint32_t(i), 1, 17) % 150);
        if (InCounterCorner(x, y)) continue;
        const uint32_t kind = Hash(uint32_t(i), 2, 17) % 10;
        p.Put(x, y,
              kind < 6 ? Rgb(90, 92, 130) : (kind < 9 ? Rgb(150, 150, 190) : Rgb(210, 210, 220)));
    }
    // A crescent moon.
    p.Disc(204, 26, 11, Rgb(236, 226, 180));
    p.Disc(199, 22, 10, Rgb(6, 8, 26));
    p.Put(208, 32, Rgb(200, 188, 140));
    // Fireworks far off over the town, quiet.
    Burst(p, 128, 58, 18, 12, Rgb(170, 110, 150), Rgb(130, 76, 118), Rgb(86, 50, 84));
    Burst(p, 266, 74, 15, 10, Rgb(170, 150, 90), Rgb(130, 110, 66), Rgb(86, 72, 50));
    Burst(p, 56, 92, 12, 10, Rgb(100, 150, 130), Rgb(72, 112, 98), Rgb(48, 76, 72));
    // The town on the far bank of a river: rooftops, chimneys and lit
    // windows, with snow on the roofs.
    constexpr int kBank = 176;  // where the houses meet the water
    const TColor house = Rgb(22, 18, 44), houseEdge = Rgb(36, 30, 64);
    const TColor roofSnow = Rgb(176, 182, 220), window = Rgb(236, 190, 96),
                 windowDim = Rgb(176, 122, 60);
    struct Lit {
        int X, Y;
        bool Bright;
    };
    std::vector<Lit> lit;
    int x = -6;
    for (int i = 0; x < 320; ++i) {
        const int w = 22 + int(Hash(uint32_t(i), 0, 29) % 18);
        const int top = 140 + int(Hash(uint32_t(i), 1, 29) % 20);
        const int roof = 7 + int(Hash(uint32_t(i), 2, 29) % 5);
        const bool spire = i % 5 == 3;
        p.Rect(x, top, w, kBank - top, house);
        const double mx = x + w / 2.0;
        p.Polygon({{double(x) - 1, double(top) + 0.5},
                   {mx, double(top - (spire ? 3 * roof : roof))},
                   {double(x + w) + 1, double(top) + 0.5}},
                  house);
        // Snow along the roof's slopes.
        for (int xx = x; xx <= x + w; ++xx) {
            const double t = std::abs(xx - mx) / (w / 2.0 + 1);
            const int ry = int(std::lround(top - (spire ? 3 * roof : roof) * (1 - t)));
            p.Put(xx, ry, roofSnow);
            if (xx % 3 != 0) p.Put(xx, ry + 1, Rgb(104, 108, 156));
        }
        p.VLine(x, top, kBank - 1, houseEdge);
        if (!spire && i % 2 == 0) p.Rect(x + w - 7, top - roof, 3, roof - 2, house);
        // Windows in a grid, some lit.
        for (int wy = top + 5; wy + 4 < kBank - 1; wy += 8)
            for (int wx = x + 4; wx + 3 < x + w - 2; wx += 7) {
                const uint32_t h = Hash(uint32_t(wx), uint32_t(wy), 31) % 10;
                if (h < 4) continue;
                p.Rect(wx, wy, 3, 4, h < 8 ? window : windowDim);
                p.HLine(wx, wx + 2, wy + 2, h < 8 ? windowDim : Rgb(130, 88, 46));
                lit.push_back({wx, wy, h < 8});
            }
        x += w + 2;
    }
    // The river: black icy water, darker than the houses, so the bank is no
    // ledge; the windows' light breaks up on it in dim wavering streaks.
    Painter river(dib, 0, kBank, 320, 240 - kBank);
    Bands(river,
          {{0, Rgb(14, 12, 36)}, {18, Rgb(10, 9, 28)}, {36, Rgb(6, 6, 20)}, {52, Rgb(3, 3, 12)}});
    for (const Lit& w : lit) {
        const int mirrored = kBank + (kBank - w.Y) - 2;
        for (int y = mirrored - 3; y < mirrored + 10; ++y) {
            const uint32_t h = Hash(uint32_t(w.X), uint32_t(y), 59);
            if (y <= kBank || h % 3 == 0) continue;
            const int shift = int(h % 3) - 1;  // the ripples shift each streak
            const TColor c = (w.Bright && y < kBank + 24) ? Rgb(96, 70, 44) : Rgb(60, 44, 36);
            p.HLine(w.X + shift, w.X + shift + 1 + int(h % 2), y, c);
        }
    }
    // Further down, the light is lost in the dark.
    FallIntoDepth(p, 200, 236, Rgb(3, 3, 12));
}

}  // namespace art
