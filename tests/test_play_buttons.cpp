// Buttons held during play: every tick removes buttons 1 and 2, so a held
// Space toggles the view once and a held Shift starts nothing when the
// chooser comes back; the play step toggles the view like the chooser.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

struct PlayButtons : ::testing::Test, testing_support::StartedGame {
    // Play on a floor with the water line just below the character.
    void SetUp() override {
        testing_support::StartPlayOnGround(f, 20, 12, 9, 12, 11);
        f.CameraTarget = 1;
        EXPECT_TRUE(f.SpawnActor("Skarvo", 100, 32 * 9 - 39, 1));
    }
};

}  // namespace

TEST_F(PlayButtons, HeldSpaceTogglesTheViewOnceInPlay) {
    g.Hold(dx::isButton2);
    g.RunTicks(1);
    EXPECT_EQ(f.BigView, 1);
    EXPECT_EQ(g.Backend.ClientWidth, 640);
    EXPECT_FALSE(f.Player1.PressedStates.Contains(dx::isButton2));
    g.RunTicks(3);
    EXPECT_EQ(f.BigView, 1);
    EXPECT_EQ(f.GameMode, 1);
}

TEST_F(PlayButtons, ShiftHeldThroughTheEndOfALevelStartsNothing) {
    f.LevelLog[1][1] = 1;
    f.ChooserRow = 1;
    dir.Write("maps/1_1.map", testing_support::MapBytes({"....", "....", "####"}));
    g.Hold(dx::isButton1);
    g.RunTicks(1);
    EXPECT_FALSE(f.Player1.PressedStates.Contains(dx::isButton1));
    f.Actors[1].Y = 400;  // below the water line: the level is lost
    g.RunTicks(1);
    ASSERT_EQ(f.GameMode, 0);
    g.RunTicks(2);  // the chooser, with Shift still held
    EXPECT_EQ(f.GameMode, 0);
}
