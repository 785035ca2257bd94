/*
 * Turns shapes, character grids and copied blocks into single pixel writes on a picture in memory.
 * The drawing calls end in Put and the reads go through Get, so clipping lives in those two alone.
 * A Painter holds a reference to the picture, which must outlive it, and painters on one picture
 * see each other's pixels. Later writes cover earlier ones, so the order of calls matters: Outline
 * traces only what is already painted.
 */
#include "art/Paint.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace art {

Palette::Palette(std::initializer_list<std::pair<char, TColor>> entries) {
    for (const auto& [c, colour] : entries) {
        // A character listed twice keeps its last colour.
        colours_[uint8_t(c) & 127] = colour;
        used_[uint8_t(c) & 127] = true;
    }
}

Painter::Painter(dx::TDIB& dib) : Painter(dib, 0, 0, dib.Width, dib.Height) {}

Painter::Painter(dx::TDIB& dib, int left, int top, int width, int height)
    : dib_(dib), x0_(left), y0_(top), w_(width), h_(height) {}

void Painter::Put(int x, int y, TColor c) {
    if (!Inside(x, y)) return;
    const int px = x0_ + x, py = y0_ + y;
    // A cell may hang over the picture's edge, so passing Inside does not yet make the index
    // valid.
    if (px < 0 || py < 0 || px >= dib_.Width || py >= dib_.Height) return;
    dib_.Pixels[size_t(py) * size_t(dib_.Width) + size_t(px)] = c;
}

TColor Painter::Get(int x, int y, TColor outside) const {
    if (!Inside(x, y)) return outside;
    const int px = x0_ + x, py = y0_ + y;
    if (px < 0 || py < 0 || px >= dib_.Width || py >= dib_.Height) return outside;
    return dib_.At(px, py);
}

void Painter::Fill(TColor c) { Rect(0, 0, w_, h_, c); }

void Painter::Rect(int x, int y, int w, int h, TColor c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Put(i, j, c);
}

void Painter::Frame(int x, int y, int w, int h, TColor c) {
    HLine(x, x + w - 1, y, c);
    HLine(x, x + w - 1, y + h - 1, c);
    VLine(x, y, y + h - 1, c);
    VLine(x + w - 1, y, y + h - 1, c);
}

void Painter::HLine(int x0, int x1, int y, TColor c) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) Put(x, y, c);
}

void Painter::VLine(int x, int y0, int y1, TColor c) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) Put(x, y, c);
}

// Bresenham's walk with dy kept negative, both ends painted. From (0,0) to (3,1) err starts at 2
// and the pixels are (0,0), (1,0), (2,1), (3,1).
void Painter::Line(int x0, int y0, int x1, int y1, TColor c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Put(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either step, because both tests must see the same error even after the
        // first has changed err.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Painter::Ellipse(int cx, int cy, int rx, int ry, TColor c) {
    if (rx <= 0 || ry <= 0) {
        Put(cx, cy, c);
        return;
    }
    // The half-pixel allowance rounds the edge the way hand-drawn pixel
    // circles look, instead of leaving single pixels sticking out.
    const double ax = rx + 0.5, ay = ry + 0.5;
    // With both radii 2 the limit is 6.25: offset (2,1) gives 5 and is painted, (2,2) gives 8 and
    // is not, so a 5 by 5 block loses its corners.
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x)
            if ((x * x) / (ax * ax) + (y * y) / (ay * ay) <= 1.0) Put(cx + x, cy + y, c);
}

void Painter::Polygon(std::initializer_list<std::pair<double, double>> points, TColor c) {
    const std::vector<std::pair<double, double>> pts(points);
    const size_t n = pts.size();
    if (n < 3) return;
    for (int y = 0; y < h_; ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            const auto [ax, ay] = pts[i];
            const auto [bx, by] = pts[(i + 1) % n];
            // Counting an end on the scan line as above it makes a shared corner count once, keeps
            // the crossings even and skips level edges, which would divide by zero below.
            if ((ay <= sy) == (by <= sy)) continue;
            xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = 0; x < w_; ++x)
                if (x + 0.5 >= xs[k] && x + 0.5 <= xs[k + 1]) Put(x, y, c);
    }
}

void Painter::Thick(int x0, int y0, int x1, int y1, int r, TColor c) {
    // One disc per pixel of the longer axis leaves no gaps; equal ends give 0 steps and a single
    // disc. The stroke is 2r + 1 pixels wide.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        Disc(x, y, r, c);
    }
}

void Painter::Draw(int x, int y, Grid rows, const Palette& pal, bool mirror, bool flip) {
    const int n = int(rows.size());
    int j = 0;
    for (std::string_view row : rows) {
        // Each row mirrors about its own length, so rows of unequal length shift against each
        // other.
        const int w = int(row.size());
        for (int i = 0; i < w; ++i) {
            const char ch = row[size_t(i)];
            if (!pal.Has(ch)) continue;
            Put(x + (mirror ? w - 1 - i : i), y + (flip ? n - 1 - j : j), pal[ch]);
        }
        ++j;
    }
}

void Painter::Copy(const Painter& from, int sx, int sy, int w, int h, int x, int y, TColor skip,
                   bool mirror, bool flip) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Passing skip as the outside colour leaves out source pixels beyond the other
            // painter's rectangle.
            const TColor c = from.Get(sx + i, sy + j, skip);
            if (c == skip) continue;
            Put(x + (mirror ? w - 1 - i : i), y + (flip ? h - 1 - j : j), c);
        }
}

void Painter::Outline(TColor background, TColor line) {
    std::vector<bool> mark(size_t(w_) * size_t(h_), false);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (Get(x, y) != background) continue;
            const auto solid = [&](int i, int j) {
                const TColor c = Get(i, j, background);
                // Pixels already in the line colour cast no outline, so a second call adds no
                // second ring.
                return c != background && c != line;
            };
            if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))
                mark[size_t(y) * size_t(w_) + size_t(x)] = true;
        }
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (mark[size_t(y) * size_t(w_) + size_t(x)]) Put(x, y, line);
}

void Painter::Replace(TColor from, TColor to) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (Get(x, y) == from) Put(x, y, to);
}

dx::TDIB MakeDib(int width, int height, TColor fill) {
    dx::TDIB dib;
    dib.Width = width;
    dib.Height = height;
    dib.Pixels.assign(size_t(width) * size_t(height), fill);
    return dib;
}

Painter Sheet::Cell(int pattern) const {
    // At least one column, or a picture narrower than a pattern would divide by zero. With 32 by
    // 40 patterns, gaps of 1 and two columns, pattern 3 starts at (33, 41).
    const int cols = std::max(Columns(), 1);
    const int c = pattern % cols, r = pattern / cols;
    return Painter(Dib, c * (PatternWidth + SkipWidth), r * (PatternHeight + SkipHeight),
                   PatternWidth, PatternHeight);
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, which keeps the result equal on every platform.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace art
