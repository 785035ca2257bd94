// A small pixel-painting kit for building the game's pictures in code: hard
// edges only (no blending), so no sprite ever grows a fringe of colours near
// its transparent colour.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/dx/DXImageList.h"

namespace art {

using dx::TColor;

constexpr TColor Rgb(int r, int g, int b) {
    return dx::RGBColor(uint8_t(r), uint8_t(g), uint8_t(b));
}
constexpr TColor Teal = dx::clTeal;
constexpr TColor Black = dx::clBlack;

// Colour for each character of a pixel grid; '.' and unlisted characters
// leave the pixel as it is.
class Palette {
public:
    Palette(std::initializer_list<std::pair<char, TColor>> entries);
    bool Has(char c) const { return uint8_t(c) < 128 && used_[uint8_t(c)]; }
    TColor operator[](char c) const { return colours_[uint8_t(c) & 127]; }

private:
    std::array<TColor, 128> colours_{};
    std::array<bool, 128> used_{};
};

using Grid = std::initializer_list<std::string_view>;

// Paints into a rectangle of a picture (a pattern cell, or the whole
// picture); coordinates are relative to the rectangle and every write is
// clipped to it.
class Painter {
public:
    explicit Painter(dx::TDIB& dib);
    Painter(dx::TDIB& dib, int left, int top, int width, int height);

    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    void Put(int x, int y, TColor c);
    // Outside the rectangle reads as `outside`.
    TColor Get(int x, int y, TColor outside = Teal) const;

    void Fill(TColor c);
    void Rect(int x, int y, int w, int h, TColor c);
    void Frame(int x, int y, int w, int h, TColor c);
    void HLine(int x0, int x1, int y, TColor c);
    void VLine(int x, int y0, int y1, TColor c);
    void Line(int x0, int y0, int x1, int y1, TColor c);
    // Filled ellipse and disc with a pixel-art edge.
    void Ellipse(int cx, int cy, int rx, int ry, TColor c);
    void Disc(int cx, int cy, int r, TColor c) { Ellipse(cx, cy, r, r, c); }
    // A filled polygon (pixel centres inside it, even-odd rule).
    void Polygon(std::initializer_list<std::pair<double, double>> points, TColor c);
    // A line `r` pixels thick with round ends.
    void Thick(int x0, int y0, int x1, int y1, int r, TColor c);
    // A grid of characters, its top-left at (x, y); mirror and flip turn it.
    void Draw(int x, int y, Grid rows, const Palette& pal, bool mirror = false, bool flip = false);
    // Copies a rectangle of another painter, leaving out `skip`.
    void Copy(const Painter& from, int sx, int sy, int w, int h, int x, int y, TColor skip,
              bool mirror = false, bool flip = false);
    // Every `background` pixel touching (across or down) a pixel of another
    // colour becomes `line`: a hard one-pixel outline around a sprite.
    void Outline(TColor background, TColor line);
    void Replace(TColor from, TColor to);

private:
    dx::TDIB& dib_;
    int x0_, y0_, w_, h_;
};

// A picture already filled with one colour.
dx::TDIB MakeDib(int width, int height, TColor fill);

// The pattern cells of a picture, numbered row by row as the image list does.
struct Sheet {
    dx::TDIB& Dib;
    int PatternWidth, PatternHeight, SkipWidth, SkipHeight;
    int Columns() const { return (Dib.Width + SkipWidth) / (PatternWidth + SkipWidth); }
    Painter Cell(int pattern) const;
};

// Small deterministic noise for textures, so the art is the same on every run.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed);

}  // namespace art
