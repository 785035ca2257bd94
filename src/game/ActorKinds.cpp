// The rules of each actor kind: what enemies, shots, remains and the goal do
// in their update before the movement step carries out their requests.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using rtl::SameShortText;

namespace {

// Firing periods and lifetimes, in ticks and updates.
constexpr int32_t WalkerFirePeriod = 100;
constexpr int32_t FlyerFirePeriod = 120;
constexpr int32_t SentryFirePeriod = 250;
constexpr int32_t FireworkFirePeriod = 160;
constexpr int32_t FlyerShotLife = 100;
constexpr int32_t SentryShotLife = 150;
constexpr int32_t FireworkBurstAge = 40;
constexpr int32_t BurstShotLife = 60;
constexpr int32_t GoalBlinkPeriod = 10;
constexpr int32_t FlyerBobHalf = 30;  // ticks of rising, then of sinking
constexpr int32_t RemainsDrop = 4;

// The requests of a shot's direction code: 1 to 4 diagonals, 5 to 8 the
// four straight directions.
void DirectionRequests(TActor& a) {
    switch (a.Alive) {
        case 1:
            a.GoLeft = 1;
            a.GoUp = 1;
            break;
        case 2:
            a.GoRight = 1;
            a.GoUp = 1;
            break;
        case 3:
            a.GoLeft = 1;
            a.GoDown = 1;
            break;
        case 4:
            a.GoRight = 1;
            a.GoDown = 1;
            break;
        case 5:
            a.GoUp = 1;
            break;
        case 6:
            a.GoRight = 1;
            break;
        case 7:
            a.GoDown = 1;
            break;
        case 8:
            a.GoLeft = 1;
            break;
        default:
            break;
    }
}

}  // namespace

void TForm1::Patrol(int32_t Index) {
    TActor& a = Actors[Index];
    // Turn at a ledge (no ground one tile ahead, one pixel lower)...
    if (a.Facing == 1 && !TileBlocked(WrapAdd(a.X, -TileSize), WrapAdd(a.Y, 1))) a.Facing = 0;
    if (a.Facing == 0 && !TileBlocked(WrapAdd(a.X, TileSize + 1), WrapAdd(a.Y, 1))) a.Facing = 1;
    // ...and at a wall one pixel ahead.
    if (a.Facing == 1 && TileBlocked(WrapAdd(a.X, -1), a.Y)) a.Facing = 0;
    if (a.Facing == 0 && TileBlocked(WrapAdd(a.X, 1), a.Y)) a.Facing = 1;
    if (a.Facing == 0) a.GoRight = 1;
    if (a.Facing == 1) a.GoLeft = 1;
}

void TForm1::KindRules(int32_t Index) {
    // Each rule tests the kind as it stands when the rule is reached: a rule
    // that removes its actor leaves "Empty", which no later rule matches.
    auto is = [this, Index](const char* kind) { return SameShortText(Actors[Index].Kind, kind); };
    auto shot = [this](const char* kind, int32_t x, int32_t y) -> TActor* {
        return SpawnActor(kind, x, y, 0) ? &Actors[LastSpawned] : nullptr;
    };

    if (is("Fall")) {
        TActor& a = Actors[Index];
        // Remains act on no requests left in the slot by an earlier occupant:
        // an enemy's remains must never turn into the character's.
        a.GoRight = a.GoLeft = a.GoUp = a.GoDown = 0;
        a.Y = WrapAdd(a.Y, RemainsDrop);
        if (a.Frame == 0 && a.Y > WaterDepth()) EndLevel();
    }

    if (is("Walker")) {
        Patrol(Index);
        if (Tick % WalkerFirePeriod == 0) {
            const TActor& w = Actors[Index];
            const uint8_t facing = w.Facing;
            if (TActor* s = shot("WalkerShot", w.X, w.Y)) {
                s->Facing = facing;
                s->SmallBox = 1;
                s->Speed = 3;
            }
        }
    }

    if (is("WalkerShot")) {
        TActor& a = Actors[Index];
        if (a.Facing == 0) a.GoRight = 1;
        if (a.Facing == 1) a.GoLeft = 1;
        if (TileBlocked(WrapAdd(a.X, 1), a.Y)) KillActor(Index);
        if (TileBlocked(WrapAdd(Actors[Index].X, -1), Actors[Index].Y)) KillActor(Index);
    }

    if (is("Flyer")) {
        TActor& a = Actors[Index];
        if (Tick % 2 == 0) {
            if (a.Alive < FlyerBobHalf + 1) a.Y = WrapAdd(a.Y, -1);
            if (a.Alive > FlyerBobHalf) a.Y = WrapAdd(a.Y, 1);
            a.Alive = WrapAdd(a.Alive, 1);
            if (a.Alive > 2 * FlyerBobHalf) a.Alive = 1;
        }
        if (Tick % FlyerFirePeriod == 0) {
            for (int32_t code = 1; code <= 4; ++code) {
                const TActor& f = Actors[Index];
                if (TActor* s = shot("FlyerShot", f.X, f.Y)) {
                    s->Alive = code;
                    s->SmallBox = 1;
                    s->Speed = 2;
                }
            }
        }
    }

    if (is("FlyerShot")) {
        DirectionRequests(Actors[Index]);
        if (Actors[Index].Age > FlyerShotLife) KillActor(Index);
    }

    if (is("Sentry")) {
        Animate(Index, 0, 3);
        if (Tick % SentryFirePeriod == 0) {
            const TActor& t = Actors[Index];
            if (TActor* s = shot("SentryShot", t.X, t.Y)) {
                s->SmallBox = 1;
                s->Speed = 1;
            }
        }
    }

    if (is("SentryShot")) {
        TActor& a = Actors[Index];
        // Aimed once, at slot 1 as it stands; the requests then stay set.
        if (a.Age == 1) {
            const TActor& target = Actors[1];
            if (a.Y < target.Y) a.GoDown = 1;
            if (a.Y > target.Y) a.GoUp = 1;
            if (a.X < target.X) a.GoRight = 1;
            if (a.X > target.X) a.GoLeft = 1;
        }
        if (a.Age > SentryShotLife) KillActor(Index);
    }

    if (is("Firework")) {
        Patrol(Index);
        if (Tick % FireworkFirePeriod == 0) {
            const TActor& f = Actors[Index];
            if (TActor* s = shot("FireworkShot", f.X, f.Y)) {
                s->SmallBox = 1;
                s->Speed = 4;
            }
        }
    }

    if (is("FireworkShot")) {
        Actors[Index].GoUp = 1;
        if (TileBlocked(Actors[Index].X, WrapAdd(Actors[Index].Y, -1))) KillActor(Index);
        // A rocket that its ceiling has just removed does not burst.
        if (Actors[Index].Age > FireworkBurstAge && is("FireworkShot")) {
            for (int32_t code = 1; code <= 8; ++code) {
                const TActor& r = Actors[Index];
                if (TActor* s = shot("FireworkShot2", r.X, r.Y)) {
                    s->Alive = code;
                    s->SmallBox = 1;
                    s->Speed = 2;
                }
            }
            KillActor(Index);
        }
    }

    if (is("FireworkShot2")) {
        DirectionRequests(Actors[Index]);
        if (Actors[Index].Age > BurstShotLife) KillActor(Index);
    }

    if (is("Goal")) {
        TActor& a = Actors[Index];
        if (Tick % GoalBlinkPeriod == 0) a.Frame = a.Frame == 0 ? 1 : 0;
    }
}
