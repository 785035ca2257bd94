// The goal pole, the treasures and their counter icons.
#include <cmath>
#include <cstdlib>

#include "art/Painters.h"

namespace art {
namespace {

const TColor kGold = Rgb(255, 204, 40), kGoldLight = Rgb(255, 244, 150);
const TColor kGoldDark = Rgb(200, 130, 20), kGoldLine = Rgb(110, 60, 10);
const TColor kGemLight = Rgb(255, 170, 240), kGem = Rgb(230, 40, 170);
const TColor kGemDark = Rgb(150, 20, 120), kGemLine = Rgb(70, 10, 60);
const TColor kWhite = Rgb(255, 255, 255);

// A gold coin with an embossed star, centred on (cx, cy).
void Coin(Painter& p, int cx, int cy, int r) {
    p.Ellipse(cx, cy, r, r + 1, kGoldDark);
    p.Ellipse(cx - 1, cy, r - 1, r, kGold);
    p.Ellipse(cx - 1, cy, r - 3, r - 2, kGoldDark);
    p.Ellipse(cx - 1, cy, r - 4, r - 3, kGold);
    // The star: a plus with a lighter heart.
    p.VLine(cx - 1, cy - 2, cy + 2, kGoldLight);
    p.HLine(cx - 3, cx + 1, cy, kGoldLight);
    // Shine on the upper left of the rim.
    p.Put(cx - r + 1, cy - 2, kGoldLight);
    p.Put(cx - r + 1, cy - 1, kGoldLight);
    p.Put(cx - r + 2, cy - 3, kGoldLight);
    p.Put(cx - r + 3, cy - r + 1, kGoldLight);
}

// A cut gem: a crown of facets over a pointed pavilion, centred on cx.
void Gem(Painter& p, int cx, int top, int halfWidth, int crown, int depth) {
    for (int y = 0; y < crown; ++y) {
        const int w = halfWidth - (crown - 1 - y) / 2 - 1 + (y > 0);
        for (int x = -w; x <= w; ++x) {
            const bool light = x < 0 && y < crown - 1;
            p.Put(cx + x, top + y, light ? kGemLight : kGem);
        }
    }
    for (int y = 0; y < depth; ++y) {
        const int w = halfWidth - (y * halfWidth + depth - 1) / depth;
        for (int x = -w; x <= w; ++x) {
            const TColor c = x < -w / 3 ? kGem : (x > w / 3 ? kGemDark : kGem);
            p.Put(cx + x, top + crown + y, (x == 0 && y < depth - 2) ? kGemDark : c);
        }
    }
    // The table's sparkle.
    p.Put(cx - 2, top + 1, kWhite);
    p.Put(cx - 3, top + 2, kWhite);
    p.Put(cx - 1, top + 2, kWhite);
}

void Twinkle(Painter& p, int x, int y, TColor c) {
    p.Put(x, y, kWhite);
    p.Put(x - 1, y, c);
    p.Put(x + 1, y, c);
    p.Put(x, y - 1, c);
    p.Put(x, y + 1, c);
}

}  // namespace

void PaintTreasurePose(Painter& p, int frame) {
    // Both hover over the ground, centred on the treasure's touch box.
    if (frame == 0) {
        Coin(p, 16, 21, 7);
        p.Outline(Teal, kGoldLine);
        Twinkle(p, 24, 13, kGoldLight);
    } else if (frame == 1) {
        Gem(p, 16, 12, 9, 5, 10);
        p.Outline(Teal, kGemLine);
        Twinkle(p, 7, 11, kGemLight);
        Twinkle(p, 26, 25, kGemLight);
    }
}

void PaintTreasure(dx::TDIB& dib) {
    const Sheet sheet{dib, 32, 40, 1, 1};
    for (int i = 0; i < 2; ++i) {
        Painter p = sheet.Cell(i);
        PaintTreasurePose(p, i);
    }
}

void PaintIcons(dx::TDIB& dib) {
    const Sheet sheet{dib, 17, 18, 1, 1};
    Painter coin = sheet.Cell(0);
    Coin(coin, 9, 9, 6);
    coin.Outline(Teal, kGoldLine);
    Painter gem = sheet.Cell(1);
    Gem(gem, 8, 4, 6, 4, 7);
    gem.Outline(Teal, kGemLine);
}

void PaintGoalPose(Painter& p, int frame) {
    // A candy-striped pole with a pennant and a star on top; the stripes
    // swap colours and the star flares between the two phases.
    const TColor red = Rgb(230, 30, 40), white = Rgb(255, 255, 255), line = Rgb(70, 10, 20);
    const TColor green = Rgb(40, 190, 70), greenDark = Rgb(20, 120, 50);
    const int x0 = 14;  // pole columns 14 to 17
    for (int y = 9; y <= 38; ++y)
        for (int x = x0; x < x0 + 4; ++x) {
            const bool stripe = ((y + (x - x0) + frame * 3) / 3) % 2 == 0;
            p.Put(x, y, stripe ? red : white);
        }
    // Pennant flying left from the pole's top.
    for (int y = 0; y < 9; ++y) {
        const int len = 11 - std::abs(y - 4) * 2;
        for (int x = 1; x <= len; ++x) p.Put(x0 - x, 10 + y, y < 4 ? green : greenDark);
    }
    // A base block so the pole stands on the ground.
    p.Rect(11, 36, 10, 3, Rgb(120, 120, 140));
    p.HLine(11, 20, 36, Rgb(190, 190, 210));
    // The star.
    const TColor starA = frame == 0 ? Rgb(255, 220, 40) : Rgb(255, 255, 190);
    const int cx = 15, cy = 5;
    p.Rect(cx - 1, cy - 1, 4, 4, starA);
    p.VLine(cx, cy - 4, cy + 5, starA);
    p.VLine(cx + 1, cy - 4, cy + 5, starA);
    p.HLine(cx - 4, cx + 5, cy + 1, starA);
    p.HLine(cx - 4, cx + 5, cy, starA);
    p.Put(cx, cy, white);
    p.Put(cx + 1, cy, white);
    p.Outline(Teal, line);
    if (frame == 1) {
        // Rays of the flare, outside the outline.
        const TColor ray = Rgb(255, 250, 170);
        for (int k = 0; k < 2; ++k) {
            p.Put(cx - 4 - k, cy - 4 - k, ray);
            p.Put(cx + 5 + k, cy - 4 - k, ray);
            p.Put(cx - 4 - k, cy + 5 + k, ray);
            p.Put(cx + 5 + k, cy + 5 + k, ray);
        }
    }
}

void PaintGoal(dx::TDIB& dib) {
    const Sheet sheet{dib, 32, 40, 1, 1};
    for (int i = 0; i < 2; ++i) {
        Painter p = sheet.Cell(i);
        PaintGoalPose(p, i);
    }
}

}  // namespace art
