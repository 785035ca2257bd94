// The tick as a whole: the two steps, the doubled view, the one-shot
// buttons, and what a failing tick leaves behind.
#include <gtest/gtest.h>

#include "GameFixture.h"

using testing_support::GameFixture;
using testing_support::MapBytes;
using testing_support::ScratchDir;
using testing_support::WriteStartFiles;

namespace {

// A flat strip of ground the character lands on.
std::string FlatLevel() {
    return MapBytes({"..........", "..........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........",
                     "==========", "##########", "##########", "##########"});
}

}  // namespace

TEST(GameTick, FirstTicksShowTheChooserAndCountSteps) {
    ScratchDir dir;
    WriteStartFiles(dir);
    GameFixture g;
    g.Start();
    EXPECT_TRUE(g.F().Game.Enabled());
    EXPECT_EQ(g.F().ChooserRow, 1);
    g.RunTicks(3);
    EXPECT_EQ(g.F().Tick, 3);
    EXPECT_EQ(g.F().GameMode, 0);
    EXPECT_EQ(g.Backend.FramesPresented, 3);
    EXPECT_EQ(g.Backend.Caption, "Virnalo");
    EXPECT_EQ(g.Backend.LastFrameWidth, 320);
}

TEST(GameTick, HeldSpaceTogglesTheViewOnceAndTheWindowFollows) {
    ScratchDir dir;
    WriteStartFiles(dir);
    GameFixture g;
    g.Start();
    g.Hold(dx::isButton2);
    g.RunTicks(10);
    EXPECT_EQ(g.F().BigView, 1);
    EXPECT_EQ(g.Backend.ClientWidth, 640);
    EXPECT_EQ(g.Backend.ClientHeight, 480);
    EXPECT_EQ(g.Backend.LastFrameWidth, 640);
    // The composed area is enlarged: the logo's top-left pixel at (230, 218)
    // covers the 2 x 2 block at (460, 436).
    const auto& f = g.Backend.LastFrame;
    EXPECT_EQ(f[436 * 640 + 460], f[437 * 640 + 461]);
    g.Release(dx::isButton2);
    g.RunTicks(1);
    g.Hold(dx::isButton2);
    g.RunTicks(5);
    EXPECT_EQ(g.F().BigView, 0);
    EXPECT_EQ(g.Backend.ClientWidth, 320);
    EXPECT_EQ(g.Backend.LastFrameHeight, 240);
}

TEST(GameTick, OneShotButtonsAndHeldStates) {
    ScratchDir dir;
    WriteStartFiles(dir);
    dir.Write("maps/1_1.map", FlatLevel());
    GameFixture g;
    g.Start();
    g.RunTicks(1);
    // Enter held: the level starts once and the press is used up.
    g.Hold(dx::isButton1);
    g.Hold(dx::isRight);
    g.RunTicks(1);
    EXPECT_EQ(g.F().GameMode, 1);
    EXPECT_EQ(g.F().Tick, 1);  // the first play step runs in the starting tick
    EXPECT_FALSE(g.F().Player1.PressedStates.Contains(dx::isButton1));
    // Right was taken by the chooser in that tick: no request reached slot 1.
    EXPECT_EQ(g.F().Actors[1].X, 5);
    g.RunTicks(1);
    EXPECT_FALSE(g.F().Player1.PressedStates.Contains(dx::isRight));
    // Released and pressed again, a direction held in play acts every tick.
    g.Release(dx::isRight);
    g.RunTicks(1);
    g.Hold(dx::isRight);
    g.RunTicks(10);
    EXPECT_TRUE(g.F().Player1.PressedStates.Contains(dx::isRight));
    EXPECT_EQ(g.F().Actors[1].X, 5 + 2 * 10);
    EXPECT_FALSE(g.F().Player1.PressedStates.Contains(dx::isButton1));
}

TEST(GameTick, ButtonThreeIsNeverRemoved) {
    ScratchDir dir;
    WriteStartFiles(dir);
    dir.Write("maps/1_X.map", FlatLevel());
    GameFixture g;
    g.Start();
    g.Hold(dx::isButton3);
    g.RunTicks(1);
    EXPECT_EQ(g.F().GameMode, 1);
    EXPECT_EQ(g.Backend.Caption, "Virnalo 1-X");
    EXPECT_TRUE(g.F().Player1.PressedStates.Contains(dx::isButton3));
    // Ending the level with X still held starts the secret level again at
    // the first chooser step.
    g.F().EndLevel();
    g.RunTicks(1);
    EXPECT_EQ(g.F().GameMode, 1);
    EXPECT_EQ(g.F().Level, 1);
}

TEST(GameTick, AFailingTickPresentsNothingAndRemovesNoState) {
    ScratchDir dir;
    WriteStartFiles(dir);  // no map files at all
    GameFixture g;
    g.Start();
    g.F().LevelLog[1][2] = 1;
    g.RunTicks(1);
    const int presented = g.Backend.FramesPresented;
    g.Hold(dx::isButton1);
    g.Hold(dx::isDown);
    g.RunTicks(1);
    ASSERT_EQ(g.Backend.Messages.size(), 1u);
    EXPECT_EQ(g.Backend.Messages[0], "File not found.");
    EXPECT_EQ(g.Backend.FramesPresented, presented);
    EXPECT_TRUE(g.F().Player1.PressedStates.Contains(dx::isButton1));
    EXPECT_TRUE(g.F().Player1.PressedStates.Contains(dx::isDown));
    EXPECT_EQ(g.F().GameMode, 0);
    EXPECT_EQ(g.F().Tick, 0);  // the load had set it back
    EXPECT_EQ(g.F().ChooserRow, 2);
    // The timer stays on; the still-held Down acts once more.
    EXPECT_TRUE(g.F().Game.Enabled());
    g.Release(dx::isButton1);
    g.RunTicks(1);
    EXPECT_EQ(g.F().ChooserRow, 3);
    EXPECT_EQ(g.Backend.FramesPresented, presented + 1);
}

TEST(GameTick, TickWrapsAtTheTopOfItsRange) {
    ScratchDir dir;
    WriteStartFiles(dir);
    GameFixture g;
    g.Start();
    g.F().Tick = 2147483647;
    g.RunTicks(1);
    EXPECT_EQ(g.F().Tick, -2147483647 - 1);
    g.RunTicks(1);
    EXPECT_EQ(g.F().Tick, -2147483647);
}
