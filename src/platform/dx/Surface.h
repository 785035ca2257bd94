// A 32-bit back surface (0x00RRGGBB) and the canvas that draws text on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dx {

// Colours as the class library gives them: red in the low byte, then green,
// then blue (6904656 is red 80, green 91, blue 105).
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
// The surface's pixel value of a colour.
constexpr uint32_t PixelOf(TColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class TDirectDrawSurface;

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
};
struct TFont {
    TColor Color = clBlack;
    int Size = 8;
};

// The canvas of a surface. Only bsClear text is drawn by the game.
class TCanvas {
public:
    explicit TCanvas(TDirectDrawSurface& surface) : surface_(surface) {}
    TBrush Brush;
    TFont Font;
    // Text in the 8-point screen font with its cell's top-left at (x, y);
    // clipped at the surface; bsSolid also fills the cells with Brush.Color.
    void DrawCanvasText(int x, int y, const std::string& text);
    // Copies source rectangle (left, top, right, bottom; right and bottom
    // excluded) of `source` onto dest of this canvas, stretched, in plain
    // copy mode. The source may be this same canvas: the copy reads the
    // pixels as they stood before it.
    void StretchCanvasRect(int dl, int dt, int dr, int db, TCanvas& source, int sl, int st, int sr,
                           int sb);

private:
    TDirectDrawSurface& surface_;
};

class TDirectDrawSurface {
public:
    TDirectDrawSurface() : canvas_(*this) {}
    TDirectDrawSurface(const TDirectDrawSurface&) = delete;
    TDirectDrawSurface& operator=(const TDirectDrawSurface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Re-creates the surface black at this size.
    void SetSize(int width, int height);
    // The whole surface to one pixel value (0 is black).
    void FillSurface(uint32_t pixel);
    uint32_t* Pixels() { return pixels_.data(); }
    const uint32_t* Pixels() const { return pixels_.data(); }
    uint32_t Pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    void SetPixel(int x, int y, uint32_t p) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = p; }

    // Takes the canvas; pictures must not be drawn and the surface must not
    // be presented until ReleaseCanvas.
    TCanvas& SurfaceCanvas();
    void ReleaseCanvas();
    bool CanvasTaken() const { return canvasTaken_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    TCanvas canvas_;
    bool canvasTaken_ = false;
};

}  // namespace dx
