// The two 320 x 240 backgrounds, drawn whole behind the tiles: a bright
// snowy day over grey mountains (world 1) and a starry New Year's night over
// a sleeping town, lit by fireworks (world 2). Colour steps are dithered by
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
    int SnowLine;  // no snow below this row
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
            if (depth < capDepth && y < st.SnowLine) c = shaded ? st.SnowShade : st.Snow;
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

}  // namespace

void PaintBkg1(dx::TDIB& dib) {
    Painter p(dib);
    // Sky: deep blue above to pale near the horizon.
    Bands(p, {{0, Rgb(78, 146, 232)},
              {28, Rgb(96, 164, 238)},
              {58, Rgb(118, 182, 244)},
              {86, Rgb(142, 200, 248)},
              {112, Rgb(168, 216, 252)},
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
    // Clouds.
    const TColor cl = Rgb(255, 255, 255), cs = Rgb(226, 236, 250), cd = Rgb(200, 216, 240);
    Cloud(p, 24, 46, 70, cl, cs, cd);
    Cloud(p, 150, 28, 54, cl, cs, cd);
    Cloud(p, 204, 82, 80, cl, cs, cd);
    Cloud(p, 96, 96, 40, cl, cs, cd);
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
           Rgb(212, 224, 246), 162});
    const TColor snow = Rgb(255, 255, 255), snowShade = Rgb(214, 226, 246);
    // Snowy hills in front, with a line of blue pines.
    const TColor hill = Rgb(240, 246, 255), hillShade = Rgb(210, 222, 244);
    for (int x = 0; x < 320; ++x) {
        const double h =
            196 + 6 * std::sin(x * 2 * kPi / 160.0) + 4 * std::sin(x * 2 * kPi / 70.0 + 1);
        for (int y = int(h); y < 240; ++y)
            p.Put(
                x, y,
                (y - int(h)) < 2 ? hill : ((x + y) % 2 == 0 && y - int(h) < 4 ? hill : hillShade));
    }
    const TColor pine = Rgb(70, 104, 150), pineDark = Rgb(52, 80, 124),
                 pineSnow = Rgb(226, 236, 252);
    for (int i = 0; i < 22; ++i) {
        const int x = 7 + i * 15 + int(Hash(uint32_t(i), 0, 13) % 7);
        const int h = 14 + int(Hash(uint32_t(i), 1, 13) % 10);
        const int base = 200 + int(4 * std::sin(x * 2 * kPi / 160.0));
        const double bx = x, by = base, half = h * 0.38;
        p.Polygon({{bx, by - h}, {bx + half, by}, {bx - half, by}}, pine);
        p.Polygon({{bx, by - h}, {bx + half, by}, {bx + 0.5, by}}, pineDark);
        p.Put(x, base - h, pineSnow);
        p.HLine(x - 1, x, base - h + 1, pineSnow);
        p.HLine(int(bx - half * 0.6), x, base - h / 2, pineSnow);
        p.Rect(x - 1, base, 2, 2, Rgb(90, 70, 60));
    }
    for (int x = 0; x < 320; ++x) {
        const double h =
            212 + 5 * std::sin(x * 2 * kPi / 200.0 + 2) + 3 * std::sin(x * 2 * kPi / 55.0);
        for (int y = int(h); y < 240; ++y)
            p.Put(x, y,
                  (y - int(h)) < 2 ? hill : ((x + y) % 2 == 0 ? hillShade : Rgb(196, 210, 238)));
    }
    // Drifting snowflakes.
    for (int i = 0; i < 90; ++i) {
        const int x = int(Hash(uint32_t(i), 0, 41) % 320), y = int(Hash(uint32_t(i), 1, 41) % 200);
        p.Put(x, y, snow);
        if (i % 5 == 0) {
            p.Put(x - 1, y, snowShade);
            p.Put(x + 1, y, snowShade);
            p.Put(x, y - 1, snowShade);
            p.Put(x, y + 1, snowShade);
        }
    }
}

namespace {

// A firework burst: rays of dots from a bright heart, fading outwards in
// three steps of colour.
void Burst(Painter& p, int cx, int cy, int r, int rays, TColor light, TColor mid, TColor dim) {
    // The sky round the burst lit up: each band colour stepped one shade
    // lighter, in a dithered ring that thins out towards its edge.
    for (int y = cy - r - 8; y <= cy + r + 8; ++y)
        for (int x = cx - r - 8; x <= cx + r + 8; ++x) {
            const double d = std::hypot(x - cx, y - cy) / (r + 8);
            if (d > 1.0) continue;
            const bool on = d < 0.55 ? (x + y) % 2 == 0 : ((x % 2 == 0) && (y % 2 == 0));
            if (!on) continue;
            const TColor c = p.Get(x, y, 0);
            const int red = int(c & 0xFF), green = int((c >> 8) & 0xFF),
                      blue = int((c >> 16) & 0xFF);
            if (red + green + blue > 200) continue;  // stars stay as they are
            p.Put(x, y, Rgb(red + 14, green + 10, blue + 22));
        }
    for (int k = 0; k < rays; ++k) {
        const double a = 2 * kPi * k / rays + r * 0.1;
        for (int s = 3; s <= r; s += 2) {
            const TColor c = s < r * 0.45 ? light : (s < r * 0.8 ? mid : dim);
            const int x = cx + int(std::lround(s * std::cos(a))),
                      y = cy + int(std::lround(s * std::sin(a)));
            p.Put(x, y, c);
            if (s >= r - 2) p.Put(x, y + 1, dim);  // a drooping tip
        }
    }
    p.Disc(cx, cy, 1, light);
    p.Put(cx, cy, Rgb(255, 255, 255));
}

}  // namespace

void PaintBkg2(dx::TDIB& dib) {
    Painter p(dib);
    Bands(p, {{0, Rgb(6, 8, 26)},
              {40, Rgb(10, 12, 36)},
              {80, Rgb(16, 16, 48)},
              {118, Rgb(24, 20, 60)},
              {150, Rgb(34, 24, 70)},
              {178, Rgb(46, 30, 80)}});
    // Stars: many faint, some bright, a few twinkling crosses.
    for (int i = 0; i < 260; ++i) {
        const int x = int(Hash(uint32_t(i), 0, 17) % 320), y = int(Hash(uint32_t(i), 1, 17) % 190);
        const uint32_t kind = Hash(uint32_t(i), 2, 17) % 10;
        const TColor c =
            kind < 5 ? Rgb(110, 110, 150) : (kind < 8 ? Rgb(180, 180, 220) : Rgb(255, 255, 240));
        p.Put(x, y, c);
        if (kind == 9 && i % 3 == 0) {
            p.Put(x - 1, y, Rgb(150, 150, 200));
            p.Put(x + 1, y, Rgb(150, 150, 200));
            p.Put(x, y - 1, Rgb(150, 150, 200));
            p.Put(x, y + 1, Rgb(150, 150, 200));
        }
    }
    // A crescent moon.
    p.Disc(48, 38, 13, Rgb(255, 246, 196));
    p.Disc(42, 34, 12, Rgb(6, 8, 26));
    p.Put(52, 44, Rgb(230, 216, 160));
    p.Put(55, 38, Rgb(230, 216, 160));
    // Fireworks over the town.
    Burst(p, 130, 60, 26, 16, Rgb(255, 180, 230), Rgb(240, 80, 180), Rgb(150, 40, 120));
    Burst(p, 236, 44, 22, 14, Rgb(255, 250, 170), Rgb(255, 200, 40), Rgb(180, 110, 20));
    Burst(p, 282, 112, 16, 12, Rgb(190, 255, 200), Rgb(70, 220, 110), Rgb(30, 130, 70));
    Burst(p, 72, 118, 14, 12, Rgb(200, 236, 255), Rgb(80, 170, 255), Rgb(40, 90, 180));
    Burst(p, 186, 124, 10, 10, Rgb(255, 210, 170), Rgb(255, 120, 60), Rgb(160, 60, 30));
    // Rising trails of two more rockets.
    for (int k = 0; k < 16; k += 2) {
        p.Put(168 + k / 4, 190 - k * 3, Rgb(255, 220, 120));
        p.Put(30 - k / 5, 200 - k * 3, Rgb(200, 200, 255));
    }
    // The town: rooftops, chimneys and lit windows, with snow on the roofs.
    const TColor house = Rgb(22, 18, 44), houseEdge = Rgb(40, 34, 70);
    const TColor roofSnow = Rgb(200, 206, 240), window = Rgb(255, 214, 100),
                 windowDim = Rgb(200, 140, 60);
    int x = -6;
    for (int i = 0; x < 320; ++i) {
        const int w = 22 + int(Hash(uint32_t(i), 0, 29) % 18);
        const int top = 176 + int(Hash(uint32_t(i), 1, 29) % 24);
        const int roof = 8 + int(Hash(uint32_t(i), 2, 29) % 6);
        const bool spire = i % 5 == 3;
        p.Rect(x, top, w, 240 - top, house);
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
            if (xx % 3 != 0) p.Put(xx, ry + 1, Rgb(120, 124, 170));
        }
        p.VLine(x, top, 239, houseEdge);
        if (!spire && i % 2 == 0) p.Rect(x + w - 7, top - roof, 3, roof - 2, house);
        // Windows in a grid, some lit.
        for (int wy = top + 6; wy < 236; wy += 9)
            for (int wx = x + 4; wx + 3 < x + w - 2; wx += 7) {
                const uint32_t h = Hash(uint32_t(wx), uint32_t(wy), 31) % 10;
                if (h < 4) continue;
                p.Rect(wx, wy, 3, 4, h < 8 ? window : windowDim);
                p.HLine(wx, wx + 2, wy + 2, h < 8 ? windowDim : Rgb(150, 100, 50));
            }
        x += w + 2;
    }
}

}  // namespace art
