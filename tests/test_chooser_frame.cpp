// The chooser's frame pixel for pixel, against one put together here from
// what it must show (the logo, the world's header and hint, the nine rows
// with their bars, marks and names, the world arrows, all doubled in the big
// view), and the presses that reset or refuse the selection.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

constexpr dx::TColor Silver = dx::RGBColor(192, 192, 192);
constexpr dx::TColor Yellow = dx::RGBColor(255, 255, 0);

struct ChooserFrame : ::testing::Test, testing_support::StartedGame {
    void Marks(int world, std::array<int32_t, 9> marks) {
        for (int l = 1; l <= 9; ++l) f.LevelLog[world][l] = marks[size_t(l - 1)];
    }
    void Text(dx::TDirectDrawSurface& s, dx::TColor colour, int x, int y, const std::string& t) {
        dx::TCanvas& canvas = s.SurfaceCanvas();
        canvas.Brush.Style = dx::bsClear;
        canvas.Font.Color = colour;
        canvas.DrawCanvasText(x, y, t);
        s.ReleaseCanvas();
    }
    // The frame the chooser must show for the state after its step.
    void Expect(const std::string& worldName) {
        dx::TDirectDrawSurface want;
        want.SetSize(f.BigView ? 640 : 320, f.BigView ? 480 : 240);
        auto& icons = f.SD.Items.FindImage("Icons");
        auto& bars = f.SD.Items.FindImage("Chooser");
        auto& arrow = f.SD.Items.FindImage("Arrow");
        f.SD.Items.FindImage("Logo").DrawPattern(want, 230, 218, 0);
        Text(want, Silver, 80, 3, "World " + std::to_string(f.World) + ": " + worldName);
        int32_t sum = 0;
        for (int l = 1; l <= 9; ++l) sum += f.LevelLog[f.World][l];
        if (sum == 27) Text(want, Yellow, 10, 221, "Press X to play secret level!");
        for (int r = 1; r <= 9; ++r) {
            const int top = 20 + 22 * (r - 1);
            const int32_t mark = f.LevelLog[f.World][r];
            const bool selected = f.ChooserRow == r;
            if (mark > 0) bars.DrawPattern(want, 3, top, selected ? 1 : 0);
            if (mark == 0) bars.DrawPattern(want, 3, top, selected ? 3 : 2);
            if (mark >= 2) icons.DrawPattern(want, 279, top + 1, 1);
            if (mark >= 3) icons.DrawPattern(want, 298, top + 1, 1);
            if (mark >= 1) Text(want, dx::clWhite, 15, top + 3, f.LevelNames[f.World][r]);
        }
        if (f.World != 2 && f.LevelLog[f.World][9] > 0)
            arrow.DrawPattern(want, 260, 3, f.ArrowFrame);
        if (f.World > 1) arrow.DrawPatternMirrored(want, 50, 3, f.ArrowFrame);
        if (f.BigView) testing_support::Doubled(want);
        EXPECT_EQ(testing_support::FrameMismatch(g.Backend, want), "");
    }
};

}  // namespace

TEST_F(ChooserFrame, TheFirstFrameShowsEveryKindOfRow) {
    // Open, marked once and twice, closed and hidden rows; row 9 open, so
    // the arrow to the next world shows. Names wide enough to show.
    Marks(1, {1, 2, 3, 0, -1, 3, 1, 2, 1});
    for (int l = 1; l <= 9; ++l) f.LevelNames[1][l] = "Level name " + std::to_string(l);
    f.ChooserRow = 2;
    g.RunTicks(1);  // the very first frame: a canvas nothing has used before
    Expect("Crazy Christmas World");
    g.RunTicks(4);  // the arrows' fifth tick
    Expect("Crazy Christmas World");
}

TEST_F(ChooserFrame, TheSecondWorldWithEveryMarkAtThreeShowsTheHint) {
    Marks(2, {3, 3, 3, 3, 3, 3, 3, 3, 3});
    for (int l = 1; l <= 9; ++l) f.LevelNames[2][l] = "Dark " + std::to_string(l);
    f.World = 2;
    f.ChooserRow = 9;
    g.RunTicks(1);
    Expect("Dark New Year World");
}

TEST_F(ChooserFrame, AWorldWithEveryLevelClosedAndTheBigView) {
    Marks(1, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    g.RunTicks(1);
    Expect("Crazy Christmas World");
    g.Hold(dx::isButton2);
    g.RunTicks(1);
    g.Release(dx::isButton2);
    ASSERT_EQ(f.BigView, 1);
    Expect("Crazy Christmas World");
    g.RunTicks(1);
    Expect("Crazy Christmas World");
}

TEST_F(ChooserFrame, ThePreviousWorldStartsAtItsFirstRow) {
    Marks(1, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    Marks(2, {1, 1, 1, 1, 1, 0, 0, 0, 0});
    f.World = 2;
    f.ChooserRow = 5;
    g.Hold(dx::isLeft);
    g.RunTicks(1);
    EXPECT_EQ(f.World, 1);
    EXPECT_EQ(f.ChooserRow, 1);
}

TEST_F(ChooserFrame, AClosedRowDoesNotStart) {
    Marks(1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    dir.Write("maps/1_2.map", testing_support::MapBytes({"....", "####"}));
    f.ChooserRow = 2;
    g.Hold(dx::isButton1);
    g.RunTicks(1);
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.Caption(), "Virnalo");
}
