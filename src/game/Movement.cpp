// One actor's update: its age, the rules of its kind, then the movement
// step that every kind shares. And the animation routine.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

namespace {

constexpr int32_t MoveFirstFrame = 0;  // walk and flight patterns
constexpr int32_t MoveLastFrame = 3;
constexpr int32_t JumpFrame = 4;        // the one jump pattern
constexpr int32_t JumpLength = 20;      // updates of pull per jump
constexpr int GravitySteps = 2;         // pixels of fall per update
constexpr int32_t AnimationPeriod = 3;  // ticks per pattern

constexpr int32_t Negate(int32_t v) { return int32_t(0u - uint32_t(v)); }
constexpr uint32_t Magnitude(int32_t v) { return v < 0 ? 0u - uint32_t(v) : uint32_t(v); }

}  // namespace

void TForm1::UpdateActor(int32_t Index) {
    // The slot is not tested again: a rule that removes its actor, or ends
    // the level, leaves the rest of the update to run on the emptied slot.
    TActor& a = Actors[size_t(Index)];
    a.Age = WrapAdd(a.Age, 1);

    KindRules(Index);

    // Requests into velocity, facing and animation. Left wins over
    // right, and down over up, by coming later.
    if (a.GoRight == 1) {
        Animate(Index, MoveFirstFrame, MoveLastFrame);
        a.VelX = a.Speed;
        a.Facing = 0;
    }
    if (a.GoLeft == 1) {
        Animate(Index, MoveFirstFrame, MoveLastFrame);
        a.VelX = Negate(a.Speed);
        a.Facing = 1;
    }
    if (a.GoUp == 1) {
        if (a.Gravity == 1) {
            // A jump only sets its pattern and timer; the pull below moves it.
            a.FirstFrame = JumpFrame;
            a.LastFrame = JumpFrame;
            if (a.Frame > a.LastFrame) a.Frame = a.FirstFrame;
            a.JumpTimer = JumpLength;
        } else if (a.Gravity == 0) {
            Animate(Index, MoveFirstFrame, MoveLastFrame);
            a.VelY = Negate(a.Speed);
        }
    }
    if (a.GoDown == 1 && a.Gravity == 0) {
        Animate(Index, MoveFirstFrame, MoveLastFrame);
        a.VelY = a.Speed;
    }

    // The jump pulls by half of what is left of it.
    if (a.JumpTimer > 0) {
        a.JumpTimer -= 1;
        a.VelY = -(a.JumpTimer / 2);
    }

    // Gravity comes before both moves.
    for (int step = 0; step < GravitySteps; ++step) {
        if (a.Gravity == 1 && !TileBlocked(a.X, WrapAdd(a.Y, 1))) a.Y = WrapAdd(a.Y, 1);
    }

    // One-pixel steps, horizontal first, so a diagonal mover slides
    // along whatever blocks only one axis. A refused step would be refused
    // again at the same place, so the move ends there.
    const int32_t dx = a.VelX < 0 ? -1 : 1;
    for (uint32_t n = Magnitude(a.VelX); n > 0; --n) {
        if (TileBlocked(WrapAdd(a.X, dx), a.Y)) break;
        a.X = WrapAdd(a.X, dx);
    }
    const int32_t dy = a.VelY < 0 ? -1 : 1;
    for (uint32_t n = Magnitude(a.VelY); n > 0; --n) {
        if (TileBlocked(a.X, WrapAdd(a.Y, dy))) break;
        a.Y = WrapAdd(a.Y, dy);
    }

    // Nothing carries over, except the aim of a sentry's shot.
    a.VelX = 0;
    a.VelY = 0;
    if (!rtl::SameShortText(a.Kind, "SentryShot")) {
        a.GoRight = 0;
        a.GoLeft = 0;
        a.GoUp = 0;
        a.GoDown = 0;
    }
}

void TForm1::Animate(int32_t Index, int32_t First, int32_t Last) {
    TActor& a = Actors[size_t(Index)];
    a.FirstFrame = First;
    a.LastFrame = Last;
    // Every actor counts on the one Tick, so all advance together.
    if (Tick % AnimationPeriod == 0) a.Frame = WrapAdd(a.Frame, 1);
    // Also on the other ticks: a frame above the range falls back at once.
    if (a.Frame > a.LastFrame) a.Frame = a.FirstFrame;
}
