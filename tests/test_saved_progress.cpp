// Reading the progress, level-name and treasure files at start-up, and
// writing progress at a won level.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"

using testing_support::GameFixture;
using testing_support::ScratchDir;

namespace {

// The line end follows every entry, the last one included, so a file whose last line is
// unterminated has to be put together by hand.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
    std::string s;
    for (const auto& l : lines) s += l + end;
    return s;
}

std::string Repeat(const std::string& line, int n, const std::string& end = "\r\n") {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + end;
    return s;
}

// The files of a complete first start: level 1 open, names "Name 1".."Name 36".
void WriteCompleteFiles(const ScratchDir& dir) {
    // One "1" and 35 zeros make 36 lines, four worlds of nine levels each, matching the 36 names
    // below.
    dir.Write("maps/log.dat", "1\r\n" + Repeat("0", 35));
    std::string names;
    for (int i = 1; i <= 36; ++i) names += "Name " + std::to_string(i) + "\r\n";
    dir.Write("maps/names.dat", names);
    dir.Write("maps/misc.dat", "7\r\n");
}

// Hands back the message of an rtl::Exception, or an empty string when the read went through. Any
// other exception type passes on and fails the test.
std::string ReadError(GameFixture& g) {
    try {
        g.F().ReadProgressFiles();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

TEST(SavedProgress, CompleteFilesFillTheTables) {
    ScratchDir dir;
    WriteCompleteFiles(dir);
    GameFixture g;
    g.F().ReadProgressFiles();
    EXPECT_EQ(g.F().LevelLog[1][1], 1);
    EXPECT_EQ(g.F().LevelLog[1][2], 0);
    EXPECT_EQ(g.F().LevelNames[1][1], "Name 1");
    EXPECT_EQ(g.F().LevelNames[2][1], "Name 10");
    EXPECT_EQ(g.F().LevelNames[4][9], "Name 36");
    EXPECT_EQ(g.F().TotalTreasure, 7);
    // Worlds 5 to 10 are neither read nor written.
    EXPECT_EQ(g.F().LevelLog[5][1], 0);
    EXPECT_EQ(g.F().LevelNames[5][1], "");
}

TEST(SavedProgress, ShortFilesRepeatTheirLastLineThroughOneBuffer) {
    ScratchDir dir;
    // Ten progress lines, LF only, the last without a line end.
    dir.Write("maps/log.dat", Repeat("1", 9, "\n") + "3");
    // Five names, then a Ctrl-Z at the start of line 6.
    dir.Write("maps/names.dat", Lines({"a", "b", "c", "d", "e"}) + "\x1A" + "f\r\n");
    dir.Write("maps/misc.dat", "-3");
    GameFixture g;
    g.F().ReadProgressFiles();
    EXPECT_EQ(g.F().LevelLog[1][9], 1);
    EXPECT_EQ(g.F().LevelLog[2][1], 3);
    EXPECT_EQ(g.F().LevelLog[4][9], 3);
    EXPECT_EQ(g.F().LevelNames[1][5], "e");
    // Ctrl-Z ends the text even though bytes follow it, so "f" never arrives and the fifth name
    // stays in the buffer.
    EXPECT_EQ(g.F().LevelNames[1][6], "e");
    EXPECT_EQ(g.F().LevelNames[4][9], "e");
    EXPECT_EQ(g.F().TotalTreasure, -3);
}

TEST(SavedProgress, EmptyNameFileTakesTheProgressFilesLastLine) {
    ScratchDir dir;
    WriteCompleteFiles(dir);
    // The last line differs from the 35 before it, so the names show exactly which line was left
    // in the buffer.
    dir.Write("maps/log.dat", Repeat("1", 35) + "2\r\n");
    dir.Write("maps/names.dat", "");
    GameFixture g;
    g.F().ReadProgressFiles();
    EXPECT_EQ(g.F().LevelNames[1][1], "2");
    EXPECT_EQ(g.F().LevelNames[4][9], "2");
}

TEST(SavedProgress, AcceptedNumberFormsAndExtraLines) {
    ScratchDir dir;
    WriteCompleteFiles(dir);
    // 4 + 32 lines fill the table, and the two nines are surplus. A plus sign, leading blanks and
    // both hexadecimal prefixes are accepted, so "$A" gives 10.
    dir.Write("maps/log.dat",
              Lines({"+2", "  2", "$A", "0x3"}) + Repeat("0", 32) + Lines({"9", "9"}));
    GameFixture g;
    g.F().ReadProgressFiles();
    EXPECT_EQ(g.F().LevelLog[1][1], 2);
    EXPECT_EQ(g.F().LevelLog[1][2], 2);
    EXPECT_EQ(g.F().LevelLog[1][3], 10);
    EXPECT_EQ(g.F().LevelLog[1][4], 3);
    EXPECT_EQ(g.F().LevelLog[4][9], 0);  // lines behind the 36th are never read
}

TEST(SavedProgress, FailuresGiveTheGamesMessagesAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string log;
        std::string misc;
        bool removeNames;
        std::string message;
    };
    // A progress file holding only "1" is valid, because its last line repeats, so those cases get
    // as far as the later files. An empty treasure file reports '' and not the last name: the
    // shared buffer's text does not carry over into the treasure.
    const std::vector<Case> cases = {
        {"trailing blank", "1\r\n2 \r\n", "0\r\n", false, "'2 ' is not a valid integer value"},
        {"empty progress file", "", "0\r\n", false, "'' is not a valid integer value"},
        {"empty treasure file", "1\r\n", "", false, "'' is not a valid integer value"},
        {"empty treasure line", "1\r\n", "\r\n", false, "'' is not a valid integer value"},
        {"missing name file", "1\r\n", "0\r\n", true, "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteCompleteFiles(dir);
        dir.Write("maps/log.dat", c.log);
        dir.Write("maps/misc.dat", c.misc);
        if (c.removeNames) std::filesystem::remove(dir.Path() / "maps/names.dat");
        GameFixture g;
        // 99 appears in none of the files, so finding it afterwards proves that the failed read
        // assigned nothing.
        g.F().TotalTreasure = 99;
        EXPECT_EQ(ReadError(g), c.message);
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        if (c.name == std::string("trailing blank")) {
            EXPECT_EQ(g.F().LevelLog[1][1], 1);  // read before the failure
            EXPECT_EQ(g.F().LevelLog[1][3], 0);  // never reached
        }
        if (c.name == std::string("empty treasure file")) {
            // The names are filled before the treasure is read, so they survive its failure.
            EXPECT_EQ(g.F().LevelNames[1][1], "Name 1");
            EXPECT_EQ(g.F().TotalTreasure, 99);
        }
    }
}

TEST(SavedProgress, MissingTreasureFileStopsStartUpAndLeavesTheTimerOff) {
    ScratchDir dir;
    WriteCompleteFiles(dir);
    std::filesystem::remove(dir.Path() / "maps/misc.dat");
    GameFixture g;
    g.App.ShowMainForm();
    // The exception ends up as one message box, with a full stop added to its text. The assertion
    // guards the index on the next line.
    ASSERT_EQ(g.Backend.Messages.size(), 1u);
    EXPECT_EQ(g.Backend.Messages[0], "File not found.");
    EXPECT_FALSE(g.F().Game.Enabled());
    EXPECT_EQ(g.F().World, 1);
    EXPECT_EQ(g.F().ChooserRow, 0);  // set after the three files
    // The program goes on running: idle processing raises no tick.
    for (int i = 0; i < 5; ++i) {
        g.Backend.AdvanceClock(10'000);
        g.App.Idle();
    }
    EXPECT_EQ(g.Backend.FramesPresented, 0);
    EXPECT_EQ(g.F().Tick, 0);
}

TEST(SavedProgress, WrittenFilesEndEveryLineWithCrLfAndReadBack) {
    ScratchDir dir;
    WriteCompleteFiles(dir);
    // 2 + 34 lines fill the table; the "5" is a 37th line and must be gone after writing.
    dir.Write("maps/log.dat", Lines({"+2", "$A"}) + Repeat("0", 34) + "5\r\n");
    GameFixture g;
    g.F().ReadProgressFiles();
    g.F().LevelLog[3][1] = -4;
    g.F().LevelTreasure = 5;
    g.F().WriteProgressFiles();
    EXPECT_EQ(dir.Read("maps/log.dat"),
              Lines({"2", "10"}) + Repeat("0", 16) + "-4\r\n" + Repeat("0", 17));
    // Writing adds the level's treasure to the total that was read: 7 + 5 = 12.
    EXPECT_EQ(dir.Read("maps/misc.dat"), "12\r\n");
    // A second game starts without the first one's tables, so its values can only come from the
    // files.
    GameFixture again;
    again.F().ReadProgressFiles();
    EXPECT_EQ(again.F().LevelLog[1][2], 10);
    EXPECT_EQ(again.F().LevelLog[3][1], -4);
    EXPECT_EQ(again.F().TotalTreasure, 12);
}
