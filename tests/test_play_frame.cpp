// The frame that a play step presents, pixel for pixel, against one put
// together here from what the step must show: the background unscrolled,
// every cell of the level at its place less the camera, each actor that is
// not hidden in slot order (mirrored unless it faces left), the counters
// while they show, and all of it doubled in the big view.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

struct PlayFrame : ::testing::Test, testing_support::StartedGame {
    // A level of 120 x 120 cells in a pattern of ground, decoration and
    // empty cells, deep water, and the character held still at (x, y).
    void Level(int32_t x, int32_t y) {
        testing_support::StartPlayOnGround(f, 120, 120, 0, 0, 150);
        const uint8_t codes[] = {255, 0, 1, 2, 3, 255, 8, 13, 255, 15, 9};
        for (int c = 0; c < 120; ++c)
            for (int r = 0; r < 120; ++r) f.Cell(c, r) = codes[size_t(c * 7 + r * 3) % 11];
        f.CameraTarget = 1;
        Put("Skarvo", x, y, 1, 0);
    }
    // An actor that stays where it is put: no gravity, no requests.
    int Put(const char* kind, int32_t x, int32_t y, uint8_t facing, int32_t frame,
            int32_t hide = 0) {
        EXPECT_TRUE(f.SpawnActor(kind, x, y, 0));
        TActor& a = f.Actors[f.LastSpawned];
        a.Facing = facing;
        a.Frame = frame;
        a.HideTicks = hide;
        a.SmallBox = 1;
        a.GoRight = a.GoLeft = a.GoUp = a.GoDown = 0;
        return f.LastSpawned;
    }

    // The frame the step must present, from the state before it (`hidden`:
    // the slots whose HideTicks held them back) and after it.
    void Expect(const std::vector<bool>& hidden, bool counters) {
        dx::TDirectDrawSurface want;
        want.SetSize(f.BigView ? 640 : 320, f.BigView ? 480 : 240);
        const std::string world = std::to_string(f.World);
        f.SD.Items.FindImage("Bkg" + world).DrawPattern(want, 0, 0, 0);
        auto& tiles = f.SD.Items.FindImage("World" + world);
        for (int c = 0; c < f.MapWidth; ++c)
            for (int r = 0; r < f.MapHeight; ++r)
                tiles.DrawPattern(want, c * 32 - f.CameraX, r * 32 - f.CameraY, f.Cell(c, r));
        for (int i = 1; i <= MaxActors; ++i) {
            const TActor& a = f.Actors[i];
            if (a.Alive <= 0 || hidden[size_t(i)]) continue;
            auto& picture = f.SD.Items.FindImage(a.Kind);
            if (a.Facing == 1)
                picture.DrawPattern(want, a.X - f.CameraX, a.Y - f.CameraY, a.Frame);
            else
                picture.DrawPatternMirrored(want, a.X - f.CameraX, a.Y - f.CameraY, a.Frame);
        }
        if (counters) {
            f.SD.Items.FindImage("Icons").DrawPattern(want, 1, 1, 0);
            f.SD.Items.FindImage("Icons").DrawPattern(want, 1, 20, 1);
            dx::TCanvas& canvas = want.SurfaceCanvas();
            canvas.Brush.Style = dx::bsClear;
            canvas.Font.Color = dx::clWhite;
            canvas.DrawCanvasText(20, 4, std::to_string(f.TotalTreasure + f.LevelTreasure));
            canvas.DrawCanvasText(20, 23, std::to_string(f.SpecialCount));
            want.ReleaseCanvas();
        }
        if (f.BigView) testing_support::Doubled(want);
        EXPECT_EQ(testing_support::FrameMismatch(g.Backend, want), "");
    }
    // One step through the real tick, checked against the frame it shows.
    void StepAndExpect() {
        std::vector<bool> hidden(MaxActors + 1);
        for (int i = 1; i <= MaxActors; ++i) hidden[size_t(i)] = f.Actors[i].HideTicks > 0;
        const bool counters = f.HudTimer > 0;
        g.RunTicks(1);
        Expect(hidden, counters);
    }
};

}  // namespace

TEST_F(PlayFrame, ShowsTheSceneryTheActorsAndTheCountersWhereverTheCameraIs) {
    // Cameras that put a tile's left or top edge in the last pixels of the
    // view, one clamped at the map's corner, and one far into the map.
    struct Camera {
        int32_t x, y;
    };
    const Camera cameras[] = {{124, 140}, {100, 100}, {3120, 3110}, {141, 133}};
    for (const Camera& cam : cameras) {
        for (uint8_t big : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE("character at " + std::to_string(cam.x) + ", " + std::to_string(cam.y) +
                         (big ? ", big view" : ""));
            Level(cam.x, cam.y);
            if (big != f.BigView) {
                f.BigView = big;
                f.DX.SetWidth(big ? 640 : 320);
                f.DX.SetHeight(big ? 480 : 240);
            }
            // Overlapping actors (the later one on top), both facings, a
            // hidden one, and one in the last slot.
            Put("Treasure", cam.x - 100, cam.y - 60, 0, 1);
            Put("Sentry", cam.x - 90, cam.y - 50, 1, 2);
            Put("Goal", cam.x + 60, cam.y + 40, 0, 1);
            Put("Fall", cam.x + 120, cam.y - 100, 1, 3);
            const int hidden = Put("Empty", cam.x + 150, cam.y + 80, 0, 0, 2);
            TActor& last = f.Actors[MaxActors];
            last = f.Actors[f.LastSpawned];
            last.Kind = "Treasure";
            last.X = cam.x - 40;
            last.Y = cam.y + 70;
            last.HideTicks = 0;
            f.TotalTreasure = 120;
            f.LevelTreasure = 3;
            f.SpecialCount = 2;
            f.HudTimer = 2;
            for (int32_t hideAfter : {1, 0, 0}) {  // hidden for two steps, then drawn
                SCOPED_TRACE("hidden for " + std::to_string(hideAfter) + " more");
                StepAndExpect();
                EXPECT_EQ(f.Actors[hidden].HideTicks, hideAfter);
            }
            EXPECT_EQ(f.HudTimer, 0);
        }
    }
}

TEST_F(PlayFrame, NothingBeyondTheLevelsRightAndBottomEdgesIsDrawn) {
    // The camera shows past the level's last column and row, where the map
    // holds cells that the level does not use.
    Level(3700, 3740);
    for (int c = 0; c < MapSize; ++c)
        for (int r = 0; r < MapSize; ++r)
            if (c >= 120 || r >= 120) f.Cell(c, r) = 1;
    StepAndExpect();
    EXPECT_GT(f.CameraX + 320, 120 * 32);
    EXPECT_GT(f.CameraY + 240, 120 * 32);
}
