// The rules of the play step that are not an actor's own, case by case:
// which actors the contact pass takes up and where the map limits lie,
// which cells the character's feet set crumbling, which cells crumble on,
// and which slot the camera follows.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

struct PlayRules : ::testing::Test, testing_support::StartedGame {
    // An open 20 x 12 level with deep water and the character held still
    // far from everything at (400, 100).
    void SetUp() override { Reset(); }
    void Reset() {
        testing_support::StartPlayOnGround(f, 20, 12, 0, 0, 100);
        f.LevelTreasure = 0;
        f.HudTimer = 0;
        f.CameraTarget = 1;
        EXPECT_TRUE(f.SpawnActor("Skarvo", 400, 100, 0));
    }
    void Step(int n = 1) { g.RunTicks(n); }
};

}  // namespace

TEST_F(PlayRules, ContactPassTakesUpLiveActorsInsideTheMapOnlyWhileTheCharacterLives) {
    // A treasure in slot 2 that the pass would take up: on a level of width
    // 2 and height 2 every actor it takes up lies beyond a limit, and the
    // removal counts it.
    struct Case {
        const char* what;
        int32_t alive, x, y;
        int32_t characterAlive;
        const char* character;
        bool takenUp;
    };
    const Case cases[] = {
        {"live, at (1, 1)", 1, 1, 1, 1, "Skarvo", true},
        {"live, at (40, 40)", 1, 40, 40, 1, "Skarvo", true},
        {"free slot", 0, 40, 40, 1, "Skarvo", false},
        {"X 0", 1, 0, 40, 1, "Skarvo", false},
        {"Y 0", 1, 40, 0, 1, "Skarvo", false},
        {"character not alive", 1, 40, 40, 0, "Skarvo", false},
        {"slot 1 not the character", 1, 40, 40, 1, "Walker", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        f.MapWidth = 2;
        f.MapHeight = 2;
        TActor& t = f.Actors[2];
        t = f.Actors[1];
        t.Kind = "Treasure";
        t.Alive = c.alive;
        t.X = c.x;
        t.Y = c.y;
        t.Frame = 0;
        t.SmallBox = 1;
        f.Actors[1].Alive = c.characterAlive;
        f.Actors[1].Kind = c.character;
        f.Actors[1].Gravity = 0;
        f.PlayRules();
        EXPECT_EQ(f.LevelTreasure, c.takenUp ? 1 : 0);
        EXPECT_EQ(f.Actors[2].Kind, c.takenUp ? "Empty" : "Treasure");
    }
}

TEST_F(PlayRules, MapLimitsLieThreeTilesInsideTheRightAndBottomEdges) {
    // 20 x 12 cells: actors up to X 544 and Y 288 stay.
    struct Case {
        int32_t x, y;
        bool removed;
    };
    const Case cases[] = {{544, 100, false}, {545, 100, true},  {100, 288, false},
                          {100, 289, true},  {544, 288, false}, {3000, 3000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Reset();
        EXPECT_TRUE(f.SpawnActor("Goal", c.x, c.y, 0));
        const int goal = f.LastSpawned;
        Step(1);
        EXPECT_EQ(f.Actors[goal].Kind, c.removed ? "Empty" : "Goal");
        EXPECT_EQ(f.GameMode, 1);
    }
}

TEST_F(PlayRules, TheCellsUnderTheCharactersFeetStartToCrumble) {
    // The two cells under the bottom corners of the collision box: columns
    // (X + 5) div 32 and (X + 26) div 32, row (Y + 39) div 32.
    struct Case {
        int32_t x, y;
        int col, row;
        bool setOff;
    };
    const Case cases[] = {
        {64, 32 * 5 - 39, 2, 5, true},       // standing on it
        {64, 32 * 5 - 40, 2, 5, false},      // one pixel above it
        {32 * 3 - 6, 90, 2, 4, true},        // the left foot just inside column 2
        {32 * 3 - 5, 90, 2, 4, false},       // both feet in column 3
        {32 * 3 - 26, 90, 3, 4, true},       // the right foot just inside column 3
        {32 * 3 - 27, 90, 3, 4, false},      // both feet in column 2
        {1000, 32 * 5 - 39, 31, 5, true},    // far to the right: left foot
        {1000, 32 * 5 - 39, 32, 5, true},    // and right foot
        {0, 32 * 5 - 39, 0, 5, true},        // at the left edge
        {64, -20, 2, 0, true},               // at the top edge
        {32 * 200 - 26, 90, 199, 4, true},   // the right foot past the map, the left one in
        {64, 32 * 200 - 39, 2, 199, false},  // the feet below the map
        {64, 32 * 200 - 39, 3, 0, false},    // ...are not the next column's top
        {64, 32 * 200 - 40, 2, 199, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Reset();
        f.Cell(c.col, c.row) = 4;
        f.Actors[1].X = c.x;
        f.Actors[1].Y = c.y;
        f.Tick = 1;  // not a crumbling tick
        f.PlayRules();
        EXPECT_EQ(f.Cell(c.col, c.row), c.setOff ? 5 : 4);
    }
}

TEST_F(PlayRules, CrumblingGoesOnInEveryCellOfTheLevelAndNowhereElse) {
    struct Case {
        int col, row;
        bool inLevel;
    };
    const Case cases[] = {{0, 0, true},  {19, 11, true}, {0, 11, true},
                          {19, 0, true}, {20, 5, false}, {5, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + ", " + std::to_string(c.row));
        Reset();
        f.Cell(c.col, c.row) = 5;
        f.Tick = 10;
        f.PlayRules();
        EXPECT_EQ(f.Cell(c.col, c.row), c.inLevel ? 6 : 5);
    }
}

TEST_F(PlayRules, TheCameraFollowsItsTargetInAnySlot) {
    for (int32_t target : {1, 2, MaxActors}) {
        SCOPED_TRACE("slot " + std::to_string(target));
        Reset();
        TActor& a = f.Actors[target];
        if (target != 1) {
            a = f.Actors[1];
            a.Kind = "Fall";
            a.Frame = 3;  // an enemy's remains, which end nothing
        }
        a.X = 1000 + target;
        a.Y = 300 + target;
        f.CameraTarget = target;
        f.PlayStep();  // placed before the step moves (or removes) its target
        EXPECT_EQ(f.CameraX, 1000 + target - 120);
        EXPECT_EQ(f.CameraY, 300 + target - 120);
    }
}

TEST_F(PlayRules, TheLastSlotTouchesTheCharacterToo) {
    TActor& t = f.Actors[MaxActors];
    t = f.Actors[1];
    t.Kind = "Treasure";
    t.SmallBox = 1;
    t.Frame = 0;
    f.PlayRules();
    EXPECT_EQ(f.Actors[MaxActors].Kind, "Empty");
    EXPECT_EQ(f.LevelTreasure, 1);
}
