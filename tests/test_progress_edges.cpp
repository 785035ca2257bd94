// The edges of the progress table: which cell a won ninth level opens, and
// that the progress file is read for its four worlds only.
#include <gtest/gtest.h>

#include "GameFixture.h"

using testing_support::ScratchDir;
using testing_support::WriteStartFiles;

TEST(ProgressEdges, ANinthLevelOpensTheNextWorldsFirstWhateverElseIsOpen) {
    // The next world's first level is looked at, and only it: neither its
    // second level nor the world after it decides.
    struct Case {
        int32_t first, second, worldAfter, firstAfter;
    };
    const Case cases[] = {{0, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 3, 2, 1}, {2, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second) + " " +
                     std::to_string(c.worldAfter));
        ScratchDir dir;
        WriteStartFiles(dir);
        testing_support::GameFixture g;
        TForm1& f = g.F();
        f.ReadProgressFiles();
        f.World = 1;
        f.Level = 9;
        f.LevelLog[2][1] = c.first;
        f.LevelLog[2][2] = c.second;
        f.LevelLog[3][1] = c.worldAfter;
        f.ClearActors();
        ASSERT_TRUE(f.SpawnActor("Skarvo", 5, 192, 1));
        f.GameMode = 1;
        f.EndLevel();
        EXPECT_EQ(f.LevelLog[2][1], c.firstAfter);
        EXPECT_EQ(f.LevelLog[2][2], c.second);
        EXPECT_EQ(f.LevelLog[3][1], c.worldAfter);
    }
}

TEST(ProgressEdges, LinesAfterTheThirtySixthAreNeverRead) {
    // A progress file with more lines than its four worlds: what follows
    // line 36 is not a value and is left alone.
    ScratchDir dir;
    WriteStartFiles(dir);
    std::string log = "1\r\n";
    for (int i = 2; i <= 36; ++i) log += "2\r\n";
    dir.Write("maps/log.dat", log + "not a number\r\n");
    testing_support::GameFixture g;
    g.F().LevelLog[5][1] = 77;
    EXPECT_NO_THROW(g.F().ReadProgressFiles());
    EXPECT_EQ(g.F().LevelLog[4][9], 2);
    EXPECT_EQ(g.F().LevelLog[5][1], 77);
}

TEST(ProgressEdges, ATreasureFileThatFailsToReadReportsTheFailedRead) {
    // Reading this process's memory from its start fails with a device
    // error: the read's own failure is what the player sees.
    ScratchDir dir;
    WriteStartFiles(dir);
    std::filesystem::remove(dir.Path() / "maps/misc.dat");
    std::filesystem::create_symlink("/proc/self/mem", dir.Path() / "maps/misc.dat");
    testing_support::GameFixture g;
    std::string message;
    try {
        g.F().ReadProgressFiles();
    } catch (const rtl::Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "I/O error 29");
}
