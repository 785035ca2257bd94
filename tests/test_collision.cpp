// The two collision tests: actor boxes against the map's cells, and touch
// boxes against each other.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "GameFixture.h"

using testing_support::GameFixture;

namespace {

constexpr uint8_t Open = 255;

void FillMap(TForm1& f, uint8_t code) { f.Map.fill(code); }

// Coordinates below 1 are tested as 0.
int32_t Clamped(int32_t v) { return v < 1 ? 0 : v; }

}  // namespace

TEST(TileBlocked, OneSolidCellBlocksExactlyItsBand) {
    struct Cell {
        int c, r;
    };
    for (Cell cell : {Cell{3, 2}, Cell{0, 0}, Cell{0, 4}, Cell{5, 0}}) {
        SCOPED_TRACE("cell " + std::to_string(cell.c) + "," + std::to_string(cell.r));
        GameFixture g;
        TForm1& f = g.F();
        FillMap(f, Open);
        f.Cell(cell.c, cell.r) = 0;
        for (int32_t x = -70; x <= 250; ++x) {
            for (int32_t y = -70; y <= 160; ++y) {
                const int32_t cx = Clamped(x), cy = Clamped(y);
                const bool want = 32 * cell.c - 26 <= cx && cx <= 32 * cell.c + 26 &&
                                  32 * cell.r - 38 <= cy && cy <= 32 * cell.r + 22;
                ASSERT_EQ(f.TileBlocked(x, y), want) << "at " << x << "," << y;
            }
        }
    }
}

TEST(TileBlocked, NegativeCoordinatesAreTestedAsZero) {
    GameFixture g;
    TForm1& f = g.F();
    FillMap(f, Open);
    f.Cell(0, 1) = 0;  // reached only by the bottom probes of Y 0 to 22
    for (int32_t v : {0, -1, -31, -32, -1000, INT32_MIN}) {
        EXPECT_TRUE(f.TileBlocked(v, v)) << v;
        EXPECT_TRUE(f.TileBlocked(v, 0)) << v;
        EXPECT_EQ(f.TileBlocked(40, v), false) << v;  // column 1 is open
    }
    f.Cell(0, 1) = Open;
    for (int32_t v : {0, -1, -1000, INT32_MIN}) EXPECT_FALSE(f.TileBlocked(v, v)) << v;
}

TEST(TileBlocked, OnlyTwoThreeAnd255ArePassable) {
    GameFixture g;
    TForm1& f = g.F();
    FillMap(f, Open);
    // At (32, 23) the whole box lies inside the cell of column 1, row 1.
    for (int code = 0; code <= 255; ++code) {
        f.Cell(1, 1) = uint8_t(code);
        const bool passable = code == 2 || code == 3 || code == 255;
        EXPECT_EQ(f.TileBlocked(32, 23), !passable) << "code " << code;
    }
}

TEST(TileBlocked, EveryCornerCounts) {
    GameFixture g;
    TForm1& f = g.F();
    FillMap(f, Open);
    // At (40, 40) the box spans columns 1-2 and rows 1-2.
    ASSERT_FALSE(f.TileBlocked(40, 40));
    for (int c = 1; c <= 2; ++c) {
        for (int r = 1; r <= 2; ++r) {
            f.Cell(c, r) = 1;
            EXPECT_TRUE(f.TileBlocked(40, 40)) << c << "," << r;
            f.Cell(c, r) = Open;
        }
    }
}

TEST(TileBlocked, CellsBeyondTheLevelButInsideTheMapAreRead) {
    GameFixture g;
    TForm1& f = g.F();
    // A 4 x 3 level opened up on a fresh map, which is solid everywhere.
    f.MapWidth = 4;
    f.MapHeight = 3;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) f.Cell(c, r) = Open;
    EXPECT_FALSE(f.TileBlocked(96, 23));  // column 3, row 1
    EXPECT_TRUE(f.TileBlocked(128, 23));  // column 4: never loaded, solid
    EXPECT_FALSE(f.TileBlocked(96, 57));  // row 2 only
    EXPECT_TRUE(f.TileBlocked(96, 58));   // and row 3, below the level
    // What a wider level left there counts like any other cell.
    f.Cell(4, 1) = 3;
    EXPECT_FALSE(f.TileBlocked(128, 23));
}

TEST(TileBlocked, ProbesPastTheMapAreSolid) {
    GameFixture g;
    TForm1& f = g.F();
    FillMap(f, Open);
    // The right probe is (X + 26) div 32 and the bottom one (Y + 38) div 32.
    EXPECT_FALSE(f.TileBlocked(6373, 100));
    EXPECT_TRUE(f.TileBlocked(6374, 100));
    EXPECT_FALSE(f.TileBlocked(100, 6361));
    EXPECT_TRUE(f.TileBlocked(100, 6362));
    EXPECT_TRUE(f.TileBlocked(INT32_MAX, 100));
    EXPECT_TRUE(f.TileBlocked(100, INT32_MAX));
    EXPECT_TRUE(f.TileBlocked(INT32_MAX, INT32_MAX));
}

TEST(ActorsTouch, StrictLimitsForEachPairOfBoxes) {
    struct Case {
        uint8_t smallA, smallB;
        int32_t limit;  // differences below it touch
    };
    const Case cases[] = {{0, 0, 27}, {0, 1, 21}, {1, 0, 21}, {1, 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE("boxes " + std::to_string(c.smallA) + "," + std::to_string(c.smallB));
        GameFixture g;
        TForm1& f = g.F();
        f.Actors[1].SmallBox = c.smallA;
        f.Actors[2].SmallBox = c.smallB;
        const int32_t bases[] = {100, -5};
        for (int32_t base : bases) {
            for (int32_t d = -c.limit - 2; d <= c.limit + 2; ++d) {
                const bool touch = d > -c.limit && d < c.limit;
                f.Actors[1].X = base;
                f.Actors[1].Y = 200;
                f.Actors[2].X = base + d;
                f.Actors[2].Y = 200;
                EXPECT_EQ(f.ActorsTouch(1, 2), touch) << "X differs by " << d;
                f.Actors[2].X = base;
                f.Actors[2].Y = 200 + d;
                EXPECT_EQ(f.ActorsTouch(1, 2), touch) << "Y differs by " << d;
                // Both axes must overlap.
                f.Actors[2].X = base + c.limit;
                EXPECT_FALSE(f.ActorsTouch(1, 2)) << "Y differs by " << d;
            }
        }
    }
}

TEST(ActorsTouch, OrderOfTheSlotsDoesNotMatter) {
    GameFixture g;
    TForm1& f = g.F();
    for (uint8_t sa : {uint8_t(0), uint8_t(1)}) {
        for (uint8_t sb : {uint8_t(0), uint8_t(1)}) {
            f.Actors[7].SmallBox = sa;
            f.Actors[9].SmallBox = sb;
            f.Actors[7].X = 50;
            f.Actors[7].Y = 60;
            for (int32_t dx = -30; dx <= 30; ++dx) {
                for (int32_t dy = -30; dy <= 30; ++dy) {
                    f.Actors[9].X = 50 + dx;
                    f.Actors[9].Y = 60 + dy;
                    ASSERT_EQ(f.ActorsTouch(7, 9), f.ActorsTouch(9, 7))
                        << int(sa) << int(sb) << " " << dx << "," << dy;
                }
            }
        }
    }
}
