// One play step: the character's requests from the keys, the camera, and
// the play field with every rule of play that is not an actor's own.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using rtl::FormatDecimal;
using rtl::SameShortText;

namespace {

// The view is 320 x 240; the camera sits this far left of and above the
// followed actor.
constexpr int32_t CameraLead = 120;
constexpr int32_t ViewHeight = 240;
// Tiles whose right or bottom edge lies less than this outside the view
// are drawn.
constexpr int32_t TileMargin = 60;

}  // namespace

void TForm1::PlayStep() {
    // 1. Requests of slot 1, whatever it holds; its own update consumes them.
    TActor& first = Actors[1];
    if (Player1.PressedStates.Contains(dx::isRight)) first.GoRight = 1;
    if (Player1.PressedStates.Contains(dx::isLeft)) first.GoLeft = 1;
    if (Player1.PressedStates.Contains(dx::isUp) && TileBlocked(first.X, WrapAdd(first.Y, 1))) {
        first.GoUp = 1;
    }

    // 2. Camera. The water line wins over the top edge.
    const int32_t depth = WaterDepth();
    const TActor& followed =
        Actors[CameraTarget >= 1 && CameraTarget <= MaxActors ? CameraTarget : 1];
    CameraX = WrapAdd(followed.X, -CameraLead);
    CameraY = WrapAdd(followed.Y, -CameraLead);
    if (CameraX < 0) CameraX = 0;
    if (CameraY < 0) CameraY = 0;
    if (WrapAdd(depth, -ViewHeight) < CameraY) CameraY = WrapAdd(depth, -ViewHeight);

    PlayFrame();
}

void TForm1::PlayFrame() {
    dx::TDirectDrawSurface& surface = DX.BackSurface;
    const std::string world = FormatDecimal(World);
    const std::string tileSet = "World" + world;

    // 3.1 Background, never scrolled.
    SD.Items.FindImage("Bkg" + world).DrawPattern(surface, 0, 0, 0);

    // 3.2 Tiles near the view.
    const int64_t camX = CameraX;
    const int64_t camY = CameraY;
    for (int c = 0; c < MapWidth; ++c) {
        const int64_t right = int64_t(c + 1) * 32;
        if (!(right > camX - TileMargin && right < camX + 320 + TileMargin)) continue;
        for (int r = 0; r < MapHeight; ++r) {
            const int64_t bottom = int64_t(r + 1) * 32;
            if (!(bottom > camY - TileMargin && bottom < camY + ViewHeight + TileMargin)) continue;
            SD.Items.FindImage(tileSet).DrawPattern(surface, int(c * 32 - camX), int(r * 32 - camY),
                                                    Cell(c, r));
        }
    }

    // 3.3 Actor pass: update, then draw from what the update left.
    for (int32_t i = 1; i <= MaxActors; ++i) {
        if (Actors[i].Alive <= 0) continue;
        UpdateActor(i);
        TActor& a = Actors[i];
        if (a.HideTicks == 0) {
            const dx::TPictureCollectionItem& picture = SD.Items.FindImage(a.Kind);
            const int x = int(int64_t(a.X) - camX);
            const int y = int(int64_t(a.Y) - camY);
            if (a.Facing == 1) {
                picture.DrawPattern(surface, x, y, a.Frame);
            } else {
                picture.DrawPatternMirrored(surface, x, y, a.Frame);
            }
        }
        if (a.HideTicks > 0) a.HideTicks -= 1;
    }

    // 3.4 A crumbling tile under slot 1's feet starts to fall apart. Cells
    // outside the map are skipped.
    {
        const int64_t row = (int64_t(Actors[1].Y) + 39) / 32;
        for (int64_t column : {(int64_t(Actors[1].X) + 26) / 32, (int64_t(Actors[1].X) + 5) / 32}) {
            if (column < 0 || column >= MapSize || row < 0 || row >= MapSize) continue;
            uint8_t& cell = Cell(int(column), int(row));
            if (cell == 4) cell = 5;
        }
    }

    // 3.5 Contact pass, while slot 1 holds the live character.
    for (int32_t i = 2; i <= MaxActors; ++i) {
        const TActor& a = Actors[i];
        if (!(Actors[1].Alive > 0 && a.Alive > 0 && a.X > 0 && a.Y > 0 &&
              SameShortText(Actors[1].Kind, "Skarvo"))) {
            continue;
        }
        if (a.X > (int32_t(MapWidth) - 3) * 32 || a.Y > (int32_t(MapHeight) - 3) * 32) {
            KillActor(i);
            continue;
        }
        if (!ActorsTouch(1, i)) continue;
        const std::string& kind = a.Kind;
        if (SameShortText(kind, "Walker")) {
            KillActor(i);
        } else if (SameShortText(kind, "WalkerShot")) {
            KillActor(1);
        } else if (SameShortText(kind, "Goal")) {
            EndLevel();
        } else if (SameShortText(kind, "Treasure")) {
            KillActor(i);
        } else if (SameShortText(kind, "FlyerShot")) {
            KillActor(1);
        } else if (SameShortText(kind, "Flyer")) {
            KillActor(i);
        } else if (SameShortText(kind, "SentryShot")) {
            KillActor(1);
        } else if (SameShortText(kind, "Sentry")) {
            KillActor(i);
        } else if (SameShortText(kind, "FireworkShot")) {
            KillActor(1);
        } else if (SameShortText(kind, "Firework")) {
            KillActor(i);
        } else if (SameShortText(kind, "FireworkShot2")) {
            KillActor(1);
        }
    }

    // 3.6 Below the water line the character is lost.
    if (SameShortText(Actors[1].Kind, "Skarvo") && Actors[1].Y > WaterDepth()) {
        Actors[1].Alive = 0;
        EndLevel();
    }

    // 3.7 Crumbling stages advance every five ticks, one stage a firing.
    if (Tick % 5 == 0) {
        for (int c = 0; c < MapWidth; ++c) {
            for (int r = 0; r < MapHeight; ++r) {
                uint8_t& cell = Cell(c, r);
                if (cell == 7) {
                    cell = 255;
                } else if (cell == 6) {
                    cell = 7;
                } else if (cell == 5) {
                    cell = 6;
                }
            }
        }
    }

    // 3.8 Treasure counters.
    if (HudTimer > 0) {
        HudTimer -= 1;
        SD.Items.FindImage("Icons").DrawPattern(surface, 1, 1, 0);
        SD.Items.FindImage("Icons").DrawPattern(surface, 1, 20, 1);
        dx::TCanvas& canvas = surface.SurfaceCanvas();
        canvas.Brush.Style = dx::bsClear;
        canvas.Font.Color = 0xFFFFFF;
        canvas.Font.Size = 8;
        canvas.DrawCanvasText(20, 4, FormatDecimal(WrapAdd(TotalTreasure, LevelTreasure)));
        canvas.DrawCanvasText(20, 23, FormatDecimal(SpecialCount));
        surface.ReleaseCanvas();
    }
}
