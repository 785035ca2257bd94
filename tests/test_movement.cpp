// An actor's update: age, requests, the jump, gravity and the one-pixel
// steps; and the animation routine.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameFixture.h"

using testing_support::GameFixture;

namespace {

// A cell with this code lets actors through, while code 0, used for floors and walls below, blocks
// them.
constexpr uint8_t Open = 255;

// Blocks the full width of the map, so an actor cannot slip past whatever its X.
void FloorRow(TForm1& f, int r) {
    for (int c = 0; c < MapSize; ++c) f.Cell(c, r) = 0;
}
void WallColumn(TForm1& f, int c) {
    for (int r = 0; r < MapSize; ++r) f.Cell(c, r) = 0;
}

// An open map and an emptied table with one actor in slot 1, on a tick
// that advances no animation.
TActor& Put(TForm1& f, const std::string& kind, int32_t x, int32_t y, uint8_t gravity) {
    // This wipes the whole map, so floors and walls have to be drawn after Put, not before.
    f.Map.fill(Open);
    f.ClearActors();
    f.Tick = 1;
    // In an emptied table the first spawn takes slot 1. EXPECT is used because ASSERT returns
    // without a value, which a function returning a reference cannot do.
    EXPECT_TRUE(f.SpawnActor(kind, x, y, gravity));
    return f.Actors[1];
}

}  // namespace

// Blocked by row r, an actor rests at Y = 32r - 39 above it and 32r + 23 below it. Beside column c
// it stops at X = 32c - 27 or 32c + 27. For row 5 that is 121, for column 6 it is 165.
TEST(Movement, SteppedMovesComeToRestAtFixedOffsets) {
    enum Obstacle { Floor, Wall };
    struct Case {
        const char* name;
        Obstacle obstacle;
        int index;
        int32_t x, y;
        uint8_t gravity;
        uint8_t right, left, up, down;
        int32_t wantX, wantY;
    };
    const Case cases[] = {
        {"falls onto row 5", Floor, 5, 64, 0, 1, 0, 0, 0, 0, 64, 32 * 5 - 39},
        {"moves down onto row 8", Floor, 8, 64, 0, 0, 0, 0, 0, 1, 64, 32 * 8 - 39},
        {"rises under row 2", Floor, 2, 64, 150, 0, 0, 0, 1, 0, 64, 32 * 2 + 23},
        {"moves right against column 6", Wall, 6, 100, 64, 0, 1, 0, 0, 0, 32 * 6 - 27, 64},
        {"moves left against column 2", Wall, 2, 150, 64, 0, 0, 1, 0, 0, 32 * 2 + 27, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        TForm1& f = g.F();
        TActor& a = Put(f, "Skarvo", c.x, c.y, c.gravity);
        if (c.obstacle == Floor)
            FloorRow(f, c.index);
        else
            WallColumn(f, c.index);
        // The requests are set anew each time because the update clears them. At two pixels an
        // update, 200 rounds are more than the longest way here needs.
        for (int n = 0; n < 200; ++n) {
            a.GoRight = c.right;
            a.GoLeft = c.left;
            a.GoUp = c.up;
            a.GoDown = c.down;
            f.UpdateActor(1);
        }
        EXPECT_EQ(a.X, c.wantX);
        EXPECT_EQ(a.Y, c.wantY);
    }
}

TEST(Movement, GravityPullsTwoPixelsAndStopsAtTheFloor) {
    GameFixture g;
    TForm1& f = g.F();
    TActor& a = Put(f, "Treasure", 64, 0, 1);
    FloorRow(f, 5);
    f.UpdateActor(1);
    EXPECT_EQ(a.Y, 2);
    // The step is two pixels, but movement is tested pixel by pixel. The actor therefore takes the
    // one pixel left, to 121, instead of stopping short or sinking into the floor.
    a.Y = 120;  // one pixel above its resting place
    f.UpdateActor(1);
    EXPECT_EQ(a.Y, 121);
    EXPECT_TRUE(f.TileBlocked(a.X, a.Y + 1));
    EXPECT_FALSE(f.TileBlocked(a.X, a.Y));
    // A free mover does not fall.
    a.Gravity = 0;
    a.Y = 20;
    f.UpdateActor(1);
    EXPECT_EQ(a.Y, 20);
}

TEST(Movement, JumpHeightAfterEachUpdate) {
    // Net rise per update, with gravity taken off: 9, 7, 6, 6, 5, 5 and so on down to 0, 0, then
    // -1, -1, -2, -2. After these 20 updates gravity alone takes two pixels each time, so 52 needs
    // 26 more, 46 in all.
    std::vector<int32_t> want = {9,  16, 22, 28, 33, 38, 42, 46, 49, 52,
                                 54, 56, 57, 58, 58, 58, 57, 56, 54, 52};
    while (want.back() > 0) want.push_back(want.back() - 2);
    ASSERT_EQ(want.size(), 46u);  // back on the take-off level at the end of the 46th
    want.push_back(0);

    GameFixture g;
    TForm1& f = g.F();
    const int32_t ground = 32 * 10 - 39;
    TActor& a = Put(f, "Skarvo", 64, ground, 1);
    FloorRow(f, 10);
    // One request starts the whole jump; the timer carries it on from there.
    a.GoUp = 1;
    for (size_t n = 0; n < want.size(); ++n) {
        f.UpdateActor(1);
        ASSERT_EQ(ground - a.Y, want[n]) << "after update " << n + 1;
        // The timer reads 19 after the first update and reaches 0 with the 20th.
        EXPECT_EQ(a.JumpTimer, n < 20 ? int32_t(19 - n) : 0);
        EXPECT_EQ(a.VelY, 0);
    }
}

TEST(Movement, JumpUnderALowCeiling) {
    // The ceiling at row 7 stops the rise 34 px above the take-off level.
    std::vector<int32_t> want = {9, 16, 22, 28, 33};
    // From 33 the next step would be 5 pixels, but one is free. The actor then stays at 34 until
    // update 17, the first whose net movement is downward.
    for (int n = 6; n <= 16; ++n) want.push_back(34);  // pressed against it
    for (int32_t h : {33, 32, 30, 28}) want.push_back(h);
    while (want.back() > 0) want.push_back(want.back() - 2);

    GameFixture g;
    TForm1& f = g.F();
    const int32_t ground = 32 * 10 - 39;
    TActor& a = Put(f, "Skarvo", 64, ground, 1);
    FloorRow(f, 10);
    FloorRow(f, 7);
    // Confirms the 34 used above: the ground is 281 and the resting place under row 7 is 247.
    ASSERT_EQ(ground - (32 * 7 + 23), 34);
    a.GoUp = 1;
    for (size_t n = 0; n < want.size(); ++n) {
        f.UpdateActor(1);
        ASSERT_EQ(ground - a.Y, want[n]) << "after update " << n + 1;
    }
    f.UpdateActor(1);
    EXPECT_EQ(a.Y, ground);
}

TEST(Movement, JumpSetsItsPatternWithoutAnimating) {
    struct Case {
        int32_t before, after;
    };
    // Starting a jump sets the range to 4..4 but adds no frame even on tick 3, so 0 stays 0 and 3
    // stays 3. A frame above the range, such as 5 or 9, falls back to 4.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{5, 4}, Case{9, 4}}) {
        GameFixture g;
        TForm1& f = g.F();
        TActor& a = Put(f, "Skarvo", 64, 32 * 10 - 39, 1);
        FloorRow(f, 10);
        f.Tick = 3;  // a tick on which an animation would advance
        a.Frame = c.before;
        a.GoUp = 1;
        f.UpdateActor(1);
        EXPECT_EQ(a.Frame, c.after) << "frame " << c.before;
        EXPECT_EQ(a.FirstFrame, 4);
        EXPECT_EQ(a.LastFrame, 4);
    }
}

TEST(Movement, RequestsTurnIntoMovesFacingAndFrames) {
    struct Case {
        const char* name;
        uint8_t gravity;
        uint8_t right, left, up, down;
        int32_t tick;
        int32_t wantDX, wantDY;
        uint8_t wantFacing;
        int32_t wantFrame;  // from 0
    };
    // Each accepted request runs the animation once, so two opposite ones advance the frame twice
    // on tick 3. The later one handled, left or down, decides the direction. Vertical moves leave
    // the facing at its starting 1.
    const Case cases[] = {
        {"right", 0, 1, 0, 0, 0, 3, 2, 0, 0, 1},
        {"left", 0, 0, 1, 0, 0, 3, -2, 0, 1, 1},
        {"right and left: left wins, two frames", 0, 1, 1, 0, 0, 3, -2, 0, 1, 2},
        {"right and left off the beat", 0, 1, 1, 0, 0, 4, -2, 0, 1, 0},
        {"up, free mover", 0, 0, 0, 1, 0, 3, 0, -2, 1, 1},
        {"down, free mover", 0, 0, 0, 0, 1, 3, 0, 2, 1, 1},
        {"up and down: down wins, two frames", 0, 0, 0, 1, 1, 3, 0, 2, 1, 2},
        {"down with gravity: nothing", 1, 0, 0, 0, 1, 3, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        TForm1& f = g.F();
        // Resting on the floor for the gravity case, well above it otherwise.
        const int32_t y = c.gravity == 1 ? 32 * 10 - 39 : 200;
        TActor& a = Put(f, "Skarvo", 100, y, c.gravity);
        FloorRow(f, 10);
        a.Facing = 1;
        a.Frame = 0;
        // A range of 7..7 is used by no movement here, so finding it afterwards proves that no
        // animation ran.
        a.FirstFrame = 7;
        a.LastFrame = 7;
        f.Tick = c.tick;
        a.GoRight = c.right;
        a.GoLeft = c.left;
        a.GoUp = c.up;
        a.GoDown = c.down;
        f.UpdateActor(1);
        EXPECT_EQ(a.X - 100, c.wantDX);
        EXPECT_EQ(a.Y - y, c.wantDY);
        EXPECT_EQ(a.Facing, c.wantFacing);
        EXPECT_EQ(a.Frame, c.wantFrame);
        const bool animated = c.right || c.left || (c.gravity == 0 && (c.up || c.down));
        EXPECT_EQ(a.FirstFrame, animated ? 0 : 7);
        EXPECT_EQ(a.LastFrame, animated ? 3 : 7);
        EXPECT_EQ(a.GoRight + a.GoLeft + a.GoUp + a.GoDown, 0);
    }
}

TEST(Movement, BlockedMovesStillClearVelocityAndRequests) {
    GameFixture g;
    TForm1& f = g.F();
    // A corner: X = 165 touches the wall on the right and Y = 87 touches the ceiling, so both
    // requests are blocked at once.
    TActor& a = Put(f, "Skarvo", 32 * 6 - 27, 32 * 2 + 23, 0);
    WallColumn(f, 6);
    FloorRow(f, 2);
    a.GoRight = 1;
    a.GoUp = 1;
    f.UpdateActor(1);
    EXPECT_EQ(a.X, 32 * 6 - 27);
    EXPECT_EQ(a.Y, 32 * 2 + 23);
    EXPECT_EQ(a.VelX, 0);
    EXPECT_EQ(a.VelY, 0);
    EXPECT_EQ(a.GoRight + a.GoLeft + a.GoUp + a.GoDown, 0);
    // The facing follows the request, even though the actor could not move.
    EXPECT_EQ(a.Facing, 0);

    // Against only the wall, a diagonal move slides down along it.
    a.GoRight = 1;
    a.GoDown = 1;
    f.UpdateActor(1);
    EXPECT_EQ(a.X, 32 * 6 - 27);
    // The two axes are stepped separately, so the blocked X does not hold back the two pixels
    // down.
    EXPECT_EQ(a.Y, 32 * 2 + 25);
}

TEST(Movement, SentryShotKeepsItsRequests) {
    GameFixture g;
    TForm1& f = g.F();
    TActor& a = Put(f, "SentryShot", 300, 300, 0);
    a.Speed = 1;
    a.GoLeft = 1;
    a.GoDown = 1;
    // The requests were set once, before the loop. A shot flies on because its update clears the
    // velocity but not the requests, unlike that of the other kinds tested here.
    for (int n = 1; n <= 3; ++n) {
        f.UpdateActor(1);
        EXPECT_EQ(a.X, 300 - n);
        EXPECT_EQ(a.Y, 300 + n);
        EXPECT_EQ(a.GoLeft, 1);
        EXPECT_EQ(a.GoDown, 1);
        EXPECT_EQ(a.VelX, 0);
        EXPECT_EQ(a.VelY, 0);
    }
}

TEST(Movement, UpdateOfAnEmptiedSlotRunsToItsEnd) {
    GameFixture g;
    TForm1& f = g.F();
    TActor& a = Put(f, "WalkerShot", 300, 300, 0);
    a.Speed = 3;
    a.GoLeft = 1;
    // Killing resets kind, position and facing but leaves Speed and GoLeft, so the next update
    // still moves the slot three pixels left of 0. With the kind now "Empty", the request is
    // cleared like an ordinary actor's.
    f.KillActor(1);
    ASSERT_EQ(a.Kind, "Empty");
    ASSERT_EQ(a.Facing, 0);
    f.UpdateActor(1);
    // Left of the map is tested as column 0, which is open here.
    EXPECT_EQ(a.X, -3);
    EXPECT_EQ(a.Y, 0);
    EXPECT_EQ(a.Facing, 1);
    EXPECT_EQ(a.Age, 1);
    EXPECT_EQ(a.GoLeft, 0);
    EXPECT_EQ(a.Alive, 0);
}

TEST(Movement, AgeCountsEveryUpdateAndWraps) {
    GameFixture g;
    TForm1& f = g.F();
    TActor& a = Put(f, "Goal", 64, 0, 0);
    f.UpdateActor(1);
    f.UpdateActor(1);
    EXPECT_EQ(a.Age, 2);
    a.Age = INT32_MAX;
    f.UpdateActor(1);
    // Overflow of a signed integer is undefined in C++, so the update has to produce this wrap by
    // other means than a plain signed increment.
    EXPECT_EQ(a.Age, INT32_MIN);
}

TEST(Animate, AdvancesOnEveryThirdTickAndFallsBackPastTheRange) {
    struct Case {
        int32_t tick, frame, first, last, want;
    };
    // On a tick divisible by 3 the frame goes up by one; on any tick a frame beyond the last
    // returns to the first. Frame 3 of 0..3 on tick 3 becomes 4 and then 0. Negative ticks count
    // as well: INT32_MIN + 2 is a multiple of 3.
    const Case cases[] = {
        {3, 0, 0, 3, 1},  {4, 0, 0, 3, 0},
        {0, 2, 0, 3, 3},  {3, 3, 0, 3, 0},
        {4, 7, 0, 3, 0},  {5, 4, 0, 3, 0},
        {3, 7, 0, 3, 0},  {-3, 1, 0, 3, 2},
        {-4, 1, 0, 3, 1}, {INT32_MIN + 2, 1, 0, 3, 2},
        {6, 4, 4, 4, 4},  {7, 9, 4, 4, 4},
        {7, 2, 4, 4, 2},  // below the range: kept
    };
    for (const Case& c : cases) {
        GameFixture g;
        TForm1& f = g.F();
        f.Tick = c.tick;
        f.Actors[5].Frame = c.frame;
        f.Animate(5, c.first, c.last);
        EXPECT_EQ(f.Actors[5].Frame, c.want) << "tick " << c.tick << " frame " << c.frame;
        EXPECT_EQ(f.Actors[5].FirstFrame, c.first);
        EXPECT_EQ(f.Actors[5].LastFrame, c.last);
    }
}
