// The actor table: spawning into the lowest free slot, removal with the
// remains and treasure counting that go with it, and emptying the table.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using rtl::SameShortText;

namespace {

// How long the treasure counters stay up after a treasure is taken.
constexpr int32_t HudShowTicks = 80;
// Remains appear this far above the removed actor's corner...
constexpr int32_t RemainsRise = 20;
// ...and, for an enemy, this far towards the side the character faces.
constexpr int32_t RemainsShift = 5;

// The Frame of a "Fall" actor tells whose remains it shows; 0 if the kind
// leaves none.
int32_t EnemyRemainsFrame(const std::string& kind) {
    if (SameShortText(kind, "Walker")) return 1;
    if (SameShortText(kind, "Flyer")) return 2;
    if (SameShortText(kind, "Sentry")) return 3;
    if (SameShortText(kind, "Firework")) return 4;
    return 0;
}

}  // namespace

bool TForm1::SpawnActor(const std::string& Kind, int32_t X, int32_t Y, uint8_t Gravity) {
    for (int32_t i = 1; i <= MaxActors; ++i) {
        TActor& a = Actors[size_t(i)];
        if (a.Alive >= 1) continue;
        LastSpawned = i;
        ++kindWrites_;
        // Kind texts are short strings; anything longer is cut as they were.
        a.Kind.assign(Kind, 0, 255);
        a.X = X;
        a.Y = Y;
        a.Gravity = Gravity;
        a.Alive = 1;
        a.HideTicks = 1;  // left undrawn on the first pass that meets it
        a.JumpTimer = 0;
        a.Speed = 2;
        a.SmallBox = 0;
        a.Age = 0;
        return true;
    }
    return false;  // table full: nothing changes, LastSpawned included
}

void TForm1::KillActor(int32_t Index) {
    TActor& a = Actors[size_t(Index)];

    // An enemy's remains land 5 px toward the side the character faces,
    // whichever way the enemy looked.
    if (int32_t frame = EnemyRemainsFrame(a.Kind); frame != 0) {
        int32_t shift = Actors[1].Facing == 0 ? RemainsShift : -RemainsShift;
        if (SpawnActor("Fall", WrapAdd(a.X, shift), WrapAdd(a.Y, -RemainsRise), 1)) {
            TActor& fall = Actors[size_t(LastSpawned)];
            fall.Frame = frame;
            fall.Facing = a.Facing;
        }
    }
    if (SameShortText(a.Kind, "Skarvo")) {
        if (SpawnActor("Fall", a.X, WrapAdd(a.Y, -RemainsRise), 1)) {
            TActor& fall = Actors[size_t(LastSpawned)];
            fall.Frame = 0;
            fall.Facing = a.Facing;
            CameraTarget = LastSpawned;  // the camera follows the remains
        }
    }
    if (SameShortText(a.Kind, "Treasure")) {
        if (a.Frame == 0) LevelTreasure = WrapAdd(LevelTreasure, 1);
        if (a.Frame == 1) SpecialCount = WrapAdd(SpecialCount, 1);
        HudTimer = HudShowTicks;
    }

    a.Kind = "Empty";
    ++kindWrites_;
    a.Alive = 0;
    a.X = 0;
    a.Y = 0;
    a.FirstFrame = 0;
    a.LastFrame = 0;
    a.Frame = 0;
    a.Facing = 0;
}

void TForm1::ClearActors() {
    ++kindWrites_;
    for (int32_t i = 1; i <= MaxActors; ++i) {
        TActor& a = Actors[size_t(i)];
        a.Kind = "Empty";
        a.Alive = 0;
        a.X = 0;
        a.Y = 0;
        a.JumpTimer = 0;
        a.Speed = 0;
        a.VelX = 0;
        a.VelY = 0;
    }
}
