// The actor table: which fields a spawn, a removal and the emptying write,
// where remains land, and a full table.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "GameFixture.h"

using testing_support::GameFixture;

namespace {

// Every field of a slot, for whole-slot comparisons.
auto Fields(const TActor& a) {
    // The tuple makes one comparison cover the whole slot, so a test sees a field written by
    // mistake as well as one left out. A field missing from this list would go unchecked.
    return std::make_tuple(a.X, a.Y, a.VelX, a.VelY, a.Facing, a.Gravity, a.GoRight, a.GoLeft,
                           a.GoUp, a.GoDown, a.SmallBox, a.Kind, a.Alive, a.HideTicks, a.FirstFrame,
                           a.LastFrame, a.Frame, a.Speed, a.JumpTimer, a.Age);
}

// A slot whose every field holds a value that no operation writes.
TActor Marked(const std::string& kind, int32_t alive) {
    // The numbers differ from one another, so a value landing in the wrong field shows up. The
    // flags are 1, which makes a clearing to 0 visible.
    TActor a;
    a.X = 11;
    a.Y = 12;
    a.VelX = 13;
    a.VelY = -14;
    a.Facing = 1;
    a.Gravity = 1;
    a.GoRight = 1;
    a.GoLeft = 1;
    a.GoUp = 1;
    a.GoDown = 1;
    a.SmallBox = 1;
    a.Kind = kind;
    a.Alive = alive;
    a.HideTicks = 15;
    a.FirstFrame = 16;
    a.LastFrame = 17;
    a.Frame = 18;
    a.Speed = 19;
    a.JumpTimer = 20;
    a.Age = 21;
    return a;
}

// Fills slots first..last as in use.
void Occupy(TForm1& f, int first, int last) {
    // Writes the slots directly instead of spawning, so LastSpawned keeps its value. Alive 1 is
    // what makes a slot count as taken.
    for (int i = first; i <= last; ++i) f.Actors[size_t(i)] = Marked("Walker", 1);
}

}  // namespace

// The expected slot starts as the same marked one and gets just the fields a spawn writes. Facing,
// the velocities and the three frame fields therefore come through from whatever the slot held
// before, and a caller that needs other values must set them after the spawn.
TEST(ActorTable, SpawnWritesItsFieldsAndKeepsTheRest) {
    GameFixture g;
    TForm1& f = g.F();
    // Alive 0 leaves slot 1 free, so the spawn lands on the marked values.
    f.Actors[1] = Marked("Empty", 0);
    ASSERT_TRUE(f.SpawnActor("Walker", 300, -40, 0));
    EXPECT_EQ(f.LastSpawned, 1);

    TActor want = Marked("Walker", 1);
    want.X = 300;
    want.Y = -40;
    want.Gravity = 0;
    want.SmallBox = 0;
    want.HideTicks = 1;
    want.Speed = 2;
    want.JumpTimer = 0;
    want.Age = 0;
    EXPECT_EQ(Fields(f.Actors[1]), Fields(want));
}

TEST(ActorTable, SpawnTakesTheLowestSlotWhoseAliveIsBelowOne) {
    GameFixture g;
    TForm1& f = g.F();
    // With all slots free, the spawns below fill 1 to 4 in order.
    f.ClearActors();
    for (int32_t want = 1; want <= 4; ++want) {
        ASSERT_TRUE(f.SpawnActor("Goal", 0, 0, 1));
        EXPECT_EQ(f.LastSpawned, want);
    }
    // A goal leaves no remains, so this opens a gap at 2 while 3 and 4 stay taken. The next spawn
    // must fill the gap and not go on to 5.
    f.KillActor(2);
    ASSERT_TRUE(f.SpawnActor("Goal", 0, 0, 1));
    EXPECT_EQ(f.LastSpawned, 2);

    // Only Alive decides: a negative Alive is free, an "Empty" kind with
    // Alive 1 is in use.
    f.Actors[5].Alive = 1;
    f.Actors[5].Kind = "Empty";
    f.Actors[6].Alive = -7;
    ASSERT_TRUE(f.SpawnActor("Goal", 0, 0, 1));
    EXPECT_EQ(f.LastSpawned, 6);
}

TEST(ActorTable, FullTableSpawnsNothing) {
    GameFixture g;
    TForm1& f = g.F();
    Occupy(f, 1, MaxActors);
    // A value no spawn here would give, so a failed spawn that still wrote LastSpawned would be
    // noticed.
    f.LastSpawned = 77;
    const auto before = f.Actors;
    EXPECT_FALSE(f.SpawnActor("Goal", 1, 2, 1));
    EXPECT_EQ(f.LastSpawned, 77);
    for (int i = 1; i <= MaxActors; ++i)
        ASSERT_EQ(Fields(f.Actors[size_t(i)]), Fields(before[size_t(i)])) << "slot " << i;
}

TEST(ActorTable, RemovalEmptiesTheSlotAndKeepsTheRest) {
    GameFixture g;
    TForm1& f = g.F();
    f.Actors[3] = Marked("WalkerShot", 1);
    f.LastSpawned = 9;
    f.CameraTarget = 4;
    f.KillActor(3);

    // Removal clears the position, Facing and the frame fields, but the velocities, Gravity,
    // Speed, JumpTimer and Age stay behind in the free slot. Some of these, such as VelX, are not
    // reset by a later spawn either.
    TActor want = Marked("Empty", 0);
    want.X = 0;
    want.Y = 0;
    want.Facing = 0;
    want.FirstFrame = 0;
    want.LastFrame = 0;
    want.Frame = 0;
    EXPECT_EQ(Fields(f.Actors[3]), Fields(want));
    // A shot leaves nothing behind.
    EXPECT_EQ(f.LastSpawned, 9);
    EXPECT_EQ(f.CameraTarget, 4);
    // Slot 1 is the lowest free one, so remains spawned by mistake would have shown up here.
    EXPECT_EQ(f.Actors[1].Alive, 0);
}

TEST(ActorTable, EmptyingWritesEverySlotAndKeepsTheRest) {
    GameFixture g;
    TForm1& f = g.F();
    // Alive runs from 1 up to MaxActors, so no slot is free beforehand and skipping one would
    // show.
    for (int i = 1; i <= MaxActors; ++i) f.Actors[size_t(i)] = Marked("Flyer", i);
    f.LastSpawned = 33;
    f.CameraTarget = 44;
    f.ClearActors();

    for (int i = 1; i <= MaxActors; ++i) {
        // Emptying the table differs from a single removal: it also zeroes the velocities, Speed
        // and JumpTimer, but leaves Facing and the frame fields as they were.
        TActor want = Marked("Empty", 0);
        want.X = 0;
        want.Y = 0;
        want.VelX = 0;
        want.VelY = 0;
        want.Speed = 0;
        want.JumpTimer = 0;
        ASSERT_EQ(Fields(f.Actors[size_t(i)]), Fields(want)) << "slot " << i;
    }
    EXPECT_EQ(f.LastSpawned, 33);
    EXPECT_EQ(f.CameraTarget, 44);
}

// The two facings are separate because they have separate effects: the character's decides to
// which side the remains shift, the enemy's is handed on to the remains.
struct RemainsCase {
    std::string kind;
    uint8_t characterFacing;
    uint8_t enemyFacing;
    int32_t x;
    int32_t wantX;
    int32_t wantFrame;
};

TEST(ActorTable, EnemyRemainsLandTowardsTheCharactersFacing) {
    // Facing 0 shifts the remains by +5 and facing 1 by -5, so x 100 gives 105 or 95, and x 2
    // gives -3. The frame tells which kind of enemy fell, from 1 for a walker to 4 for a firework.
    const RemainsCase cases[] = {
        {"Walker", 0, 1, 100, 105, 1},   {"Walker", 1, 0, 100, 95, 1},
        {"Flyer", 0, 0, 100, 105, 2},    {"Flyer", 1, 1, 100, 95, 2},
        {"Sentry", 0, 1, 100, 105, 3},   {"Sentry", 1, 0, 100, 95, 3},
        {"Firework", 0, 0, 100, 105, 4}, {"Firework", 1, 1, 100, 95, 4},
        {"Walker", 1, 0, 2, -3, 1},  // not clamped to the map
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + " facing " + std::to_string(c.characterFacing));
        GameFixture g;
        TForm1& f = g.F();
        f.ClearActors();
        // Spawned first into the cleared table, so the character gets slot 1 and the enemy slot 2.
        f.SpawnActor("Skarvo", 5, 192, 1);
        f.Actors[1].Facing = c.characterFacing;
        f.SpawnActor(c.kind, c.x, 200, 1);
        f.Actors[2].Facing = c.enemyFacing;
        f.Actors[3] = Marked("Empty", 0);  // where the remains will go
        f.CameraTarget = 1;

        f.KillActor(2);
        // The remains go to slot 3 and not 2, so the enemy's slot is still taken when they are
        // spawned and is emptied only afterwards.
        EXPECT_EQ(f.LastSpawned, 3);
        const TActor& r = f.Actors[3];
        EXPECT_EQ(r.Kind, "Fall");
        EXPECT_EQ(r.X, c.wantX);
        // Remains start 20 above the removed actor: 200 - 20.
        EXPECT_EQ(r.Y, 180);
        EXPECT_EQ(r.Frame, c.wantFrame);
        EXPECT_EQ(r.Facing, c.enemyFacing);
        EXPECT_EQ(r.Gravity, 1);
        EXPECT_EQ(r.Alive, 1);
        EXPECT_EQ(r.HideTicks, 1);
        EXPECT_EQ(r.Speed, 2);
        EXPECT_EQ(r.SmallBox, 0);
        EXPECT_EQ(r.JumpTimer, 0);
        EXPECT_EQ(r.Age, 0);
        // Fields that neither the spawn nor the removal set stay as they were.
        EXPECT_EQ(r.FirstFrame, 16);
        EXPECT_EQ(r.VelX, 13);
        EXPECT_EQ(f.CameraTarget, 1);
        EXPECT_EQ(f.Actors[2].Kind, "Empty");
        EXPECT_EQ(f.Actors[2].Alive, 0);
    }
}

TEST(ActorTable, CharacterRemainsTakeTheCamera) {
    for (uint8_t facing : {uint8_t(0), uint8_t(1)}) {
        GameFixture g;
        TForm1& f = g.F();
        f.ClearActors();
        f.SpawnActor("Skarvo", 300, 150, 1);
        f.Actors[1].Facing = facing;
        // Takes slot 2, so the remains must pass over it and end in slot 3.
        f.SpawnActor("Goal", 40, 40, 1);
        f.CameraTarget = 1;
        f.KillActor(1);

        EXPECT_EQ(f.LastSpawned, 3);
        // LastSpawned gives the slot of the remains, and the camera moves there from the emptied
        // slot 1.
        EXPECT_EQ(f.CameraTarget, 3);
        const TActor& r = f.Actors[3];
        EXPECT_EQ(r.Kind, "Fall");
        // Unlike an enemy's, the character's remains get no sideways shift, whichever way it
        // faced. Only Y changes, from 150 to 130.
        EXPECT_EQ(r.X, 300);
        EXPECT_EQ(r.Y, 130);
        EXPECT_EQ(r.Frame, 0);
        EXPECT_EQ(r.Facing, facing);
        EXPECT_EQ(r.Gravity, 1);  // they fall
        EXPECT_EQ(f.Actors[1].Kind, "Empty");
        EXPECT_EQ(f.Actors[1].Alive, 0);
        EXPECT_EQ(f.Actors[1].X, 0);
        EXPECT_EQ(f.Actors[1].Y, 0);
    }
}

// The slot being removed does not count as free for its own remains, so in a full table the spawn
// fails. The slot is emptied all the same, and the camera stays on 1 even when the character is
// the one removed.
TEST(ActorTable, RemovalWithAFullTableLeavesNoRemains) {
    for (int slot : {1, 2}) {  // the character, then a walker
        GameFixture g;
        TForm1& f = g.F();
        Occupy(f, 1, MaxActors);
        f.Actors[1].Kind = "Skarvo";
        f.LastSpawned = 500;
        f.CameraTarget = 1;
        f.KillActor(slot);
        EXPECT_EQ(f.CameraTarget, 1) << slot;
        EXPECT_EQ(f.LastSpawned, 500) << slot;
        for (int i = 1; i <= MaxActors; ++i) {
            const std::string want = i == slot ? "Empty" : (i == 1 ? "Skarvo" : "Walker");
            ASSERT_EQ(f.Actors[size_t(i)].Kind, want) << "slot " << i;
        }
    }
}

TEST(ActorTable, TreasureIsCountedByItsFrame) {
    struct Case {
        int32_t frame;
        int32_t wantLevel;
        int32_t wantSpecial;
    };
    // Both counters start at different values, so a swap would show: frame 0 raises LevelTreasure
    // from 3 to 4, frame 1 raises SpecialCount from 7 to 8, and frame 2 raises neither. HudTimer
    // goes to 80 in all three cases.
    for (const Case c : {Case{0, 4, 7}, Case{1, 3, 8}, Case{2, 3, 7}}) {
        GameFixture g;
        TForm1& f = g.F();
        f.LevelTreasure = 3;
        f.SpecialCount = 7;
        f.HudTimer = 5;
        f.LastSpawned = 9;
        f.Actors[4] = Marked("Treasure", 1);
        f.Actors[4].Frame = c.frame;
        f.KillActor(4);
        EXPECT_EQ(f.LevelTreasure, c.wantLevel) << "frame " << c.frame;
        EXPECT_EQ(f.SpecialCount, c.wantSpecial) << "frame " << c.frame;
        EXPECT_EQ(f.HudTimer, 80);
        EXPECT_EQ(f.LastSpawned, 9);
        EXPECT_EQ(f.Actors[4].Kind, "Empty");
    }
}

TEST(ActorTable, OtherKindsOnlyEmptyTheirSlot) {
    // Kinds are compared whole and case-sensitively: "walker" is no enemy.
    for (const char* kind : {"WalkerShot", "FlyerShot", "SentryShot", "FireworkShot",
                             "FireworkShot2", "Fall", "Goal", "Empty", "walker", "Treasure2"}) {
        GameFixture g;
        TForm1& f = g.F();
        f.ClearActors();
        f.SpawnActor("Skarvo", 5, 192, 1);
        // A spawn takes any of these texts and sets Alive to 1, so even "Empty" occupies slot 2
        // here until the removal.
        f.SpawnActor(kind, 100, 100, 1);
        f.HudTimer = 5;
        f.KillActor(2);
        // Still the slot of the spawn above; remains would have made it 3.
        EXPECT_EQ(f.LastSpawned, 2) << kind;
        EXPECT_EQ(f.Actors[3].Alive, 0) << kind;
        EXPECT_EQ(f.HudTimer, 5) << kind;
        EXPECT_EQ(f.LevelTreasure + f.SpecialCount, 0) << kind;
        EXPECT_EQ(f.Actors[2].Kind, "Empty") << kind;
    }
}

TEST(ActorTable, SecondRemovalOfAnEmptiedSlotChangesNothing) {
    GameFixture g;
    TForm1& f = g.F();
    f.ClearActors();
    f.SpawnActor("Skarvo", 5, 192, 1);
    f.SpawnActor("Walker", 100, 100, 1);
    f.KillActor(2);
    // Taken after the first removal, so it already holds the walker's remains in slot 3. A second
    // removal finds the kind "Empty" and must not add more remains.
    const auto before = f.Actors;
    const auto lastSpawned = f.LastSpawned;
    f.KillActor(2);
    EXPECT_EQ(f.LastSpawned, lastSpawned);
    for (int i = 1; i <= MaxActors; ++i)
        ASSERT_EQ(Fields(f.Actors[size_t(i)]), Fields(before[size_t(i)])) << "slot " << i;
}

TEST(ActorTable, KindTextsAreCutAtTwoHundredFiftyFiveCharacters) {
    GameFixture g;
    TForm1& f = g.F();
    for (size_t length : {size_t(255), size_t(256), size_t(300)}) {
        // Frees slot 1 again, so each length is read back from the same slot. 255 characters fit
        // whole; 256 and 300 lose their tail, and the spawn still succeeds.
        f.ClearActors();
        ASSERT_TRUE(f.SpawnActor(std::string(length, 'k'), 10, 10, 0));
        EXPECT_EQ(f.Actors[1].Kind, std::string(255, 'k'));
    }
}
