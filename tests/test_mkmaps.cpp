// Building the maps folder: levels drawn as text become map files, the
// shipped texts are refreshed, and a player's progress is never touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameFixture.h"

using testing_support::ScratchDir;

namespace {

// Both folders are relative, so the tool works inside the scratch directory. Its error output goes
// to a file that each run overwrites. The result is the raw status from system(), fit for
// comparing with 0 but not an exit code.
int RunMkmaps() {
    const std::string cmd = std::string(VIRNALO_MKMAPS_BIN) + " data maps 2>mkmaps.err";
    return std::system(cmd.c_str());
}

struct Mkmaps : ::testing::Test {
    ScratchDir dir;
    // The texts here differ from those a test puts under maps, so the content afterwards tells
    // whether a file was replaced or kept.
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "data/levels");
        dir.Write("data/names.dat", "New name\r\n");
        dir.Write("data/waterlevel.dat", "9\r\n");
        dir.Write("data/log.dat", "1\r\n");
        dir.Write("data/misc.dat", "0\r\n");
    }
};

}  // namespace

TEST_F(Mkmaps, CompilesLevelsColumnByColumn) {
    dir.Write("data/levels/1_1.txt", "; a comment line\n.W.\n=#c\n");
    ASSERT_EQ(RunMkmaps(), 0);
    // Width 3, height 2, then each column top to bottom; a short line is
    // padded with empty cells.
    EXPECT_EQ(dir.Read("maps/1_1.map"), std::string("\x03\x02\xFF\x01\x09\x00\xFF\x04", 8));
    dir.Write("data/levels/1_2.txt", "..\n.\n");
    ASSERT_EQ(RunMkmaps(), 0);
    EXPECT_EQ(dir.Read("maps/1_2.map"), std::string("\x02\x02\xFF\xFF\xFF\xFF", 6));
}

TEST_F(Mkmaps, RefreshesShippedTextsButNeverAPlayersProgress) {
    dir.Write("maps/names.dat", "Old name\r\n");
    dir.Write("maps/log.dat", "3\r\n2\r\n");
    dir.Write("maps/misc.dat", "41\r\n");
    ASSERT_EQ(RunMkmaps(), 0);
    EXPECT_EQ(dir.Read("maps/names.dat"), "New name\r\n");
    EXPECT_EQ(dir.Read("maps/waterlevel.dat"), "9\r\n");
    EXPECT_EQ(dir.Read("maps/log.dat"), "3\r\n2\r\n");
    EXPECT_EQ(dir.Read("maps/misc.dat"), "41\r\n");
    // Seeded where missing.
    std::filesystem::remove(dir.Path() / "maps/misc.dat");
    // The second run must restore the deleted file without resetting log.dat, which is still
    // there.
    ASSERT_EQ(RunMkmaps(), 0);
    EXPECT_EQ(dir.Read("maps/misc.dat"), "0\r\n");
    EXPECT_EQ(dir.Read("maps/log.dat"), "3\r\n2\r\n");
}

TEST_F(Mkmaps, RefusesUnknownCellsAndOversizedLevels) {
    // Rows and columns in the message count from 1.
    dir.Write("data/levels/1_1.txt", "..\n.?\n");
    EXPECT_NE(RunMkmaps(), 0);
    EXPECT_NE(dir.Read("mkmaps.err").find("unknown cell '?' at row 2, column 2"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "maps/1_1.map"));
    // One cell more than the widest level allowed.
    dir.Write("data/levels/1_1.txt", std::string(201, '.') + "\n");
    EXPECT_NE(RunMkmaps(), 0);
    EXPECT_NE(dir.Read("mkmaps.err").find("larger than 200 x 200"), std::string::npos);
}
