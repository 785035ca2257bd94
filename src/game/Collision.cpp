// The two collision tests: an actor's box against the map's solid cells,
// and two actors' touch boxes against each other.
#include "game/Unit1.h"

namespace {

// The collision box, from the actor's top-left corner.
constexpr int32_t BoxLeft = 5;
constexpr int32_t BoxRight = 26;
constexpr int32_t BoxTop = 9;
constexpr int32_t BoxBottom = 38;
constexpr int32_t TileSize = 32;

bool Passable(uint8_t code) { return code == 2 || code == 3 || code == 255; }

// Touch boxes: the same near and far edge on both axes.
constexpr int32_t NearEdge(uint8_t smallBox) { return smallBox == 0 ? 3 : 9; }
constexpr int32_t FarEdge(uint8_t smallBox) { return smallBox == 0 ? 30 : 24; }

}  // namespace

bool TForm1::TileBlocked(int32_t X, int32_t Y) const {
    // Left of or above the map counts as its left or top edge.
    if (X < 1) X = 0;
    if (Y < 1) Y = 0;
    // Widened: a position near the top of the 32-bit range must not overflow.
    const int64_t leftCol = (int64_t(X) + BoxLeft) / TileSize;
    const int64_t rightCol = (int64_t(X) + BoxRight) / TileSize;
    const int64_t topRow = (int64_t(Y) + BoxTop) / TileSize;
    const int64_t bottomRow = (int64_t(Y) + BoxBottom) / TileSize;
    // Beyond the 200 x 200 map is solid, like the untouched cells that
    // close every level on its right and at its bottom.
    if (rightCol >= MapSize || bottomRow >= MapSize) return true;

    // The box is smaller than a tile, so its four corners find every cell
    // that it overlaps.
    const bool rb = Passable(Cell(int(rightCol), int(bottomRow)));
    const bool lb = Passable(Cell(int(leftCol), int(bottomRow)));
    const bool rt = Passable(Cell(int(rightCol), int(topRow)));
    const bool lt = Passable(Cell(int(leftCol), int(topRow)));
    return !(rb && lb && rt && lt);
}

bool TForm1::ActorsTouch(int32_t A, int32_t B) const {
    const TActor& a = Actors[size_t(A)];
    const TActor& b = Actors[size_t(B)];
    const int32_t aNear = NearEdge(a.SmallBox), aFar = FarEdge(a.SmallBox);
    const int32_t bNear = NearEdge(b.SmallBox), bFar = FarEdge(b.SmallBox);
    // Strict: boxes that only meet do not touch.
    return WrapAdd(a.X, aFar) > WrapAdd(b.X, bNear) && WrapAdd(a.X, aNear) < WrapAdd(b.X, bFar) &&
           WrapAdd(a.Y, aFar) > WrapAdd(b.Y, bNear) && WrapAdd(a.Y, aNear) < WrapAdd(b.Y, bFar);
}
