// The chooser screen: its layout, the selection, the worlds and the starts.
#include <gtest/gtest.h>

#include "GameFixture.h"

using testing_support::GameFixture;
using testing_support::MapBytes;
using testing_support::ScratchDir;
using testing_support::WriteStartFiles;

namespace {

std::string SmallLevel() {
    return MapBytes(
        {"......", "......", "......", "......", "......", "......", "......", "......", "======"});
}

struct Chooser : ::testing::Test {
    ScratchDir dir;
    GameFixture g;
    void SetUp() override {
        WriteStartFiles(dir);
        g.Start();
    }
    void SetMarks(int world, std::array<int32_t, 9> marks) {
        for (int l = 1; l <= 9; ++l) g.F().LevelLog[world][l] = marks[size_t(l - 1)];
    }
    // One tick with these states pressed anew, then all released.
    void Press(std::initializer_list<dx::TInputState> states) {
        for (auto s : states) g.Hold(s);
        g.RunTicks(1);
        for (auto s : states) g.Release(s);
        g.RunTicks(1);
    }
    uint32_t FramePixel(int x, int y) const {
        return g.Backend.LastFrame[size_t(y) * size_t(g.Backend.LastFrameWidth) + size_t(x)];
    }
    // True when the frame shows this pattern's drawn pixels at (x, y): the
    // pixels that come out the same drawn over black and over white.
    bool Shows(const char* picture, int pattern, int x, int y, bool mirrored = false) {
        auto& item = g.F().SD.Items.FindImage(picture);
        dx::TDirectDrawSurface onBlack, onWhite;
        onBlack.SetSize(320, 240);
        onWhite.SetSize(320, 240);
        onWhite.FillSurface(0xFFFFFF);
        for (auto* s : {&onBlack, &onWhite}) {
            if (mirrored)
                item.DrawPatternMirrored(*s, x, y, pattern);
            else
                item.DrawPattern(*s, x, y, pattern);
        }
        int compared = 0;
        for (int py = 0; py < 240; ++py)
            for (int px = 0; px < 320; ++px) {
                if (onBlack.Pixel(px, py) != onWhite.Pixel(px, py)) continue;
                ++compared;
                if (FramePixel(px, py) != onBlack.Pixel(px, py)) return false;
            }
        return compared > 0;
    }
    int CountColour(uint32_t pixel, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += FramePixel(x, y) == pixel;
        return n;
    }
};

}  // namespace

TEST_F(Chooser, RowsBarsMarksAndNamesFollowTheProgressTable) {
    SetMarks(1, {1, 2, 3, 0, -1, 0, 0, 0, 0});
    g.F().LevelNames[1][1] = "";  // so the whole bar of row 1 shows
    g.RunTicks(1);
    EXPECT_TRUE(Shows("Chooser", 1, 3, 20));  // row 1 open and selected
    EXPECT_TRUE(Shows("Chooser", 2, 3, 86));  // row 4 closed
    EXPECT_TRUE(Shows("Icons", 1, 279, 43));  // row 2: one mark
    EXPECT_TRUE(Shows("Icons", 1, 279, 65));  // row 3: two marks
    EXPECT_TRUE(Shows("Icons", 1, 298, 65));
    EXPECT_TRUE(Shows("Logo", 0, 230, 218));
    EXPECT_FALSE(Shows("Arrow", 0, 260, 3));  // level 9 closed: no next world
    // Row 5 (a mark below 0) shows nothing at all.
    EXPECT_EQ(CountColour(0, 3, 108, 317, 127), 314 * 19);
    // Names in white on open rows only.
    EXPECT_GT(CountColour(0xFFFFFF, 15, 46, 200, 58), 0);
    EXPECT_EQ(CountColour(0xFFFFFF, 15, 90, 200, 102), 0);
    // Selecting the closed row 4 shows its selected bar from the next frame.
    Press({dx::isDown});
    Press({dx::isDown});
    Press({dx::isDown});
    g.RunTicks(1);
    EXPECT_EQ(g.F().ChooserRow, 4);
    EXPECT_TRUE(Shows("Chooser", 3, 3, 86));
    EXPECT_TRUE(Shows("Chooser", 0, 3, 20));
}

TEST_F(Chooser, SelectionWrapsAndOppositePressesCancel) {
    Press({dx::isUp});
    EXPECT_EQ(g.F().ChooserRow, 9);
    Press({dx::isDown});
    EXPECT_EQ(g.F().ChooserRow, 1);
    Press({dx::isDown, dx::isUp});
    EXPECT_EQ(g.F().ChooserRow, 1);
    // A held direction acts once per press.
    g.Hold(dx::isDown);
    g.RunTicks(20);
    EXPECT_EQ(g.F().ChooserRow, 2);
}

TEST_F(Chooser, WorldsChangeOnlyThroughTheirArrows) {
    SetMarks(1, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    SetMarks(2, {1, 0, 0, 0, 0, 0, 0, 0, 1});
    Press({dx::isDown});
    // Right and Left together: to world 2 and back, row 1, both arrows drawn.
    g.Hold(dx::isRight);
    g.Hold(dx::isLeft);
    g.RunTicks(1);
    EXPECT_EQ(g.F().World, 1);
    EXPECT_EQ(g.F().ChooserRow, 1);
    EXPECT_TRUE(Shows("Arrow", g.F().ArrowFrame, 260, 3));
    EXPECT_TRUE(Shows("Arrow", g.F().ArrowFrame, 50, 3, true));
    g.Release(dx::isRight);
    g.Release(dx::isLeft);
    g.RunTicks(1);
    EXPECT_FALSE(Shows("Arrow", g.F().ArrowFrame, 50, 3, true));
    // Down with Right: the world change sets the row after the move.
    Press({dx::isDown, dx::isRight});
    EXPECT_EQ(g.F().World, 2);
    EXPECT_EQ(g.F().ChooserRow, 1);
    EXPECT_EQ(g.F().WorldNames[g.F().World], "Dark New Year World");
    // No world after 2, even with its level 9 open.
    Press({dx::isRight});
    EXPECT_EQ(g.F().World, 2);
    Press({dx::isLeft});
    EXPECT_EQ(g.F().World, 1);
    Press({dx::isLeft});
    EXPECT_EQ(g.F().World, 1);
}

TEST_F(Chooser, SecretHintOnlyWithEveryMarkAtThree) {
    const uint32_t yellow = 0xFFFF00;
    SetMarks(1, {3, 3, 3, 3, 3, 3, 3, 3, 2});
    g.RunTicks(1);
    EXPECT_EQ(CountColour(yellow, 10, 221, 200, 235), 0);
    SetMarks(1, {3, 3, 3, 3, 3, 3, 3, 3, 3});
    g.RunTicks(1);
    EXPECT_GT(CountColour(yellow, 10, 221, 200, 235), 0);
    // The header in silver.
    EXPECT_GT(CountColour(0xC0C0C0, 80, 3, 250, 16), 0);
}

TEST_F(Chooser, ArrowBandsAdvanceEveryFifthTick) {
    g.F().Tick = 0;
    g.F().ArrowFrame = 3;
    g.RunTicks(4);
    EXPECT_EQ(g.F().ArrowFrame, 3);
    g.RunTicks(1);
    EXPECT_EQ(g.F().ArrowFrame, 0);
    g.RunTicks(5);
    EXPECT_EQ(g.F().ArrowFrame, 1);
}

TEST_F(Chooser, StartsAndTheirCaptions) {
    dir.Write("maps/1_1.map", SmallLevel());
    dir.Write("maps/1_X.map", MapBytes({"......", "...o..", "......", "......", "......", "......",
                                        "......", "......", "======"}));
    dir.Write("maps/2_9.map", SmallLevel());

    // Enter on a closed row starts nothing and the press is used up.
    Press({dx::isDown});
    Press({dx::isButton1});
    EXPECT_EQ(g.F().GameMode, 0);
    EXPECT_FALSE(g.F().Player1.PressedStates.Contains(dx::isButton1));

    // X and Enter together on an open row play the selected level.
    Press({dx::isUp});
    g.F().SpecialCount = 4;
    Press({dx::isButton3, dx::isButton1});
    EXPECT_EQ(g.F().GameMode, 1);
    EXPECT_EQ(g.Backend.Caption, "Virnalo 1-1");
    EXPECT_EQ(g.F().SpecialCount, 0);
    EXPECT_EQ(g.F().Actors[1].Kind, "Skarvo");
    EXPECT_EQ(g.F().Actors[2].Alive, 0);  // the secret level's table was emptied again
    g.F().EndLevel();
    g.RunTicks(1);
    EXPECT_EQ(g.Backend.Caption, "Virnalo");

    // Enter on the open row 9 of world 2.
    g.F().LevelLog[1][9] = 1;
    g.F().LevelLog[2][9] = 1;
    Press({dx::isRight});
    Press({dx::isUp});
    Press({dx::isButton1});
    EXPECT_EQ(g.F().GameMode, 1);
    EXPECT_EQ(g.F().World, 2);
    EXPECT_EQ(g.F().Level, 9);
    EXPECT_EQ(g.Backend.Caption, "Virnalo 2-9");
}

TEST_F(Chooser, SecretStartPlaysAsLevelOne) {
    dir.Write("maps/1_X.map", SmallLevel());
    Press({dx::isDown});
    Press({dx::isDown});
    g.F().Level = 5;
    Press({dx::isButton3});
    EXPECT_EQ(g.F().GameMode, 1);
    EXPECT_EQ(g.F().Level, 1);
    EXPECT_EQ(g.Backend.Caption, "Virnalo 1-X");
    EXPECT_EQ(g.F().ChooserRow, 3);
}

TEST_F(Chooser, FailedStartsLeaveTheChooserShowing) {
    // No secret map in this world: "File not found" at every press of X.
    g.F().Level = 4;
    Press({dx::isButton3});
    ASSERT_EQ(g.Backend.Messages.size(), 1u);
    EXPECT_EQ(g.Backend.Messages[0], "File not found.");
    EXPECT_EQ(g.F().GameMode, 0);
    EXPECT_EQ(g.F().Level, 4);  // a failed secret start leaves Level alone
    EXPECT_EQ(g.Backend.Caption, "Virnalo");

    // The secret level loads, then the selected level's file is missing:
    // play does not run on the emptied table.
    dir.Write("maps/1_X.map", SmallLevel());
    g.RunTicks(1);  // X was released: nothing starts
    Press({dx::isButton3, dx::isButton1});
    ASSERT_EQ(g.Backend.Messages.size(), 2u);
    EXPECT_EQ(g.Backend.Messages[1], "File not found.");
    EXPECT_EQ(g.F().GameMode, 0);
    EXPECT_EQ(g.F().Level, 1);
    g.RunTicks(3);
    EXPECT_EQ(g.F().GameMode, 0);
}
