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

// A 24-bit picture, kept as one TColor per pixel, rows top-down.
struct TDIB {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
    TColor At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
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

    // Makes the picture drawable on the display's surfaces, or not.
    void Build();
    void Free();
    bool Built = false;
    // The picture in the surface's pixel format, made when the pictures are
    // built, so drawing is a plain copy.
    std::vector<uint32_t> SurfacePixels;
    // For each picture row and pattern column: 0 when that row of the
    // pattern is all transparent, 1 when it has no transparent pixel, 2 when
    // mixed; lets drawing skip or plainly copy most rows of a sprite.
    std::vector<uint8_t> RowKinds;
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
    TDXImageList();  // holds the game's 22 pictures in their stored order
    TPictureCollection Items;
    void BuildPictures();  // the display sets itself up
    void FreePictures();   // the display takes itself down
};

}  // namespace dx
