// The rules of the actor kinds: patrols, firing on the shared tick, shot
// lifetimes, remains and the goal.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

constexpr int32_t GroundY = 32 * 9 - 39;  // standing on row 9

struct Kinds : ::testing::Test, testing_support::StartedGame {
    void SetUp() override { Reset(); }
    // Ground from row 9 down over the whole map, the character far right.
    void Reset() {
        testing_support::StartPlayOnGround(f, 40, 14, 9, MapSize, 12);
        // The character far to the right, out of everyone's way.
        EXPECT_TRUE(f.SpawnActor("Skarvo", 1000, GroundY, 1));
    }
    int Spawn(const char* kind, int32_t x, int32_t y, uint8_t gravity, uint8_t facing = 0) {
        EXPECT_TRUE(f.SpawnActor(kind, x, y, gravity));
        f.Actors[f.LastSpawned].Facing = facing;
        return f.LastSpawned;
    }
    int CountKind(const char* kind) const {
        int n = 0;
        for (int i = 1; i <= MaxActors; ++i) n += f.Actors[i].Alive > 0 && f.Actors[i].Kind == kind;
        return n;
    }
    int FindKind(const char* kind) const {
        for (int i = 1; i <= MaxActors; ++i)
            if (f.Actors[i].Alive > 0 && f.Actors[i].Kind == kind) return i;
        return 0;
    }
    // Runs play steps directly, as the tick does once play is on.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            f.Tick = WrapAdd(f.Tick, 1);
            f.PlayStep();
        }
    }
};

}  // namespace

TEST_F(Kinds, WalkersPatrolAndFireEveryHundredTicks) {
    const int w = Spawn("Walker", 320, GroundY, 1, 1);
    Step(99);
    EXPECT_EQ(CountKind("WalkerShot"), 0);
    EXPECT_EQ(f.Actors[w].X, 320 - 2 * 99);
    Step(1);
    const int shot = FindKind("WalkerShot");
    ASSERT_NE(shot, 0);
    EXPECT_EQ(f.Actors[shot].Facing, 1);
    EXPECT_EQ(f.Actors[shot].Speed, 3);
    EXPECT_EQ(f.Actors[shot].SmallBox, 1);
    EXPECT_EQ(f.Actors[shot].Gravity, 0);
    // Spawned into a later slot, it was updated in the same step: 3 px left.
    EXPECT_EQ(f.Actors[shot].X, f.Actors[w].X - 3 + 2);
}

TEST_F(Kinds, PatrolTurnsAtLedgesAndWalls) {
    // A one-tile island: no ground ahead on either side: ends facing left.
    for (int c = 0; c < MapSize; ++c) f.Cell(c, 9) = 255;
    for (int r = 9; r < 14; ++r)
        for (int c = 0; c < 40; ++c) f.Cell(c, r) = 255;
    f.Cell(10, 9) = 0;
    const int w = Spawn("Walker", 320, GroundY, 1, 0);
    Step(1);
    EXPECT_EQ(f.Actors[w].Facing, 1);
    // A wall one pixel ahead turns it round.
    Reset();
    f.Cell(9, 8) = 0;
    const int walled = Spawn("Firework", 32 * 9 + 27, GroundY, 1, 1);
    ASSERT_TRUE(f.TileBlocked(f.Actors[walled].X - 1, GroundY));
    Step(1);
    EXPECT_EQ(f.Actors[walled].Facing, 0);
    EXPECT_EQ(f.Actors[walled].X, 32 * 9 + 29);
}

TEST_F(Kinds, WalkerShotsDieAtWallsAndTheEmptiedSlotStillMoves) {
    const int shot = Spawn("WalkerShot", 200, GroundY, 0, 0);
    f.Actors[shot].SmallBox = 1;
    f.Actors[shot].Speed = 3;
    f.Cell(8, 8) = 0;  // a wall ahead of it, from X 256
    Step(1);
    EXPECT_EQ(f.Actors[shot].X, 203);
    Step(10);
    EXPECT_EQ(f.Actors[shot].Kind, "Empty");
    // The emptied slot moved away from the map's corner and lost its requests.
    EXPECT_LE(f.Actors[shot].X, 3);
    EXPECT_EQ(f.Actors[shot].GoRight, 0);
}

TEST_F(Kinds, FlyersBobAndFireFourDiagonalShots) {
    const int fl = Spawn("Flyer", 320, 100, 0, 0);
    Step(2);
    EXPECT_EQ(f.Actors[fl].Y, 99);
    EXPECT_EQ(f.Actors[fl].Alive, 2);
    Step(58);  // tick 60: 30 rises done
    EXPECT_EQ(f.Actors[fl].Y, 70);
    Step(60);  // tick 120: back down, and it fires
    EXPECT_EQ(f.Actors[fl].Y, 100);
    EXPECT_EQ(f.Actors[fl].Alive, 1);
    ASSERT_EQ(CountKind("FlyerShot"), 4);
    int codes = 0;
    for (int i = 1; i <= MaxActors; ++i)
        if (f.Actors[i].Kind == "FlyerShot") {
            codes |= 1 << f.Actors[i].Alive;
            EXPECT_EQ(f.Actors[i].Speed, 2);
        }
    EXPECT_EQ(codes, 0b11110);
    // Fired into later slots, they had their first update in that step.
    Step(99);
    EXPECT_EQ(CountKind("FlyerShot"), 4);
    Step(1);  // removed in their 101st update
    EXPECT_EQ(CountKind("FlyerShot"), 0);
}

TEST_F(Kinds, SentryShotsAreAimedOnceAtSlotOne) {
    const int s = Spawn("Sentry", 320, GroundY, 1, 0);
    f.Actors[1].X = 500;
    f.Actors[1].Y = GroundY - 100;
    f.Actors[1].Gravity = 0;
    Step(249);
    EXPECT_EQ(CountKind("SentryShot"), 0);
    EXPECT_EQ(f.Actors[s].X, 320);  // sentries do not walk
    Step(1);
    const int shot = FindKind("SentryShot");
    ASSERT_NE(shot, 0);
    EXPECT_EQ(f.Actors[shot].GoRight, 1);
    EXPECT_EQ(f.Actors[shot].GoUp, 1);
    EXPECT_EQ(f.Actors[shot].GoLeft, 0);
    // The aim is kept when the character moves.
    f.Actors[1].X = 0;
    Step(10);
    EXPECT_EQ(f.Actors[shot].X, 320 + 11);
    EXPECT_EQ(f.Actors[shot].Y, GroundY - 11);
    Step(139);
    EXPECT_EQ(f.Actors[shot].Kind, "SentryShot");
    Step(1);
    EXPECT_EQ(f.Actors[shot].Kind, "Empty");
}

TEST_F(Kinds, FireworksLaunchRocketsThatBurstAfterForty) {
    Spawn("Firework", 320, GroundY, 1, 0);
    Step(160);
    const int rocket = FindKind("FireworkShot");
    ASSERT_NE(rocket, 0);
    EXPECT_EQ(f.Actors[rocket].Speed, 4);
    Step(39);  // its 40th update: still rising
    EXPECT_EQ(CountKind("FireworkShot2"), 0);
    Step(1);
    EXPECT_EQ(CountKind("FireworkShot"), 0);
    EXPECT_EQ(CountKind("FireworkShot2"), 8);
    Step(59);
    EXPECT_EQ(CountKind("FireworkShot2"), 8);
    Step(1);
    EXPECT_EQ(CountKind("FireworkShot2"), 0);
}

TEST_F(Kinds, ARocketStoppedByItsCeilingDoesNotBurst) {
    // A ceiling reached exactly in the update in which its age passes 40.
    const int rocket = Spawn("FireworkShot", 320, 200, 0, 0);
    f.Actors[rocket].Speed = 4;
    f.Actors[rocket].SmallBox = 1;
    f.Actors[rocket].Age = 40;
    f.Cell(10, 5) = 0;
    f.Cell(10, 6) = 0;
    f.Actors[rocket].Y = 32 * 6 + 23;  // just under the solid row 6
    Step(1);
    EXPECT_EQ(f.Actors[rocket].Kind, "Empty");
    EXPECT_EQ(CountKind("FireworkShot2"), 0);
}

TEST_F(Kinds, RemainsDropAndOnlyTheCharactersEndTheLevel) {
    for (int c = 0; c < MapSize; ++c)
        for (int r = 0; r < MapSize; ++r) f.Cell(c, r) = 255;
    f.MapHeight = 40;  // the map limit lies far below the water line (at 384 px)
    f.Actors[1].Gravity = 0;
    const int enemy = Spawn("Firework", 320, 300, 1, 0);
    f.KillActor(enemy);
    const int fall = f.LastSpawned;
    ASSERT_EQ(f.Actors[fall].Kind, "Fall");
    ASSERT_EQ(f.Actors[fall].Frame, 4);
    // Requests left in the slot by an earlier occupant.
    f.Actors[fall].GoUp = 1;
    f.Actors[fall].GoRight = 1;
    const int32_t y0 = f.Actors[fall].Y;
    Step(1);
    EXPECT_EQ(f.Actors[fall].Y, y0 + 6);  // 4 untested, 2 by gravity
    EXPECT_EQ(f.Actors[fall].Frame, 4);   // the requests were not carried out
    EXPECT_EQ(f.Actors[fall].JumpTimer, 0);
    Step(60);
    EXPECT_GT(f.Actors[fall].Y, 384);
    EXPECT_EQ(f.Actors[fall].Kind, "Fall");
    EXPECT_EQ(f.GameMode, 1);  // an enemy's remains end nothing

    // The character's remains past the water line end the level as a loss.
    f.KillActor(1);
    const int own = f.LastSpawned;
    ASSERT_EQ(f.Actors[own].Frame, 0);
    f.Actors[own].Y = 384 - 4;
    f.Actors[own].Gravity = 0;
    Step(1);
    EXPECT_EQ(f.GameMode, 1);  // Y on the water line is not past it
    Step(1);
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.LevelLog[1][2], 0);
}

TEST_F(Kinds, GoalsBlinkEveryTenTicks) {
    const int goal = Spawn("Goal", 320, GroundY, 1, 0);
    f.Actors[goal].Frame = 3;
    Step(9);
    EXPECT_EQ(f.Actors[goal].Frame, 3);
    Step(1);
    EXPECT_EQ(f.Actors[goal].Frame, 0);
    Step(10);
    EXPECT_EQ(f.Actors[goal].Frame, 1);
}

namespace {

// The kind of a slot is found once and kept, yet a text changed from outside
// between two updates, or by the game, acts at once.
TEST_F(Kinds, AKindTextChangedBetweenUpdatesActsAtOnce) {
    const int i = Spawn("Fall", 200, 40, 0);
    f.Actors[i].Frame = 1;  // an enemy's remains: no end of the level
    const struct {
        const char* Kind;
        int32_t Drop;
    } cases[] = {{"Fall", 4}, {"Empty", 0}, {"Fall", 4}, {"Goal", 0}, {"fall", 0}, {"Fall", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        f.Actors[i].Kind = c.Kind;
        const int32_t y = f.Actors[i].Y;
        f.UpdateActor(i);
        EXPECT_EQ(f.Actors[i].Y - y, c.Drop);
    }
    // Removed by the game, the slot reads as emptied at once.
    f.KillActor(i);
    EXPECT_EQ(f.KindOf(i), TKindCode::Empty);
}

}  // namespace
