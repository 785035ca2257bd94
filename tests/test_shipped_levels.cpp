// Every shipped level can be finished, with both of its special treasures:
// each is played through the real game loop on the built maps folder by a
// recorded input script (data/solutions), as a player at the keyboard would,
// starting from the chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LevelReplay.h"

namespace {

namespace fs = std::filesystem;
using support::TLevelId;

class ShippedLevel : public ::testing::TestWithParam<TLevelId> {};

TEST_P(ShippedLevel, ItsSolutionFinishesItWithBothSpecialTreasures) {
    const TLevelId level = GetParam();
    std::vector<plat::TInputRun> script;
    std::string error;
    ASSERT_TRUE(support::ReadScriptFile(
        fs::path(VIRNALO_SOURCE_DIR) / "data" / "solutions" / (level.Name() + ".txt"), script,
        error))
        << error;
    ASSERT_FALSE(script.empty()) << "no solution script for " << level.Name();

    support::TScratchMaps dir{fs::path(VIRNALO_MAPS_DIR)};
    support::TReplayGame game;
    const support::TReplayResult r = support::PlayScript(game, level, script);
    ASSERT_TRUE(r.Started);
    EXPECT_EQ(game.Backend.CaptionHistory.back(),
              "Virnalo " + std::to_string(level.World) + "-" +
                  (level.Secret ? std::string("X") : std::to_string(level.Level)));
    // The last tick of the script touched the goal, not an earlier one: a
    // success, booked with the mark of two special treasures.
    long long total = 0;
    for (const plat::TInputRun& run : script) total += run.Count;
    EXPECT_EQ(r.EndedAt, total) << level.Name() << " ended early or not at all";
    EXPECT_TRUE(r.Won) << "the next level did not open";
    EXPECT_EQ(r.Mark, 3);
    EXPECT_EQ(r.Messages, 0u);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::ValuesIn(support::ShippedLevels()),
                         [](const ::testing::TestParamInfo<TLevelId>& p) {
                             return "Level" + p.param.Name();
                         });

// The shipped data files that go with the levels: a water line for every
// level of the five worlds that the game reads, and a name for every row.
TEST(ShippedData, WaterLinesAndNamesCoverEveryLevel) {
    const fs::path data = fs::path(VIRNALO_SOURCE_DIR) / "data";
    std::ifstream water(data / "waterlevel.dat");
    std::vector<std::string> lines;
    for (std::string l; std::getline(water, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 45u);
    for (const std::string& l : lines) {
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.find_first_not_of("0123456789\r"), std::string::npos) << l;
    }
    std::ifstream names(data / "names.dat");
    std::vector<std::string> rows;
    for (std::string l; std::getline(names, l);) rows.push_back(l);
    ASSERT_EQ(rows.size(), 36u);
    for (int i = 0; i < 18; ++i) EXPECT_FALSE(rows[size_t(i)].empty()) << "name " << i + 1;
}

}  // namespace
