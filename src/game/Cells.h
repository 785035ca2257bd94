// The numbers that the map, the collision tests, the play step, the level
// tools and the tests all share: the tile grid, the view, the boxes, the
// cell codes and the characters that the level sources draw them with.
// Header-only, so that the build's own tools can use it without the game.
#pragma once

#include <cstdint>

// Map cells are square tiles of this many pixels.
constexpr int32_t TileSize = 32;

// The play view, the top-left of the display surface.
constexpr int32_t ViewWidth = 320;
constexpr int32_t ViewHeight = 240;

// An actor's collision box against the map, from its top-left corner.
constexpr int32_t BoxLeft = 5;
constexpr int32_t BoxRight = 26;
constexpr int32_t BoxTop = 9;
constexpr int32_t BoxBottom = 38;
// The row of cells just under the box: what an actor stands on.
constexpr int32_t FeetProbe = BoxBottom + 1;

// The touch boxes between actors: the same near and far edge on both axes,
// a large box and a small one.
constexpr int32_t TouchNear(uint8_t smallBox) { return smallBox == 0 ? 3 : 9; }
constexpr int32_t TouchFar(uint8_t smallBox) { return smallBox == 0 ? 30 : 24; }

// A placed actor's picture sits on its cell's left edge with its top this
// far above the cell's top.
constexpr int32_t PlacedRaise = 9;

// Cell codes of the map files.
enum TCellCode : uint8_t {
    tcGround = 0,
    tcSnowGround = 1,
    tcDecoration1 = 2,   // passable
    tcDecoration2 = 3,   // passable
    tcCrumbling = 4,     // falls apart once slot 1 stands on it
    tcCrumbleFirst = 5,  // the stages it passes through, still solid
    tcCrumbleLast = 7,
    // Markers: the loader places an actor and empties the cell.
    tcGoalSpawn = 8,
    tcWalkerSpawn = 9,
    tcFlyerSpawn = 10,
    tcSentrySpawn = 11,
    tcSpecialSpawn = 12,
    tcTreasureSpawn = 13,
    tcBlankMarker = 14,  // emptied, places nothing
    tcFireworkSpawn = 15,
    tcEmpty = 255,
};

constexpr bool CellPassable(uint8_t code) {
    return code == tcDecoration1 || code == tcDecoration2 || code == tcEmpty;
}

// The level sources draw one character per cell. The level linter reads
// this table too, between its two marker lines: keep one entry a line.
struct TLegendEntry {
    char Character;
    uint8_t Code;
    const char* Class;  // "empty", "solid", "decoration", "crumbling", "actor", "marker"
};
// legend-begin
constexpr TLegendEntry LevelLegend[] = {
    {'.', tcEmpty, "empty"},
    {'#', tcGround, "solid"},
    {'=', tcSnowGround, "solid"},
    {'t', tcDecoration1, "decoration"},
    {'b', tcDecoration2, "decoration"},
    {'c', tcCrumbling, "crumbling"},
    {'G', tcGoalSpawn, "actor"},
    {'W', tcWalkerSpawn, "actor"},
    {'F', tcFlyerSpawn, "flying-actor"},
    {'S', tcSentrySpawn, "actor"},
    {'$', tcSpecialSpawn, "actor"},
    {'o', tcTreasureSpawn, "actor"},
    {'-', tcBlankMarker, "marker"},
    {'R', tcFireworkSpawn, "actor"},
};
// legend-end

// The code of a legend character; false for a character not in it.
constexpr bool LegendCode(char ch, uint8_t& code) {
    for (const TLegendEntry& e : LevelLegend) {
        if (e.Character == ch) {
            code = e.Code;
            return true;
        }
    }
    return false;
}
