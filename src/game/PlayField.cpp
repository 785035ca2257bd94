// One play step: the character's requests from the keys, the camera, and
// the play field with every rule of play that is not an actor's own.
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using rtl::FormatDecimal;
using rtl::SameShortText;

namespace {

// The camera sits this far left of and above the followed actor.
constexpr int32_t CameraLead = 120;
// Tiles whose right or bottom edge lies less than this outside the view
// are drawn.
constexpr int32_t TileMargin = 60;

}  // namespace

void TForm1::PlayStep(bool Drawing) {
    // The keys set slot 1's requests whatever it holds; its own update
    // consumes them.
    TActor& first = Actors[1];
    if (Player1.PressedStates.Contains(dx::isRight)) first.GoRight = 1;
    if (Player1.PressedStates.Contains(dx::isLeft)) first.GoLeft = 1;
    if (Player1.PressedStates.Contains(dx::isUp) && TileBlocked(first.X, WrapAdd(first.Y, 1))) {
        first.GoUp = 1;
    }

    // The camera follows its actor; the water line wins over the top edge.
    const int32_t depth = WaterDepth();
    const TActor& followed =
        Actors[CameraTarget >= 1 && CameraTarget <= MaxActors ? CameraTarget : 1];
    CameraX = WrapAdd(followed.X, -CameraLead);
    CameraY = WrapAdd(followed.Y, -CameraLead);
    if (CameraX < 0) CameraX = 0;
    if (CameraY < 0) CameraY = 0;
    if (WrapAdd(depth, -ViewHeight) < CameraY) CameraY = WrapAdd(depth, -ViewHeight);

    PlayFrame(Drawing);
}

void TForm1::PlayFrame(bool Drawing) {
    // The scenery shows the map as it stands before this step's rules.
    if (Drawing) DrawScenery();
    const bool countersShow = PlayRules();
    if (Drawing) {
        DrawSprites();
        if (countersShow) DrawCounters();
    }
}

void TForm1::DrawScenery() {
    dx::TDirectDrawSurface& surface = DX.BackSurface;
    const std::string world = FormatDecimal(World);
    const std::string tileSet = "World" + world;

    // The background never scrolls.
    SD.Items.FindImage("Bkg" + world).DrawPattern(surface, 0, 0, 0);

    // Only the tiles near the view are drawn.
    const int64_t camX = CameraX;
    const int64_t camY = CameraY;
    for (int c = 0; c < MapWidth; ++c) {
        const int64_t right = int64_t(c + 1) * TileSize;
        if (!(right > camX - TileMargin && right < camX + ViewWidth + TileMargin)) continue;
        for (int r = 0; r < MapHeight; ++r) {
            const int64_t bottom = int64_t(r + 1) * TileSize;
            if (!(bottom > camY - TileMargin && bottom < camY + ViewHeight + TileMargin)) continue;
            SD.Items.FindImage(tileSet).DrawPattern(surface, int(c * TileSize - camX),
                                                    int(r * TileSize - camY), Cell(c, r));
        }
    }
}

bool TForm1::PlayRules() {
    Sprites.clear();

    // Each live actor is updated, then recorded for drawing as its update
    // left it. The picture is looked up now, so that a missing one stops
    // the step where the draw would.
    for (int32_t i = 1; i <= MaxActors; ++i) {
        if (Actors[i].Alive <= 0) continue;
        UpdateActor(i);
        TActor& a = Actors[i];
        if (a.HideTicks == 0) {
            Sprites.push_back({&SD.Items.FindImage(a.Kind), a.X, a.Y, a.Frame, a.Facing != 1});
        }
        if (a.HideTicks > 0) a.HideTicks -= 1;
    }

    // A crumbling tile under slot 1's feet starts to fall apart. Cells
    // outside the map are skipped.
    {
        const int64_t row = (int64_t(Actors[1].Y) + FeetProbe) / TileSize;
        for (int64_t column : {(int64_t(Actors[1].X) + BoxRight) / TileSize,
                               (int64_t(Actors[1].X) + BoxLeft) / TileSize}) {
            if (column < 0 || column >= MapSize || row < 0 || row >= MapSize) continue;
            uint8_t& cell = Cell(int(column), int(row));
            if (cell == tcCrumbling) cell = tcCrumbleFirst;
        }
    }

    // Contacts count only while slot 1 holds the live character.
    for (int32_t i = 2; i <= MaxActors; ++i) {
        const TActor& a = Actors[i];
        if (!(Actors[1].Alive > 0 && a.Alive > 0 && a.X > 0 && a.Y > 0 &&
              SameShortText(Actors[1].Kind, "Skarvo"))) {
            continue;
        }
        if (a.X > (int32_t(MapWidth) - 3) * TileSize || a.Y > (int32_t(MapHeight) - 3) * TileSize) {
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

    // Below the water line the character is lost.
    if (SameShortText(Actors[1].Kind, "Skarvo") && Actors[1].Y > WaterDepth()) {
        Actors[1].Alive = 0;
        EndLevel();
    }

    // Crumbling stages advance every five ticks, one stage a firing.
    if (Tick % 5 == 0) {
        for (int c = 0; c < MapWidth; ++c) {
            for (int r = 0; r < MapHeight; ++r) {
                uint8_t& cell = Cell(c, r);
                if (cell == tcCrumbleLast) {
                    cell = tcEmpty;
                } else if (cell >= tcCrumbleFirst && cell < tcCrumbleLast) {
                    cell = uint8_t(cell + 1);
                }
            }
        }
    }

    // The treasure counters show for a while after each treasure taken.
    if (HudTimer <= 0) return false;
    HudTimer -= 1;
    return true;
}

void TForm1::DrawSprites() {
    dx::TDirectDrawSurface& surface = DX.BackSurface;
    for (const TSpriteDraw& s : Sprites) {
        const int x = int(int64_t(s.X) - int64_t(CameraX));
        const int y = int(int64_t(s.Y) - int64_t(CameraY));
        if (s.Mirrored) {
            s.Picture->DrawPatternMirrored(surface, x, y, s.Frame);
        } else {
            s.Picture->DrawPattern(surface, x, y, s.Frame);
        }
    }
}

void TForm1::DrawCounters() {
    dx::TDirectDrawSurface& surface = DX.BackSurface;
    SD.Items.FindImage("Icons").DrawPattern(surface, 1, 1, 0);
    SD.Items.FindImage("Icons").DrawPattern(surface, 1, 20, 1);
    dx::TCanvas& canvas = TextCanvas(dx::RGBColor(255, 255, 255));
    canvas.DrawCanvasText(20, 4, FormatDecimal(WrapAdd(TotalTreasure, LevelTreasure)));
    canvas.DrawCanvasText(20, 23, FormatDecimal(SpecialCount));
    surface.ReleaseCanvas();
}
