// A 32-bit back surface (0x00RRGGBB) and the canvas that draws text on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
// The surface's pixel value of a colour, and back: red and blue swap places,
// so the one conversion serves both ways.
constexpr uint32_t PixelOf(TColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor ColorOf(uint32_t pixel) { return PixelOf(pixel); }

class TDirectDrawSurface;

// A rectangle of surface pixels: left, top, right, bottom; right and bottom
// excluded.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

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

// A surface of Width x Height pixels, rows one after the other. Its pixels
// live in its own memory or in a buffer lent to it (the window's frame).
//
// A fill is not written at once: most frames cover the whole surface
// anyway, with the background or the doubled view's enlargement, so the
// fill is kept pending in blocks of 16 x 16 pixels and written only into
// blocks that something reads, or draws into without covering them whole.
// Every read sees the surface exactly as if the fill had been written.
class TDirectDrawSurface {
public:
    TDirectDrawSurface() : canvas_(*this) {}
    TDirectDrawSurface(const TDirectDrawSurface&) = delete;
    TDirectDrawSurface& operator=(const TDirectDrawSurface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Re-creates the surface black at this size, in its own memory.
    void SetSize(int width, int height);
    // Re-creates the surface black at this size in memory lent to it (at
    // least width x height pixels, whatever they hold), until the next
    // SetSize or SetStorage.
    void SetStorage(uint32_t* pixels, int width, int height);
    // Moves the surface, as it stands, into other lent memory of its size
    // that already holds the same pixels (the window took new pixels).
    void MoveStorage(uint32_t* pixels);
    // The whole surface to one pixel value (0 is black).
    void FillSurface(uint32_t pixel);

    // The pixels, every one as it stands.
    uint32_t* Pixels();
    const uint32_t* Pixels() const;
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t p);

    // For drawing code: where the rectangle (left, top, right, bottom,
    // within the surface) is drawn, once it holds its real pixels: pixel
    // (x, y) of the surface is Pixels[y * Stride + x]. With `overwritten`
    // the caller writes every pixel of the rectangle without reading it, so
    // a pending fill need not be written there first.
    struct TPixelsAt {
        uint32_t* Pixels;
        size_t Stride;
    };
    TPixelsAt PixelsFor(int left, int top, int right, int bottom, bool overwritten);

    // Drawing outside the top-left width x height may be held back from now
    // on: such draws are kept, in order, and carried out only when something
    // needs those pixels before a copy covers the whole surface from inside
    // that area (the doubled view's enlargement), which makes them moot.
    // Holding back ends with the next fill, re-creation or such a copy.
    void HoldBackOutside(int width, int height);
    // For drawing code: a draw that can be done again later, clipped.
    struct THeldDraw {
        void (*Redo)(const void* what, TDirectDrawSurface& surface, int x, int y, int pattern,
                     bool mirrored, const TRect& clip);
        const void* What;
        int X, Y, Pattern;
        bool Mirrored;
    };
    // The part of `r` that may be drawn now: all of it, unless part of it
    // lies outside the top-left area while drawing there is held back; then
    // the draw is kept for later and only its part inside the area returned.
    TRect DrawNow(const TRect& r, const THeldDraw& draw);

    // For drawing code about to cover the whole surface with an opaque
    // pattern (the play field's background): the same pixels as the last
    // such cover need drawing only into blocks that something has changed
    // since. `draw` is called for each rectangle that needs them.
    struct TCoverKey {
        const void* Picture = nullptr;
        uint32_t Version = 0;  // of the picture's pixels
        int Pattern = 0;
        bool Mirrored = false;
        bool operator==(const TCoverKey&) const = default;
    };
    void CoverWhole(const TCoverKey& key, void (*draw)(const void* context, const TRect& r),
                    const void* context);
    // The surface whose whole area a width x height draw at (0, 0) covers:
    // this one, or the composed area apart (below), or none.
    TDirectDrawSurface* WholeCoverTarget(int width, int height);

    // Takes the canvas; pictures must not be drawn and the surface must not
    // be presented until ReleaseCanvas.
    TCanvas& SurfaceCanvas();
    void ReleaseCanvas();
    bool CanvasTaken() const { return canvasTaken_; }

    // Told once when the surface is first changed after MarkShown: the
    // display uses it to know that what the window holds is no frame yet.
    void SetChangeListener(std::function<void()> listener) { onChange_ = std::move(listener); }
    void MarkShown() { shown_ = true; }

private:
    friend class TCanvas;  // its enlargement makes held-back draws moot
    void Changing() {
        if (shown_) {
            shown_ = false;
            if (onChange_) onChange_();
        }
    }
    void PendFill(uint32_t pixel);
    void StopHolding() {
        holding_ = false;
        composing_ = false;
        held_.clear();
    }
    void CarryOutHeld() const;
    // The blocks of [left, right) x [top, bottom) no longer hold the cover.
    void Uncover(int left, int top, int right, int bottom) const;
    void ForgetCover() const { coverValid_ = false; }
    void WriteBlock(int bx, int by) const;
    void WritePendingFill() const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> own_;
    uint32_t* pixels_ = nullptr;
    TCanvas canvas_;
    bool canvasTaken_ = false;
    bool shown_ = false;
    std::function<void()> onChange_;

    // The pending fill: its value, and per block whether the block already
    // holds real pixels.
    mutable bool fillPending_ = false;
    mutable int blocksLeft_ = 0;
    mutable std::vector<uint8_t> blockReal_;
    uint32_t fillValue_ = 0;
    int blocksX_ = 0;
    int blocksY_ = 0;

    // The doubled view's composed area, drawn apart while a step draws it
    // (from a HoldBackOutside of half the surface on a pending fill) and
    // enlarged from at the step's end: only the blocks that changed since
    // the last enlargement, while the surface still holds that one.
    void EndComposing() const;
    void EnlargeComposed();
    void MarkChanged(int left, int top, int right, int bottom) const;
    std::unique_ptr<TDirectDrawSurface> compose_;
    mutable bool composing_ = false;
    mutable bool holdsEnlargement_ = false;
    bool trackChanges_ = false;  // a composed area: which blocks changed
    mutable std::vector<uint8_t> blockChanged_;

    // Per block whether it still holds the pixels of the last whole cover.
    mutable bool coverValid_ = false;
    mutable std::vector<uint8_t> blockCovered_;
    TCoverKey coverKey_;

    // Draws held back outside the top-left heldWidth_ x heldHeight_.
    mutable bool holding_ = false;
    mutable std::vector<THeldDraw> held_;
    int heldWidth_ = 0;
    int heldHeight_ = 0;
};

}  // namespace dx
