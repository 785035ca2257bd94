/*
 * Turns a constant table of picture settings into the items an image list is built from. Each row
 * pairs a picture's layout with the painter that draws it; MakeGamePictures copies the row into a
 * fresh item, sizes the picture, hands over the painter, then paints at once or leaves that for
 * later. The table holds no pixels, so each call builds a new list.
 */
#include "art/Pictures.h"

#include <iterator>

#include "art/Painters.h"

namespace art {
namespace {

// The rows of kStored fill these fields by position, so reordering the integers would still
// compile and silently swap values.
struct StoredPicture {
    const char* Name;
    int Width, Height;
    int PatternWidth, PatternHeight;
    // Gap pixels after each pattern: Skarvo's 136 x 82 is 4 x (33 + 1) by 2 x (40 + 1), eight
    // cells.
    int SkipWidth, SkipHeight;
    bool Transparent;
    // Must equal the colour the painter leaves see-through: Arrow's 6963417 is 0x6A40D9, the
    // Rgb(217, 64, 106) of PaintArrow's bands.
    TColor TransparentColor;
    void (*Paint)(dx::TDIB&);
};

// The stored settings of the 22 pictures, in the image list's order.
constexpr StoredPicture kStored[] = {
    {"World1", 132, 149, 32, 32, 1, 1, true, dx::clTeal, PaintWorld1},
    {"Skarvo", 136, 82, 33, 40, 1, 1, true, dx::clTeal, PaintSkarvo},
    {"Bkg1", 320, 240, 0, 0, 0, 0, false, TColor(6317133), PaintBkg1},
    {"Walker", 132, 82, 32, 40, 1, 1, true, dx::clTeal, PaintWalker},
    {"Fall", 132, 82, 32, 40, 1, 1, true, dx::clTeal, PaintFall},
    {"WalkerShot", 132, 33, 32, 32, 1, 1, true, dx::clTeal, PaintWalkerShot},
    {"Goal", 66, 41, 32, 40, 1, 1, true, dx::clTeal, PaintGoal},
    {"Treasure", 66, 41, 32, 40, 1, 1, true, dx::clTeal, PaintTreasure},
    {"Icons", 36, 19, 17, 18, 1, 1, true, dx::clTeal, PaintIcons},
    {"Flyer", 132, 82, 32, 40, 1, 1, true, dx::clTeal, PaintFlyer},
    {"FlyerShot", 132, 33, 32, 32, 1, 1, true, dx::clTeal, PaintFlyerShot},
    {"Empty", 136, 82, 33, 40, 1, 1, false, dx::clMaroon, PaintEmpty},
    {"Chooser", 314, 80, 0, 19, 0, 1, false, dx::clBlack, PaintChooser},
    {"Sentry", 132, 82, 32, 40, 1, 1, true, dx::clTeal, PaintSentry},
    {"SentryShot", 132, 33, 32, 32, 1, 1, true, dx::clTeal, PaintSentryShot},
    {"Arrow", 36, 16, 8, 15, 1, 1, true, TColor(6963417), PaintArrow},
    {"World2", 132, 149, 32, 32, 1, 1, true, dx::clTeal, PaintWorld2},
    {"Bkg2", 320, 240, 0, 0, 0, 0, false, dx::clBlack, PaintBkg2},
    {"Firework", 132, 82, 32, 40, 1, 1, true, dx::clTeal, PaintFirework},
    {"FireworkShot", 132, 33, 32, 32, 1, 1, true, dx::clBlack, PaintFireworkShot},
    {"FireworkShot2", 132, 33, 32, 32, 1, 1, true, dx::clBlack, PaintFireworkShot2},
    {"Logo", 90, 23, 0, 0, 0, 0, false, dx::clBlack, PaintLogo},
};

}  // namespace

std::vector<dx::TPictureCollectionItem> MakeGamePictures(bool paintNow) {
    // Painted for each image list, not kept: the pictures are then held
    // once in memory, by the image list that draws them.
    std::vector<dx::TPictureCollectionItem> items;
    items.reserve(std::size(kStored));
    for (const StoredPicture& s : kStored) {
        dx::TPictureCollectionItem item;
        item.Name = s.Name;
        item.PatternWidth = s.PatternWidth;
        item.PatternHeight = s.PatternHeight;
        item.SkipWidth = s.SkipWidth;
        item.SkipHeight = s.SkipHeight;
        item.Transparent = s.Transparent;
        item.TransparentColor = s.TransparentColor;
        // Opaque pictures start black; the others on their transparent colour.
        item.Picture.Width = s.Width;
        item.Picture.Height = s.Height;
        // The flag decides, not the colour: Empty stores clMaroon but is opaque, so it starts
        // black.
        item.PaintBackground = s.Transparent ? s.TransparentColor : Black;
        item.PaintLater = s.Paint;
        // Needs the size, background and painter set above, and must run before item is moved
        // from.
        if (paintNow) item.Paint();
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace art
