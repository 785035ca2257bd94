// The end of a level: booking a win, saving it, and what a loss leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "GameFixture.h"

using testing_support::GameFixture;
using testing_support::ScratchDir;
using testing_support::WriteStartFiles;

namespace {

// Returns line n of a CR LF text, counted from 1 and without its line end. For n = 3 the loop
// skips two line ends and the third bounds the result. The line must exist: a failed find gives
// npos, and npos + 2 wraps to 1, so the search would go on from near the start of the text.
std::string LogLine(const std::string& log, int n) {
    size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = log.find("\r\n", pos) + 2;
    return log.substr(pos, log.find("\r\n", pos) - pos);
}

// Member order matters: f is bound from g, so g must come first, and dir is created before the
// game and destroyed after it.
struct EndOfLevel : ::testing::Test {
    ScratchDir dir;
    GameFixture g;
    TForm1& f = g.F();
    void SetUp() override {
        WriteStartFiles(dir);
        f.ReadProgressFiles();
        f.GameMode = 1;
        f.World = 1;
        f.Level = 1;
        // Any value but 0 will do, so that a Tick of 0 afterwards proves EndLevel reset it.
        f.Tick = 77;
    }
    // Must run again before each EndLevel, which empties the slots. The character is spawned first
    // to get slot 1, where a win is decided; the walker shows that other slots are cleared too.
    void PlaceCharacter() {
        f.ClearActors();
        ASSERT_TRUE(f.SpawnActor("Skarvo", 5, 192, 1));
        ASSERT_TRUE(f.SpawnActor("Walker", 64, 100, 1));
    }
};

}  // namespace

TEST_F(EndOfLevel, WinningLevelNineOpensTheNextWorldAndBanks) {
    PlaceCharacter();
    f.Level = 9;
    f.SpecialCount = 2;
    f.LevelTreasure = 5;
    f.TotalTreasure = 40;
    f.LevelLog[1][9] = 1;
    f.EndLevel();
    EXPECT_EQ(f.LevelLog[2][1], 1);
    // Two special treasures earn mark 3, replacing the 1 set above.
    EXPECT_EQ(f.LevelLog[1][9], 3);
    const std::string log = dir.Read("maps/log.dat");
    EXPECT_EQ(LogLine(log, 9), "3");
    EXPECT_EQ(LogLine(log, 10), "1");
    EXPECT_EQ(dir.Read("maps/misc.dat"), "45\r\n");
    EXPECT_EQ(f.TotalTreasure, 45);
    EXPECT_EQ(f.LevelTreasure, 0);
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.Tick, 0);
    EXPECT_EQ(f.SpecialCount, 2);  // kept until the next start
    for (int i = 1; i <= MaxActors; ++i) {
        ASSERT_EQ(f.Actors[i].Alive, 0);
        ASSERT_EQ(f.Actors[i].Kind, "Empty");
    }
}

TEST_F(EndOfLevel, MarksRiseButNeverFall) {
    struct Case {
        int32_t special, before, after;
    };
    // One special treasure earns mark 2 and two earn mark 3, unless the mark is already higher.
    // Counts of 0 and 3 leave it as it was.
    const Case cases[] = {{0, 1, 1}, {1, 0, 2}, {1, 1, 2},  {1, 3, 3}, {2, 0, 3},
                          {2, 2, 3}, {3, 1, 1}, {1, -2, 2}, {2, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << ", mark " << c.before);
        PlaceCharacter();
        f.Level = 4;
        f.LevelLog[1][4] = c.before;
        f.SpecialCount = c.special;
        f.EndLevel();
        EXPECT_EQ(f.LevelLog[1][4], c.after);
    }
}

TEST_F(EndOfLevel, OnlyAClosedNextLevelOpens) {
    struct Case {
        int32_t next, after;
    };
    // Only a 0 becomes 1; a mark already earned, or a negative value, stays.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{-1, -1}}) {
        PlaceCharacter();
        f.Level = 3;
        f.LevelLog[1][4] = c.next;
        f.EndLevel();
        EXPECT_EQ(f.LevelLog[1][4], c.after);
    }
    // Level 9 of world 2 opens world 3, which the progress file keeps on line 19.
    PlaceCharacter();
    f.World = 2;
    f.Level = 9;
    f.EndLevel();
    EXPECT_EQ(f.LevelLog[3][1], 1);
    EXPECT_EQ(LogLine(dir.Read("maps/log.dat"), 19), "1");
    // Winning does not mark the won level itself; the 1 goes to the next level.
    EXPECT_EQ(f.LevelLog[2][9], 0);
}

TEST_F(EndOfLevel, ALossWritesNothingAndDropsTheLevelsTreasures) {
    const std::string logBefore = dir.Read("maps/log.dat");
    PlaceCharacter();
    // The walker is still alive, but only slot 1 decides between win and loss.
    f.Actors[1].Alive = 0;  // sunk below the water line
    f.LevelTreasure = 4;
    f.TotalTreasure = 10;
    f.SpecialCount = 1;
    f.EndLevel();
    EXPECT_EQ(dir.Read("maps/log.dat"), logBefore);
    EXPECT_EQ(dir.Read("maps/misc.dat"), "0\r\n");
    // As a win, the one special treasure would have raised this mark to 2.
    EXPECT_EQ(f.LevelLog[1][1], 1);
    EXPECT_EQ(f.LevelLog[1][2], 0);
    EXPECT_EQ(f.TotalTreasure, 10);
    EXPECT_EQ(f.LevelTreasure, 0);
    EXPECT_EQ(f.GameMode, 0);
    // Remains in slot 1 are no win either.
    PlaceCharacter();
    // Alive is still set here, so the kind alone must rule out the win.
    f.Actors[1].Kind = "Fall";
    f.EndLevel();
    EXPECT_EQ(dir.Read("maps/log.dat"), logBefore);
}

TEST_F(EndOfLevel, AWinWithNoTreasureStillRewritesBothFiles) {
    dir.Write("maps/log.dat", "+1\r\n");  // read back in plain form at the rewrite
    f.ReadProgressFiles();
    PlaceCharacter();
    f.TotalTreasure = 12;
    f.EndLevel();
    const std::string log = dir.Read("maps/log.dat");
    EXPECT_EQ(LogLine(log, 1), "1");
    EXPECT_EQ(LogLine(log, 2), "1");
    // 36 lines of one digit plus CR LF make 108 bytes; a "+1" copied through unchanged would make
    // 109.
    EXPECT_EQ(log.size(), 2 * 3 + 34 * 3u);
    EXPECT_EQ(dir.Read("maps/misc.dat"), "12\r\n");
}

TEST_F(EndOfLevel, AFailedSaveStillEndsTheLevelAndTheNextWinWritesEverything) {
    const std::string logBefore = dir.Read("maps/log.dat");
    // The player's progress file is marked read-only.
    ASSERT_EQ(chmod((dir.Path() / "maps/log.dat").c_str(), 0444), 0);
    PlaceCharacter();
    f.LevelTreasure = 3;
    f.SpecialCount = 1;
    // Stays empty if EndLevel throws nothing, which fails the comparison below.
    std::string message;
    try {
        f.EndLevel();
    } catch (const rtl::Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(dir.Read("maps/log.dat"), logBefore);
    EXPECT_EQ(dir.Read("maps/misc.dat"), "0\r\n");
    // The win is booked in memory before the save fails, so the game and its files differ from
    // here on.
    EXPECT_EQ(f.LevelLog[1][2], 1);
    EXPECT_EQ(f.LevelLog[1][1], 2);
    EXPECT_EQ(f.TotalTreasure, 3);  // banked once
    EXPECT_EQ(f.LevelTreasure, 0);
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.Actors[1].Alive, 0);

    ASSERT_EQ(chmod((dir.Path() / "maps/log.dat").c_str(), 0644), 0);
    PlaceCharacter();
    f.Level = 2;
    f.SpecialCount = 0;
    f.LevelTreasure = 2;
    f.EndLevel();
    const std::string log = dir.Read("maps/log.dat");
    // This 2 was earned in the win whose save failed; the bank's 5 likewise is 3 from then plus 2
    // now.
    EXPECT_EQ(LogLine(log, 1), "2");
    EXPECT_EQ(LogLine(log, 2), "1");
    EXPECT_EQ(LogLine(log, 3), "1");
    EXPECT_EQ(dir.Read("maps/misc.dat"), "5\r\n");
    // Of ours, only the previous progress stays beside them, until the next
    // save or start.
    const auto files = [&] {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.Path() / "maps"))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(files(), (std::vector<std::string>{"log.dat", "log.dat.tmp.old", "misc.dat",
                                                 "names.dat", "waterlevel.dat"}));
    // Reading the progress is what removes the leftover old file.
    f.ReadProgressFiles();
    EXPECT_EQ(files(),
              (std::vector<std::string>{"log.dat", "misc.dat", "names.dat", "waterlevel.dat"}));
}

TEST_F(EndOfLevel, AFailedSaveInATickShowsItsMessageAndTheChooserReturns) {
    ASSERT_EQ(chmod((dir.Path() / "maps/misc.dat").c_str(), 0444), 0);
    f.GameMode = 0;
    g.Start();
    g.RunTicks(1);
    PlaceCharacter();
    // Placed exactly on the character, so the next play step touches the goal and ends the level
    // inside the tick.
    ASSERT_TRUE(f.SpawnActor("Goal", 5, 192, 1));
    f.MapWidth = 20;
    f.MapHeight = 20;
    f.WaterLevel[1][1] = 20;
    // Set last: the tick above ran in the chooser, and the next one must be a play step.
    f.GameMode = 1;
    g.RunTicks(1);
    ASSERT_EQ(g.Backend.Messages.size(), 1u);
    EXPECT_EQ(g.Backend.Messages[0], "File access denied.");
    EXPECT_EQ(f.GameMode, 0);
    EXPECT_EQ(f.LevelLog[1][2], 1);
    // Saved together: the progress file is not written without the bank.
    EXPECT_EQ(LogLine(dir.Read("maps/log.dat"), 2), "0");
    EXPECT_EQ(dir.Read("maps/misc.dat"), "0\r\n");
    g.RunTicks(1);
    EXPECT_EQ(g.Backend.Caption, "Virnalo");
}
