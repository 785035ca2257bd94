// The image list: the game's named pictures, cut into patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dx/Surface.h"
#include "platform/rtl/RunTime.h"

namespace dx {

// "Image '%s' not found".
class EPictureCollectionError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A 24-bit picture, one value per pixel, rows top-down: a TColor each as
// painted, or the surface's pixel value once the picture is built. The
// picture is held once, in whichever form drawing needs.
struct TDIB {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
    bool InSurfaceFormat = false;
    TColor At(int x, int y) const {
        const uint32_t p = Pixels[size_t(y) * size_t(Width) + size_t(x)];
        return InSurfaceFormat ? ColorOf(p) : p;
    }
};

class TPictureCollectionItem {
public:
    std::string Name;
    TDIB Picture;
    int PatternWidth = 0;   // 0: the picture's whole width
    int PatternHeight = 0;  // 0: the picture's whole height
    int SkipWidth = 0;
    int SkipHeight = 0;
    bool Transparent = false;
    TColor TransparentColor = clBlack;

    int PatternCount() const;
    // One pattern one to one with its top-left at (x, y), clipped at the
    // surface; nothing for a pattern outside the picture or while the
    // pictures are not built.
    void DrawPattern(TDirectDrawSurface& dest, int x, int y, int pattern) const;
    void DrawPatternMirrored(TDirectDrawSurface& dest, int x, int y, int pattern) const;

    // A picture not painted yet: painted on its background, from the first
    // draw or from spare time, whichever comes first (the first frames need
    // few of the pictures).
    void (*PaintLater)(TDIB&) = nullptr;
    TColor PaintBackground = clBlack;
    bool Painted() const { return PaintLater == nullptr; }
    void Paint();

    // Makes the picture drawable on the display's surfaces, or not. Building
    // turns the picture's pixels into the surface's pixel values in place,
    // so drawing is a plain copy; freeing turns them back.
    void Build();
    void Free();
    bool Built = false;
    // Made when built: the pattern grid, and for each picture row and
    // pattern column the part of that row of the pattern between its first
    // and last drawn pixel, and whether it holds a transparent pixel; lets
    // drawing skip a sprite's empty margins and plainly copy solid rows.
    struct TGrid {
        int Width = 0, Height = 0;  // of one pattern
        int Columns = 0, Count = 0;
    };
    TGrid Grid;
    struct TRowSpan {
        uint16_t Begin = 0, End = 0;  // within the pattern; empty: nothing
        bool Keyed = false;           // holds the transparent colour
    };
    std::vector<TRowSpan> RowSpans;
    // Counts the changes of the picture's pixels (painting, building).
    uint32_t Version = 0;

private:
    void Prepare();  // what drawing needs, once built and painted
};

class TPictureCollection {
public:
    std::vector<TPictureCollectionItem> Items;
    // The picture whose name equals `name` ignoring case; raises
    // EPictureCollectionError otherwise. Works whether or not built.
    TPictureCollectionItem& FindImage(const std::string& name);
};

class TDXImageList {
public:
    enum TPaintTime { PaintNow, PaintWhenNeeded };
    // Holds the game's 22 pictures in their stored order, painted now or
    // each when it is first needed.
    explicit TDXImageList(TPaintTime when = PaintNow);
    TPictureCollection Items;
    void BuildPictures();  // the display sets itself up
    void FreePictures();   // the display takes itself down
    // Paints one picture that is still waiting; false when none is.
    bool PaintOne();
};

}  // namespace dx
