// The game form as it is stored: its caption and place, its components'
// settings, the key table and the worlds' titles, before anything runs.
#include <gtest/gtest.h>

#include "GameFixture.h"

using testing_support::GameFixture;

TEST(StoredForm, CaptionPlaceAndComponents) {
    GameFixture g;
    TForm1& f = g.F();
    EXPECT_EQ(f.Caption(), "Virnalo");
    EXPECT_EQ(f.Left, 192);
    EXPECT_EQ(f.Top, 133);
    EXPECT_FALSE(f.Game.Enabled());
    EXPECT_EQ(f.Game.Interval, 10);
    EXPECT_TRUE(f.Game.ActiveOnly);
    EXPECT_TRUE(f.Player1.ActiveOnly);
    EXPECT_EQ(f.Player1.DeadZone, 50);
    EXPECT_EQ(f.Player1.Range, 1000);
    EXPECT_EQ(f.WorldNames[1], "Crazy Christmas World");
    EXPECT_EQ(f.WorldNames[2], "Dark New Year World");
    for (int w = 3; w <= 5; ++w) EXPECT_EQ(f.WorldNames[size_t(w)], "");
}

TEST(StoredForm, KeyTable) {
    // Windows virtual-key codes; 0 binds nothing.
    struct Binding {
        dx::TInputState state;
        std::array<uint32_t, 3> keys;
    };
    const Binding table[] = {
        {dx::isUp, {'W', 0x26, 0}},          {dx::isDown, {'S', 0x28, 0}},
        {dx::isLeft, {'A', 0x25, 0}},        {dx::isRight, {'D', 0x27, 0}},
        {dx::isButton1, {0x10, 0x61, 0x0D}}, {dx::isButton2, {0x20, 0, 0}},
        {dx::isButton3, {'X', 0, 0}},        {dx::isButton9, {0x71, 0, 0}},
    };
    GameFixture g;
    const auto& keys = g.F().Player1.KeyAssigns;
    for (const Binding& b : table) {
        SCOPED_TRACE("state " + std::to_string(int(b.state)));
        EXPECT_EQ(keys[size_t(b.state)], b.keys);
    }
    // Every other state is bound to nothing.
    int bound = 0;
    for (const auto& k : keys)
        for (uint32_t key : k) bound += key != 0;
    EXPECT_EQ(bound, 14);
}

TEST(StoredForm, TheApplicationsTitleHeadsItsMessageBoxes) {
    testing_support::ScratchDir dir;  // no data files: the start fails
    GameFixture g;
    g.Start();
    ASSERT_EQ(g.Backend.MessageTitles.size(), 1u);
    EXPECT_EQ(g.Backend.MessageTitles[0], "Virnalo");
    EXPECT_EQ(g.Backend.Messages[0], "File not found.");
}
