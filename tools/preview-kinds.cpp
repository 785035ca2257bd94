// Stand-in rules of the actor kinds for designing levels before the game's
// own rules are in: linked into a level tool in place of ActorKinds.cpp, it
// lets enemies patrol and fire as they are meant to. Never part of the game.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using rtl::SameShortText;

namespace {

// Codes 1 to 4 are the diagonals and 5 to 8 the straight directions; any other code raises
// nothing. Flags are set here and not cleared, so requests raised elsewhere stay.
void RequestsOfDirection(TActor& a, int32_t code) {
    switch (code) {
        case 1: a.GoLeft = 1; a.GoUp = 1; break;
        case 2: a.GoRight = 1; a.GoUp = 1; break;
        case 3: a.GoLeft = 1; a.GoDown = 1; break;
        case 4: a.GoRight = 1; a.GoDown = 1; break;
        case 5: a.GoUp = 1; break;
        case 6: a.GoRight = 1; break;
        case 7: a.GoDown = 1; break;
        case 8: a.GoLeft = 1; break;
        default: break;
    }
}

}  // namespace

// Facing 0 is right and 1 is left. The four tests run in order on the updated Facing, so a turn
// made by one is seen by the next. The side tiles are tested after the ones at Y + 1 and so have
// the last word before the move is requested.
void TForm1::Patrol(int32_t Index) {
    TActor& a = Actors[size_t(Index)];
    if (a.Facing == 1 && !TileBlocked(a.X - 32, a.Y + 1)) a.Facing = 0;
    if (a.Facing == 0 && !TileBlocked(a.X + 33, a.Y + 1)) a.Facing = 1;
    if (a.Facing == 1 && TileBlocked(a.X - 1, a.Y)) a.Facing = 0;
    if (a.Facing == 0 && TileBlocked(a.X + 1, a.Y)) a.Facing = 1;
    if (a.Facing == 0) a.GoRight = 1;
    if (a.Facing == 1) a.GoLeft = 1;
}

void TForm1::KindRules(int32_t Index) {
    TActor& a = Actors[size_t(Index)];
    // A positive alive value overwrites the new shot's Alive, which the burst shots then read as
    // their direction code; 0 keeps what SpawnActor set. LastSpawned is read after a successful
    // spawn, and a failed one drops the shot silently.
    auto fire = [&](const char* kind, int32_t alive, int32_t speed) {
        if (!SpawnActor(kind, a.X, a.Y, 0)) return;
        TActor& s = Actors[size_t(LastSpawned)];
        if (alive > 0) s.Alive = alive;
        s.SmallBox = 1;
        s.Speed = speed;
    };
    if (SameShortText(a.Kind, "Fall")) {
        a.Y += 4;
        // WaterLevel counts rows of 32 pixels, so a value of 20 ends the level once Y exceeds 640.
        if (a.Frame == 0 && a.Y > WaterLevel[World][Level] * 32) EndLevel();
    }
    if (SameShortText(a.Kind, "Walker")) {
        Patrol(Index);
        // Facing is copied so the shot leaves the way the walker faces; fire has no parameter for
        // it.
        if (Tick % 100 == 0 && SpawnActor("WalkerShot", a.X, a.Y, 0)) {
            TActor& s = Actors[size_t(LastSpawned)];
            s.Facing = a.Facing;
            s.SmallBox = 1;
            s.Speed = 3;
        }
    }
    if (SameShortText(a.Kind, "WalkerShot")) {
        if (a.Facing == 0) a.GoRight = 1;
        if (a.Facing == 1) a.GoLeft = 1;
        if (TileBlocked(a.X + 1, a.Y)) KillActor(Index);
        if (TileBlocked(a.X - 1, a.Y)) KillActor(Index);
    }
    if (SameShortText(a.Kind, "Flyer")) {
        // Alive doubles as the phase of the bobbing, moving on every second tick: 1 to 30 rise, 31
        // to 60 sink, then back to 1. A full round takes 120 ticks and ends at the starting
        // height.
        if (Tick % 2 == 0) {
            if (a.Alive < 31) a.Y -= 1;
            if (a.Alive > 30) a.Y += 1;
            a.Alive += 1;
            if (a.Alive > 60) a.Alive = 1;
        }
        if (Tick % 120 == 0)
            for (int32_t code = 1; code <= 4; ++code) fire("FlyerShot", code, 2);
    }
    if (SameShortText(a.Kind, "FlyerShot")) {
        RequestsOfDirection(a, a.Alive);
        if (a.Age > 100) KillActor(Index);
    }
    if (SameShortText(a.Kind, "Sentry")) {
        Animate(Index, 0, 3);
        if (Tick % 250 == 0) fire("SentryShot", 0, 1);
    }
    if (SameShortText(a.Kind, "SentryShot")) {
        // The direction is chosen once, at Age 1, from where slot 1 is. A shot at (100, 50) with
        // slot 1 at (160, 50) raises GoRight alone.
        if (a.Age == 1) {
            const TActor& c = Actors[1];
            if (a.Y < c.Y) a.GoDown = 1;
            if (a.Y > c.Y) a.GoUp = 1;
            if (a.X < c.X) a.GoRight = 1;
            if (a.X > c.X) a.GoLeft = 1;
        }
        if (a.Age > 150) KillActor(Index);
    }
    if (SameShortText(a.Kind, "Firework")) {
        Patrol(Index);
        if (Tick % 160 == 0) fire("FireworkShot", 0, 4);
    }
    if (SameShortText(a.Kind, "FireworkShot")) {
        a.GoUp = 1;
        if (TileBlocked(a.X, a.Y - 1)) KillActor(Index);
        // Bursts at Age 41 into all eight directions. The spawns come before KillActor because
        // fire reads this actor's position.
        if (a.Age > 40) {
            for (int32_t code = 1; code <= 8; ++code) fire("FireworkShot2", code, 2);
            KillActor(Index);
        }
    }
    if (SameShortText(a.Kind, "FireworkShot2")) {
        RequestsOfDirection(a, a.Alive);
        if (a.Age > 60) KillActor(Index);
    }
    if (SameShortText(a.Kind, "Goal")) {
        if (Tick % 10 == 0) a.Frame = a.Frame == 0 ? 1 : 0;
    }
}
