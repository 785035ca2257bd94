// The enemies' shots: glowing sparks on teal, the firework's rocket and its
// burst on black. All are centred on the shots' small touch box.
#include <cmath>
#include <cstdlib>

#include "art/Painters.h"

namespace art {
namespace {

struct Glow {
    TColor Core, Light, Mid, Edge;
};

const TColor kWhite = Rgb(255, 255, 255);

// A round glowing spark with four rays that turn an eighth of a circle in
// each frame; `tail` adds a comet tail towards the right (behind a shot that
// flies left; mirrored it trails the other way).
void Spark(Painter& p, int frame, const Glow& g, bool tail) {
    const int cx = 16, cy = 16;
    if (tail) {
        // Three tapering puffs, nudged along by a pixel in every other frame.
        const int shift = frame % 2;
        p.Rect(cx + 5 + shift, cy - 2, 4, 5, g.Mid);
        p.Rect(cx + 9 + shift, cy - 1, 3, 3, g.Edge);
        p.Put(cx + 13 + shift, cy, g.Edge);
        p.Put(cx + 8 + shift, cy - 3, g.Light);
    }
    p.Disc(cx, cy, 5, g.Edge);
    p.Disc(cx, cy, 4, g.Mid);
    p.Disc(cx, cy, 3, g.Light);
    p.Disc(cx, cy, 1, g.Core);
    // The rays: straight in frames 0 and 2, diagonal in 1 and 3; the long
    // pair alternates so the spark seems to spin.
    const bool diagonal = frame % 2 == 1;
    const int longRay = frame < 2 ? 9 : 7;
    for (int k = 1; k <= longRay; ++k) {
        const TColor c = k < 4 ? g.Core : (k < 7 ? g.Light : g.Mid);
        if (!diagonal) {
            p.Put(cx - k, cy, c);
            p.Put(cx + k, cy, c);
            p.Put(cx, cy - k, c);
            p.Put(cx, cy + k, c);
        } else if (k <= longRay - 2) {
            p.Put(cx - k, cy - k, c);
            p.Put(cx + k, cy + k, c);
            p.Put(cx + k, cy - k, c);
            p.Put(cx - k, cy + k, c);
        }
    }
}

void Sparks(dx::TDIB& dib, const Glow& g, bool tail) {
    const Sheet sheet{dib, 32, 32, 1, 1};
    for (int i = 0; i < 4; ++i) {
        Painter p = sheet.Cell(i);
        Spark(p, i, g, tail);
    }
}

}  // namespace

void PaintWalkerShot(dx::TDIB& dib) {
    Sparks(dib, {kWhite, Rgb(255, 250, 150), Rgb(255, 220, 30), Rgb(230, 140, 0)}, true);
}

void PaintFlyerShot(dx::TDIB& dib) {
    Sparks(dib, {kWhite, Rgb(170, 230, 255), Rgb(60, 150, 255), Rgb(30, 60, 220)}, false);
}

void PaintSentryShot(dx::TDIB& dib) {
    // A red ball of fire with a ring that turns round it.
    const Sheet sheet{dib, 32, 32, 1, 1};
    const Glow g{Rgb(255, 240, 220), Rgb(255, 150, 110), Rgb(240, 40, 30), Rgb(150, 10, 20)};
    for (int i = 0; i < 4; ++i) {
        Painter p = sheet.Cell(i);
        p.Disc(16, 16, 6, g.Edge);
        p.Disc(16, 16, 5, g.Mid);
        p.Disc(15, 15, 3, g.Light);
        p.Disc(15, 15, 1, g.Core);
        for (int k = 0; k < 3; ++k) {
            const double a = (i * 30 + k * 120) * 3.14159265 / 180.0;
            const int x = 16 + int(std::lround(9 * std::cos(a)));
            const int y = 16 + int(std::lround(9 * std::sin(a)));
            p.Disc(x, y, 1, g.Mid);
            p.Put(x, y, g.Light);
        }
    }
}

void PaintFireworkShot(dx::TDIB& dib) {
    // A rocket climbing on its flame, on black; its own darkest shade is a
    // near-black so that nothing of it is left out by mistake.
    const Sheet sheet{dib, 32, 32, 1, 1};
    const TColor red = Rgb(230, 40, 60), redDark = Rgb(150, 20, 40), white = Rgb(250, 250, 250);
    const TColor stick = Rgb(190, 140, 80), line = Rgb(40, 20, 30);
    const TColor flame[3] = {Rgb(255, 255, 200), Rgb(255, 200, 40), Rgb(255, 110, 20)};
    for (int i = 0; i < 4; ++i) {
        Painter p = sheet.Cell(i);
        // Nose cone and body (columns 14 to 18), stripes on the body.
        p.Rect(15, 6, 3, 2, red);
        p.Put(16, 5, red);
        p.Rect(14, 8, 5, 11, white);
        p.Rect(14, 10, 5, 2, red);
        p.Rect(14, 14, 5, 2, red);
        p.VLine(18, 8, 18, Rgb(200, 200, 210));
        p.Rect(18, 12, 1, 2, redDark);

        // Fins.
        p.Rect(12, 16, 2, 3, redDark);
        p.Rect(19, 16, 2, 3, redDark);
        p.Outline(Black, line);
        // The guiding stick trails below, left of the flame.
        p.VLine(13, 19, 27, stick);
        // Flame, flickering in length and width.
        const int len = 5 + (i % 2) * 3 + (i == 2);
        for (int k = 0; k < len; ++k) {
            const int half = k < 2 ? 2 : (k < len - 2 ? 1 : 0);
            const TColor c = flame[std::min(2, k * 3 / std::max(len, 1))];
            p.HLine(16 - half, 16 + half, 19 + k, c);
        }
        p.Put(16, 19, flame[0]);
        // Sparks shed by the flame.
        p.Put(14 + (i * 3) % 5, 26 + i % 3, flame[1]);
        p.Put(17 + (i * 2) % 3, 28 - i % 2, flame[2]);
    }
}

void PaintFireworkShot2(dx::TDIB& dib) {
    // A burst fragment: a star of light that changes colour and flares in
    // turn, with a few glittering crumbs around it.
    const Sheet sheet{dib, 32, 32, 1, 1};
    const TColor hue[4][2] = {{Rgb(255, 120, 200), Rgb(255, 200, 240)},
                              {Rgb(255, 220, 40), Rgb(255, 250, 180)},
                              {Rgb(80, 240, 120), Rgb(200, 255, 210)},
                              {Rgb(90, 200, 255), Rgb(210, 240, 255)}};
    for (int i = 0; i < 4; ++i) {
        Painter p = sheet.Cell(i);
        const TColor c = hue[i][0], light = hue[i][1];
        const int r = i % 2 == 0 ? 6 : 4;
        for (int k = -r; k <= r; ++k) {
            p.Put(16 + k, 16, std::abs(k) < 3 ? light : c);
            p.Put(16, 16 + k, std::abs(k) < 3 ? light : c);
        }
        const int d = i % 2 == 0 ? 2 : 3;
        for (int k = -d; k <= d; ++k) {
            p.Put(16 + k, 16 + k, c);
            p.Put(16 + k, 16 - k, c);
        }
        p.Rect(15, 15, 3, 3, light);
        p.Put(16, 16, kWhite);
        // Crumbs.
        for (int k = 0; k < 4; ++k) {
            const double a = (k * 90 + i * 45 + 20) * 3.14159265 / 180.0;
            const int x = 16 + int(std::lround(9 * std::cos(a)));
            const int y = 16 + int(std::lround(9 * std::sin(a)));
            p.Put(x, y, k % 2 ? light : c);
        }
    }
}

}  // namespace art
