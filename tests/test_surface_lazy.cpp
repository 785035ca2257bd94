// The back surface writes a fill only where it is needed and holds back
// draws outside the doubled view's composed area; every read must still see
// the surface exactly as if everything had been written at once.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/dx/DXImageList.h"
#include "platform/dx/Surface.h"

namespace {

using dx::TDirectDrawSurface;
using dx::TPictureCollectionItem;

constexpr uint32_t Key = 0x00FF00;

// The colour that a surface pixel value stands for.
uint32_t ColorOfPixel(uint32_t pixel) { return dx::ColorOf(pixel); }

// Two 7 x 6 patterns side by side (one-pixel skip), transparent or opaque,
// with keyed pixels scattered through them.
TPictureCollectionItem Sprite(bool transparent) {
    TPictureCollectionItem p;
    p.Name = "Sprite";
    p.Picture.Width = 15;
    p.Picture.Height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 15; ++x)
            p.Picture.Pixels.push_back((x * 7 + y * 3) % 5 == 0 ? Key
                                                                : uint32_t(0x100 + y * 16 + x));
    p.PatternWidth = 7;
    p.PatternHeight = 6;
    p.SkipWidth = 1;
    p.Transparent = transparent;
    p.TransparentColor = Key;
    p.Build();
    return p;
}

std::vector<uint32_t> All(const TDirectDrawSurface& s) {
    const uint32_t* px = s.Pixels();
    return std::vector<uint32_t>(px, px + size_t(s.Width()) * size_t(s.Height()));
}

struct TDraw {
    bool Opaque;
    int X, Y, Pattern;
    bool Mirrored;
};

// Draws onto a surface that writes everything at once (every pixel read
// after each step) and onto one left to its own devices.
void DrawBoth(TDirectDrawSurface& eager, TDirectDrawSurface& lazy,
              const std::vector<TDraw>& draws) {
    // The pictures live as long as the test, as the image list's do in the game.
    static const TPictureCollectionItem keyed = Sprite(true), opaque = Sprite(false);
    for (const TDraw& d : draws) {
        for (TDirectDrawSurface* s : {&eager, &lazy}) {
            const TPictureCollectionItem& p = d.Opaque ? opaque : keyed;
            if (d.Mirrored)
                p.DrawPatternMirrored(*s, d.X, d.Y, d.Pattern);
            else
                p.DrawPattern(*s, d.X, d.Y, d.Pattern);
        }
        eager.Pixels();  // writes everything, and keeps no record of covers
    }
}

const std::vector<TDraw> kDraws = {
    {true, 0, 0, 0, false},    {false, 14, 13, 1, true}, {false, 30, 2, 0, false},
    {true, 12, 17, 1, true},   {false, -3, 30, 0, true}, {true, 37, 36, 1, false},
    {false, 18, 18, 0, false}, {true, 45, 3, 0, true},   {false, 5, 41, 1, false},
};

// Both surfaces at this size, filled; the lazy one holding back draws
// outside the top-left holdW x holdH when given, then every draw of kDraws.
struct TPair {
    TDirectDrawSurface Eager, Lazy;
    TPair(int w, int h, int holdW = 0, int holdH = 0) {
        Eager.SetSize(w, h);
        Lazy.SetSize(w, h);
        Refill(holdW, holdH);
    }
    void Refill(int holdW, int holdH) {
        Eager.FillSurface(0);
        Lazy.FillSurface(0);
        if (holdW > 0) Lazy.HoldBackOutside(holdW, holdH);
        DrawBoth(Eager, Lazy, kDraws);
    }
    void Both(const std::function<void(TDirectDrawSurface&)>& f) {
        f(Eager);
        f(Lazy);
    }
};

TEST(LazySurface, APendingFillReadsAsWrittenWhereverDrawsLand) {
    for (uint32_t fill : {0u, 0x123456u}) {
        SCOPED_TRACE(fill);
        TDirectDrawSurface eager, lazy;
        eager.SetSize(50, 45);
        lazy.SetSize(50, 45);
        eager.FillSurface(fill);
        All(eager);
        lazy.FillSurface(fill);
        DrawBoth(eager, lazy, kDraws);
        EXPECT_EQ(All(lazy), All(eager));
        // A point read and a write through SetPixel see the same surface.
        lazy.FillSurface(fill);
        eager.FillSurface(fill);
        EXPECT_EQ(lazy.Pixel(49, 44), fill);
        lazy.SetPixel(20, 20, 7);
        eager.SetPixel(20, 20, 7);
        EXPECT_EQ(All(lazy), All(eager));
    }
}

TEST(LazySurface, HeldBackDrawsAreCarriedOutInOrderWhenTheirPixelsAreRead) {
    TPair p(50, 45, 20, 18);
    EXPECT_EQ(p.Lazy.Pixel(40, 40), p.Eager.Pixel(40, 40));
    EXPECT_EQ(All(p.Lazy), All(p.Eager));

    // Text that reaches outside carries out what was held back first.
    p.Refill(20, 18);
    p.Both([](TDirectDrawSurface& s) {
        dx::TCanvas& c = s.SurfaceCanvas();
        c.Brush.Style = dx::bsClear;
        c.Font.Color = dx::clWhite;
        c.DrawCanvasText(10, 12, "88888");
        s.ReleaseCanvas();
    });
    EXPECT_EQ(All(p.Lazy), All(p.Eager));
}

TEST(LazySurface, TheEnlargementCoversWhatWasHeldBack) {
    TPair p(64, 48, 32, 24);
    p.Both([](TDirectDrawSurface& s) {
        dx::TCanvas& c = s.SurfaceCanvas();
        c.StretchCanvasRect(0, 0, 64, 48, c, 0, 0, 32, 24);
        s.ReleaseCanvas();
    });
    EXPECT_EQ(All(p.Lazy), All(p.Eager));
}

// An opaque picture of one pattern, every pixel its own colour.
TPictureCollectionItem Backdrop(int w, int h) {
    TPictureCollectionItem back;
    back.Name = "Back";
    back.Picture.Width = w;
    back.Picture.Height = h;
    for (int i = 0; i < w * h; ++i) back.Picture.Pixels.push_back(uint32_t(0x20000 + i * 7));
    back.Build();
    return back;
}

// A frame after frame of play: the background over the whole surface, then
// sprites. The second and later backgrounds are drawn only where the last
// frame's sprites were, and every frame reads as drawn whole.
TEST(LazySurface, ABackgroundOverTheWholeSurfaceIsRedrawnOnlyWhereNeeded) {
    TPictureCollectionItem back = Backdrop(41, 35);
    TDirectDrawSurface eager, lazy;
    eager.SetSize(41, 35);
    lazy.SetSize(41, 35);
    const std::vector<std::vector<TDraw>> frames = {
        {{false, 3, 4, 0, false}},
        {{true, 20, 17, 1, false}, {false, 30, 30, 0, true}},
        {},
        {{false, -2, 20, 1, true}},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        for (TDirectDrawSurface* s : {&eager, &lazy}) {
            s->FillSurface(0);
            back.DrawPattern(*s, 0, 0, 0);
        }
        eager.Pixels();
        DrawBoth(eager, lazy, frames[f]);
        EXPECT_EQ(All(lazy), All(eager));
    }
    // Another picture, or the same one changed, is drawn whole again.
    back.Free();
    back.Picture.Pixels[0] = ColorOfPixel(0x778899);
    back.Build();
    for (TDirectDrawSurface* s : {&eager, &lazy}) back.DrawPattern(*s, 0, 0, 0);
    EXPECT_EQ(lazy.Pixel(0, 0), 0x778899u);
    EXPECT_EQ(All(lazy), All(eager));
}

// Frames of the doubled view: each step composes the top-left quarter
// (background, then sprites, some reaching outside it) and enlarges it over
// the whole surface. Later frames enlarge only what changed; a read in the
// middle of a step and two steps in one frame see the surface as drawn.
TEST(LazySurface, DoubledFramesEnlargeWhatChangedAndReadAsDrawn) {
    const TPictureCollectionItem back = Backdrop(40, 24);
    TDirectDrawSurface eager, lazy;
    eager.SetSize(80, 48);
    lazy.SetSize(80, 48);
    const auto enlarge = [](TDirectDrawSurface& s) {
        dx::TCanvas& c = s.SurfaceCanvas();
        c.StretchCanvasRect(0, 0, 80, 48, c, 0, 0, 40, 24);
        s.ReleaseCanvas();
    };
    // Each step: whether the frame starts with it, its sprites, whether the
    // surface is read before the enlargement, whether it has the background
    // (the chooser has none: its fill shows).
    struct TStep {
        bool NewFrame;
        std::vector<TDraw> Sprites;
        bool ReadFirst;
        bool Background = true;
    };
    const std::vector<TStep> steps = {
        {true, {{false, 3, 4, 0, false}, {true, 36, 20, 1, true}}, false},
        {true, {{false, 5, 4, 0, false}}, false},
        {true, {}, false},
        {true, {{true, 20, 10, 1, false}}, true},
        {true, {{false, 30, 2, 0, true}}, false},
        {false, {{false, 1, 1, 1, false}}, false},
        {true, {{false, 33, 19, 0, false}}, false},
        {true, {{false, 8, 8, 0, false}}, false, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].NewFrame) {
            eager.FillSurface(0);
            lazy.FillSurface(0);
        }
        lazy.HoldBackOutside(40, 24);
        if (steps[i].Background)
            for (TDirectDrawSurface* s : {&eager, &lazy}) back.DrawPattern(*s, 0, 0, 0);
        eager.Pixels();
        DrawBoth(eager, lazy, steps[i].Sprites);
        if (steps[i].ReadFirst) {
            EXPECT_EQ(All(lazy), All(eager));
        }
        enlarge(eager);
        enlarge(lazy);
        eager.Pixels();
        EXPECT_EQ(All(lazy), All(eager));
    }
}

}  // namespace
