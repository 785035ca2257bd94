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

#include "GameFixture.h"
#include "platform/headless/InputScript.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFixture;
using testing_support::ScratchDir;

struct TShippedLevel {
    int World;
    int Level;  // 0: the world's secret level
};

std::string NameOf(const TShippedLevel& l) {
    return std::to_string(l.World) + "_" +
           (l.Level == 0 ? std::string("X") : std::to_string(l.Level));
}

// The headless driver's input format: "120 Right", "1 Right Up", "30 -".
std::vector<plat::TInputRun> ReadScript(const fs::path& path) {
    std::ifstream in(path);
    std::vector<plat::TInputRun> runs;
    std::string error;
    if (!plat::ReadInputScript(in, runs, error)) ADD_FAILURE() << path << ":" << error;
    return runs;
}

// The shipped data in a scratch folder, with the progress of a first game.
void CopyShippedMaps(const ScratchDir& dir) {
    const fs::path built = fs::path(VIRNALO_SOURCE_DIR) / "maps";
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".map" || name == "names.dat" || name == "waterlevel.dat")
            fs::copy_file(entry.path(), dir.Path() / "maps" / name);
    }
    std::string log = "1\r\n";
    for (int i = 2; i <= 36; ++i) log += "0\r\n";
    dir.Write("maps/log.dat", log);
    dir.Write("maps/misc.dat", "0\r\n");
}

class ShippedLevel : public ::testing::TestWithParam<TShippedLevel> {};

TEST_P(ShippedLevel, ItsSolutionFinishesItWithBothSpecialTreasures) {
    const TShippedLevel level = GetParam();
    const bool secret = level.Level == 0;
    // The secret level plays as level 1 of its world.
    const int played = secret ? 1 : level.Level;
    const int nextWorld = played == 9 ? level.World + 1 : level.World;
    const int nextLevel = played == 9 ? 1 : played + 1;

    const std::vector<plat::TInputRun> script =
        ReadScript(fs::path(VIRNALO_SOURCE_DIR) / "data" / "solutions" / (NameOf(level) + ".txt"));
    ASSERT_FALSE(script.empty()) << "no solution script for " << NameOf(level);

    ScratchDir dir;
    CopyShippedMaps(dir);
    GameFixture game;
    game.Start();
    TForm1& f = game.F();
    game.RunTicks(1);  // the chooser shows

    // The chooser on the level's world with its row open and chosen.
    f.World = uint8_t(level.World);
    f.LevelLog[size_t(level.World)][size_t(played)] = 1;
    ASSERT_EQ(f.LevelLog[size_t(nextWorld)][size_t(nextLevel)], 0);
    f.ChooserRow = played;
    const dx::TInputState start = secret ? dx::isButton3 : dx::isButton1;
    game.Hold(start);
    game.RunTicks(1);
    game.Release(start);
    ASSERT_EQ(f.GameMode, 1);
    ASSERT_EQ(game.Backend.Caption, "Virnalo " + std::to_string(level.World) + "-" +
                                        (secret ? std::string("X") : std::to_string(played)));

    // All but the script's last tick: the level is still being played...
    std::vector<dx::TInputState> held;
    long long ticksLeft = 0;
    for (const plat::TInputRun& line : script) ticksLeft += line.Count;
    for (const plat::TInputRun& line : script) {
        for (dx::TInputState s : held) game.Release(s);
        held = line.Held;
        for (dx::TInputState s : held) game.Hold(s);
        for (long long i = 0; i < line.Count; ++i) {
            ASSERT_EQ(f.GameMode, 1)
                << NameOf(level) << " ended " << ticksLeft << " ticks before its script";
            game.RunTicks(1);
            --ticksLeft;
        }
    }
    for (dx::TInputState s : held) game.Release(s);

    // ...and the last one touched the goal: a success, booked with the mark
    // of two special treasures.
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.LevelLog[size_t(nextWorld)][size_t(nextLevel)], 1) << "the next level did not open";
    EXPECT_EQ(f.LevelLog[size_t(level.World)][size_t(played)], 3);
    EXPECT_TRUE(game.Backend.Messages.empty());
}

const TShippedLevel kShippedLevels[] = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 0},
    {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 0},
};

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::ValuesIn(kShippedLevels),
                         [](const ::testing::TestParamInfo<TShippedLevel>& p) {
                             return "Level" + NameOf(p.param);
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
