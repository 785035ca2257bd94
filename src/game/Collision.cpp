// The two collision tests: an actor's box against the map's solid cells,
// and two actors' touch boxes against each other.
#include "game/Unit1.h"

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
    const bool rb = CellPassable(Cell(int(rightCol), int(bottomRow)));
    const bool lb = CellPassable(Cell(int(leftCol), int(bottomRow)));
    const bool rt = CellPassable(Cell(int(rightCol), int(topRow)));
    const bool lt = CellPassable(Cell(int(leftCol), int(topRow)));
    return !(rb && lb && rt && lt);
}

bool TForm1::ActorsTouch(int32_t A, int32_t B) const {
    const TActor& a = Actors[size_t(A)];
    const TActor& b = Actors[size_t(B)];
    const int32_t aNear = TouchNear(a.SmallBox), aFar = TouchFar(a.SmallBox);
    const int32_t bNear = TouchNear(b.SmallBox), bFar = TouchFar(b.SmallBox);
    // Strict: boxes that only meet do not touch.
    return WrapAdd(a.X, aFar) > WrapAdd(b.X, bNear) && WrapAdd(a.X, aNear) < WrapAdd(b.X, bFar) &&
           WrapAdd(a.Y, aFar) > WrapAdd(b.Y, bNear) && WrapAdd(a.Y, aNear) < WrapAdd(b.Y, bFar);
}
