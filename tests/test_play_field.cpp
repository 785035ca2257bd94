// The play step: requests from the keys, the camera, the actor and contact
// passes, the water line, crumbling tiles and the treasure counters.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

// Ground row 9 of a 20 x 12 level: an actor standing on it has Y 249.
constexpr int32_t GroundY = 32 * 9 - 39;

struct PlayField : ::testing::Test, testing_support::StartedGame {
    void SetUp() override { Reset(); }
    // A fresh level: ground rows 9 to 11, the character standing at X 100.
    void Reset() {
        testing_support::StartPlayOnGround(f, 20, 12, 9, 12, 11);
        Spawn("Skarvo", 100, GroundY);
    }
    int Spawn(const char* kind, int32_t x, int32_t y, uint8_t gravity = 0) {
        EXPECT_TRUE(f.SpawnActor(kind, x, y, std::string(kind) == "Skarvo" ? 1 : gravity));
        return f.LastSpawned;
    }
    void Step(int n = 1) { g.RunTicks(n); }
};

}  // namespace

TEST_F(PlayField, CameraFollowsItsTargetWithinTheLeftTopAndWaterEdges) {
    struct Case {
        int32_t x, y, water, camX, camY;
    };
    const Case cases[] = {{50, 60, 20, 0, 0},        // water line at 640 px
                          {700, 500, 15, 580, 240},  // at 480 px
                          {50, 60, 5, 0, -80}};      // at 160 px: the water line wins
    for (const Case& c : cases) {
        f.WaterLevel[1][1] = c.water;
        f.Actors[1].X = c.x;
        f.Actors[1].Y = c.y;
        f.Actors[1].Gravity = 0;
        f.CameraTarget = 1;
        f.PlayStep();
        EXPECT_EQ(f.CameraX, c.camX);
        EXPECT_EQ(f.CameraY, c.camY);
    }
}

TEST_F(PlayField, HeldKeysSetTheCharactersRequestsAndJumpOnlyFromGround) {
    g.Hold(dx::isRight);
    Step(5);
    EXPECT_EQ(f.Actors[1].X, 110);
    EXPECT_EQ(f.Actors[1].Facing, 0);
    g.Release(dx::isRight);
    g.Hold(dx::isUp);
    Step(1);
    EXPECT_EQ(f.Actors[1].Y, GroundY - 9);
    EXPECT_EQ(f.Actors[1].JumpTimer, 19);
    Step(1);  // in the air: no new jump request, the timer runs down
    EXPECT_EQ(f.Actors[1].JumpTimer, 18);
}

TEST_F(PlayField, ContactsActInSlotOrder) {
    for (bool treasureFirst : {true, false}) {
        SCOPED_TRACE(treasureFirst ? "treasure first" : "shot first");
        Reset();
        f.LevelTreasure = 0;
        int a = Spawn(treasureFirst ? "Treasure" : "FlyerShot", 100, GroundY);
        int b = Spawn(treasureFirst ? "FlyerShot" : "Treasure", 100, GroundY);
        int treasure = treasureFirst ? a : b;
        f.Actors[a].SmallBox = f.Actors[b].SmallBox = 1;
        f.Actors[treasure].Gravity = 1;
        f.Actors[treasureFirst ? b : a].Alive = 4;  // a shot flying right and down
        Step(1);
        EXPECT_EQ(f.Actors[1].Kind, "Empty");  // the shot removed the character
        EXPECT_EQ(f.LevelTreasure, treasureFirst ? 1 : 0);
        EXPECT_EQ(f.Actors[treasure].Kind == "Treasure", !treasureFirst);
        EXPECT_EQ(f.HudTimer, treasureFirst ? 79 : 0);
        f.HudTimer = 0;
    }
}

TEST_F(PlayField, TouchedEnemiesFallAwayAndTheCameraFollowsTheRemains) {
    const int walker = Spawn("Walker", 110, GroundY, 1);
    Step(1);
    EXPECT_EQ(f.Actors[walker].Kind, "Empty");
    const int remains = f.LastSpawned;
    EXPECT_EQ(f.Actors[remains].Kind, "Fall");
    EXPECT_EQ(f.Actors[remains].Frame, 1);
    // A shot removes the character; its remains take the camera.
    Spawn("WalkerShot", 100, GroundY);
    f.Actors[f.LastSpawned].SmallBox = 1;
    Step(1);
    EXPECT_EQ(f.Actors[1].Alive, 0);
    EXPECT_EQ(f.Actors[f.CameraTarget].Kind, "Fall");
    EXPECT_EQ(f.Actors[f.CameraTarget].Frame, 0);
}

TEST_F(PlayField, MapLimitsAndAdmission) {
    f.HudTimer = 0;
    const int kept = Spawn("Goal", 544, 100);          // (20 - 3) * 32 = 544
    const int beyond = Spawn("Walker", 550, 100);      // turns and walks 2 px: still beyond
    const int treasure = Spawn("Treasure", 300, 321);  // below (12 - 3) * 32 = 288
    const int atEdge = Spawn("Treasure", 0, GroundY);  // X 0: never admitted
    f.Actors[atEdge].SmallBox = 1;
    Step(1);
    EXPECT_GT(f.Actors[kept].Alive, 0);
    EXPECT_EQ(f.Actors[beyond].Kind, "Empty");
    EXPECT_GT(f.LastSpawned, atEdge);  // it left remains (themselves beyond the limit)
    EXPECT_EQ(f.Actors[treasure].Kind, "Empty");
    EXPECT_EQ(f.LevelTreasure, 1);  // a treasure beyond the limits counts as taken
    EXPECT_EQ(f.HudTimer, 79);
    f.Actors[1].X = 0;  // the character at X 0 touches the one there
    Step(1);
    EXPECT_GT(f.Actors[atEdge].Alive, 0);
}

TEST_F(PlayField, WaterLineAndGoalInOneStep) {
    // Y equal to the depth is not yet lost.
    f.WaterLevel[1][1] = 8;  // water line at 256 px; the character stands at 249
    for (int i = 0; i < MapSize; ++i) f.Cell(3, i) = 255;  // a pit under it
    f.Actors[1].X = 96;
    f.Actors[1].Y = 256;
    f.Actors[1].Gravity = 0;
    Step(1);
    EXPECT_EQ(f.GameMode, 1);
    f.Actors[1].Y = 257;
    Step(1);
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.LevelLog[1][2], 0);  // lost: nothing booked

    // The goal's contact comes first and books the win.
    Reset();
    f.MapHeight = 20;
    f.WaterLevel[1][1] = 8;
    f.Actors[1].Y = 300;
    f.Actors[1].Gravity = 0;
    Spawn("Goal", 110, 300);
    Step(1);
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.LevelLog[1][2], 1);
}

TEST_F(PlayField, CrumblingTilesFallApartEveryFiveTicks) {
    // Slot 1 at (40, 183) stands on the cells of column 2, row 6 and column 1, row 6.
    f.Cell(1, 6) = 4;
    f.Cell(2, 6) = 4;
    f.Actors[1].X = 40;
    f.Actors[1].Y = 183;
    f.Actors[1].Gravity = 0;
    f.Tick = 2;
    Step(1);  // Tick 3: set off, not advanced
    EXPECT_EQ(f.Cell(1, 6), 5);
    EXPECT_EQ(f.Cell(2, 6), 5);
    f.Actors[1].X = 400;  // walk away
    Step(2);              // Tick 5
    EXPECT_EQ(f.Cell(1, 6), 6);
    Step(5);
    EXPECT_EQ(f.Cell(1, 6), 7);
    Step(4);
    EXPECT_EQ(f.Cell(1, 6), 7);
    Step(1);
    EXPECT_EQ(f.Cell(1, 6), 255);
    // Set off on a tick that is a multiple of five, it moves on at once.
    f.Cell(12, 6) = 4;
    f.Actors[1].X = 12 * 32 - 10;
    f.Tick = 19;
    Step(1);
    EXPECT_EQ(f.Cell(12, 6), 6);
}

// Every row of a tall column advances, wherever it lies among the cells
// that the advance looks at together; the rows below the map do not.
TEST_F(PlayField, CrumblingStagesAdvanceInEveryRowOfTheMap) {
    f.MapHeight = 200;
    f.Actors[1].X = 400;
    f.Actors[1].Gravity = 0;
    const int rows[] = {0, 1, 14, 15, 16, 17, 31, 32, 100, 183, 184, 198, 199};
    for (int r : rows) {
        SCOPED_TRACE(r);
        for (int c : {3, 7}) f.Cell(c, r) = uint8_t(5 + r % 3);
        f.Tick = 4;
        Step(1);  // Tick 5
        for (int c : {3, 7}) EXPECT_EQ(f.Cell(c, r), r % 3 == 2 ? 255 : 6 + r % 3);
        f.Cell(3, r) = 255;
        f.Cell(7, r) = 255;
    }
    f.MapHeight = 16;
    f.Cell(3, 16) = 5;
    f.Cell(3, 15) = 5;
    f.Tick = 4;
    Step(1);
    EXPECT_EQ(f.Cell(3, 16), 5);
    EXPECT_EQ(f.Cell(3, 15), 6);
}

TEST_F(PlayField, CrumbleTriggerSkipsCellsOutsideTheMap) {
    f.Actors[1].X = -5000;
    f.Actors[1].Y = 7000;
    f.Actors[1].Gravity = 0;
    f.CameraTarget = 1;
    Step(1);                   // nothing is read or written outside the map; ASan would tell
    EXPECT_EQ(f.GameMode, 0);  // far below the water line: lost
}

TEST_F(PlayField, TreasureCountersShowForEightySteps) {
    f.TotalTreasure = 40;
    f.LevelTreasure = 2;
    const int t = Spawn("Treasure", 100, GroundY);
    f.Actors[t].SmallBox = 1;
    Step(1);
    EXPECT_EQ(f.LevelTreasure, 3);
    EXPECT_EQ(f.HudTimer, 79);
    // The counters stand in the top-left corner; the scene is still, so
    // frames differ there only while they show.
    auto corner = [&] {
        std::vector<uint32_t> c;
        for (int y = 1; y < 40; ++y)
            for (int x = 1; x < 60; ++x)
                c.push_back(g.Backend.LastFrame[size_t(y) * 320 + size_t(x)]);
        return c;
    };
    Step(79);
    EXPECT_EQ(f.HudTimer, 0);
    const auto eightieth = corner();
    Step(1);
    const auto eightyFirst = corner();
    Step(1);
    EXPECT_NE(eightieth, eightyFirst);
    EXPECT_EQ(corner(), eightyFirst);
}
