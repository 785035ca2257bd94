// The kind rules case by case: where each shot's code sends it, how far a
// wall or ceiling must be to stop a shot, which way a sentry shot is aimed,
// what the burst and the patrol leave, and the sentry's and flyer's rhythm.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

struct KindRules : ::testing::Test, testing_support::StartedGame {
    // Open space over the whole map, the character far away in a corner
    // where nothing reaches it.
    void SetUp() override { Reset(); }
    void Reset() {
        testing_support::StartPlayOnGround(f, 60, 60, 0, 0, 100);
        EXPECT_TRUE(f.SpawnActor("Skarvo", 1500, 1500, 0));
    }
    // An actor as its spawner fields it.
    int Spawn(const char* kind, int32_t x, int32_t y, uint8_t gravity, int32_t speed,
              uint8_t smallBox, uint8_t facing = 0, int32_t alive = 1) {
        EXPECT_TRUE(f.SpawnActor(kind, x, y, gravity));
        TActor& a = f.Actors[f.LastSpawned];
        a.Speed = speed;
        a.SmallBox = smallBox;
        a.Facing = facing;
        a.Alive = alive;
        a.GoRight = a.GoLeft = a.GoUp = a.GoDown = 0;  // none left by the slot's last occupant
        return f.LastSpawned;
    }
    // Play steps through the real tick.
    void Step(int n = 1) { g.RunTicks(n); }
    int CountKind(const char* kind) const {
        int n = 0;
        for (int i = 1; i <= MaxActors; ++i) n += f.Actors[i].Alive > 0 && f.Actors[i].Kind == kind;
        return n;
    }
};

}  // namespace

TEST_F(KindRules, EachDirectionCodeSendsItsShotOneWay) {
    struct Case {
        int32_t code, dx, dy, frame;  // frame: one pattern per request animated
    };
    const Case cases[] = {{1, -2, -2, 2}, {2, 2, -2, 2}, {3, -2, 2, 2}, {4, 2, 2, 2}, {5, 0, -2, 1},
                          {6, 2, 0, 1},   {7, 0, 2, 1},  {8, -2, 0, 1}, {9, 0, 0, 0}};
    for (const char* kind : {"FlyerShot", "FireworkShot2"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " code " + std::to_string(c.code));
            Reset();
            const int shot = Spawn(kind, 640, 640, 0, 2, 1, 0, c.code);
            f.Actors[shot].Frame = 0;  // whatever the slot held before
            f.Tick = 2;                // the step runs on tick 3, when patterns advance
            Step(1);
            const TActor& a = f.Actors[shot];
            ASSERT_EQ(a.Kind, kind);
            EXPECT_EQ(a.X, 640 + c.dx);
            EXPECT_EQ(a.Y, 640 + c.dy);
            EXPECT_EQ(a.Frame, c.frame);
            EXPECT_EQ(a.Facing, c.dx < 0 ? 1 : 0);
        }
    }
}

TEST_F(KindRules, WalkerShotsGoOnlyAtAWallOnePixelAway) {
    // A solid cell in column 20; a shot flying away from it.
    struct Case {
        int32_t x;
        uint8_t facing;
        bool removed;
    };
    const Case cases[] = {
        {20 * 32 - 27, 1, true},   // wall 1 px to its right
        {20 * 32 - 28, 1, false},  // 2 px
        {20 * 32 + 27, 0, true},   // wall 1 px to its left
        {20 * 32 + 28, 0, false},  // 2 px
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        Reset();
        f.Cell(20, 20) = 0;
        const int shot = Spawn("WalkerShot", c.x, 20 * 32, 0, 3, 1, c.facing);
        Step(1);
        EXPECT_EQ(f.Actors[shot].Kind, c.removed ? "Empty" : "WalkerShot");
    }
}

TEST_F(KindRules, RocketsGoOnlyAtACeilingOnePixelAbove) {
    for (int32_t gap : {1, 2}) {
        SCOPED_TRACE("ceiling " + std::to_string(gap) + " px above");
        Reset();
        f.Cell(20, 20) = 0;
        // Just under row 20 a box is clear from Y 32 * 20 + 23 on.
        const int rocket = Spawn("FireworkShot", 640, 32 * 20 + 22 + gap, 0, 4, 1);
        Step(1);
        EXPECT_EQ(f.Actors[rocket].Kind, gap == 1 ? "Empty" : "FireworkShot");
        if (gap == 2) {
            EXPECT_EQ(f.Actors[rocket].Y, 32 * 20 + 23);  // up against it
        }
    }
}

TEST_F(KindRules, SentryShotsAimOnlyAlongTheAxesWhereSlotOneDiffers) {
    struct Case {
        int32_t dx, dy;  // slot 1 relative to the shot
        uint8_t right, left, down, up;
    };
    const Case cases[] = {{0, 0, 0, 0, 0, 0},  {50, 0, 1, 0, 0, 0},  {-50, 0, 0, 1, 0, 0},
                          {0, 50, 0, 0, 1, 0}, {0, -50, 0, 0, 0, 1}, {1, -1, 1, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot 1 at " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        Reset();
        f.Actors[1].X = 640 + c.dx;
        f.Actors[1].Y = 640 + c.dy;
        const int shot = Spawn("SentryShot", 640, 640, 0, 0, 1);  // held still: speed 0
        Step(1);
        const TActor& a = f.Actors[shot];
        EXPECT_EQ(a.GoRight, c.right);
        EXPECT_EQ(a.GoLeft, c.left);
        EXPECT_EQ(a.GoDown, c.down);
        EXPECT_EQ(a.GoUp, c.up);
    }
}

TEST_F(KindRules, ABurstSendsOneShotForEachCode) {
    const int rocket = Spawn("FireworkShot", 640, 1000, 0, 4, 1);
    f.Actors[rocket].Age = 40;
    Step(1);
    ASSERT_EQ(CountKind("FireworkShot2"), 8);
    int codes = 0;
    for (int i = 1; i <= MaxActors; ++i)
        if (f.Actors[i].Kind == "FireworkShot2") codes |= 1 << f.Actors[i].Alive;
    EXPECT_EQ(codes, 0b111111110);
}

TEST_F(KindRules, SentriesAnimateOnEveryThirdTickAndFlyersBobOnEvenTicks) {
    const int sentry = Spawn("Sentry", 640, 640, 0, 2, 0);
    f.Actors[sentry].Frame = 2;
    const int flyer = Spawn("Flyer", 800, 640, 0, 2, 0);
    // Patterns 0 to 3 of the sentry, one further on ticks 3, 6, 9 and 12.
    const int32_t frames[] = {2, 2, 3, 3, 3, 0, 0, 0, 1, 1, 1, 2};
    const int32_t flyerY[] = {640, 639, 639, 638, 638, 637, 637, 636, 636, 635, 635, 634};
    for (int t = 0; t < 12; ++t) {
        SCOPED_TRACE("tick " + std::to_string(t + 1));
        Step(1);
        EXPECT_EQ(f.Actors[sentry].Frame, frames[t]);
        EXPECT_EQ(f.Actors[sentry].FirstFrame, 0);
        EXPECT_EQ(f.Actors[sentry].LastFrame, 3);
        EXPECT_EQ(f.Actors[flyer].Y, flyerY[t]);
    }
}

TEST_F(KindRules, PatrolsLookForGroundOnePixelBelowTheirFeet) {
    // A walker hovering one pixel above ground row 21, with nothing in row
    // 20 ahead on one side and a block in row 20 ahead on the other: the
    // probe one pixel lower finds no ground on the open side and turns
    // away from it, while the block ahead counts as ground.
    struct Case {
        uint8_t facing;
        int blockColumn;  // the block one tile ahead on the far side
        uint8_t facingAfter;
    };
    const Case cases[] = {{1, 21, 0}, {0, 19, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing == 1 ? "facing left" : "facing right");
        Reset();
        for (int col = 0; col < 60; ++col) f.Cell(col, 21) = 0;
        f.Cell(c.blockColumn, 20) = 0;
        const int walker = Spawn("Walker", 20 * 32, 21 * 32 - 40, 1, 2, 0, c.facing);
        Step(1);
        EXPECT_EQ(f.Actors[walker].Facing, c.facingAfter);
    }
}

TEST_F(KindRules, EachShooterFiresItsShotsWithTheirFields) {
    struct Case {
        const char* shooter;
        int32_t tick;  // when it fires
        const char* shot;
        int count;
        int32_t speed;
    };
    const Case cases[] = {{"Walker", 100, "WalkerShot", 1, 3},
                          {"Flyer", 120, "FlyerShot", 4, 2},
                          {"Sentry", 250, "SentryShot", 1, 1},
                          {"Firework", 160, "FireworkShot", 1, 4},
                          {"FireworkShot", 1, "FireworkShot2", 8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shooter);
        Reset();
        for (int col = 0; col < 60; ++col) f.Cell(col, 21) = 0;  // ground to patrol on
        const int shooter = Spawn(c.shooter, 640, 21 * 32 - 39, 0, 2, 0, 1);
        f.Actors[shooter].Age = 40;  // a rocket bursts in its next update
        f.Tick = c.tick - 1;
        Step(1);
        int fired = 0;
        for (int i = 1; i <= MaxActors; ++i) {
            const TActor& s = f.Actors[i];
            if (s.Alive <= 0 || s.Kind != c.shot) continue;
            ++fired;
            EXPECT_EQ(s.SmallBox, 1);
            EXPECT_EQ(s.Speed, c.speed);
            EXPECT_EQ(s.Gravity, 0);
        }
        EXPECT_EQ(fired, c.count);
    }
}
