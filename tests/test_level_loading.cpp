// Loading a level: the water-level file, the map file into Map, and the
// character and placed actors into the table; and every failure.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"

using testing_support::GameFixture;
using testing_support::ScratchDir;

namespace {

// The tests write this file as maps/t.map but load it with a backslash, which on Linux is an
// ordinary character in a file name. Every load in this suite therefore also checks that the
// loader turns the separator round.
const char* const MapName = "maps\\t.map";

// Line i holds the number i, so a stored value tells which line it came from. With 45 lines, the
// value for world w and level l is (w - 1) * 9 + l.
std::string CountingWater(int lines) {
    std::string s;
    for (int i = 1; i <= lines; ++i) s += std::to_string(i) + "\r\n";
    return s;
}

// The number of cells is not checked against w * h, which lets tests build files that are too
// short or too long.
std::string MapBytes(int w, int h, const std::vector<int>& cells) {
    // The braces matter: they make a string of two characters, width and then height. Parentheses
    // would pick the constructor that repeats one character w times.
    std::string s{char(w), char(h)};
    for (int c : cells) s += char(c);
    return s;
}

// Loads as the chooser does, after emptying the table; the message of a
// failure, or "" for a load that went through.
std::string Load(TForm1& f, const std::string& name = MapName) {
    try {
        // The table is emptied by the caller, not here. SetUp does it for the first load, and a
        // test that loads twice calls ClearActors in between.
        f.LoadLevel(name);
    } catch (const rtl::Exception& e) {
        // Only the library's own exception type becomes a message. Anything else leaves this
        // function and fails the test as an uncaught exception.
        return e.Message();
    }
    return "";
}

// Slots count from 1 to MaxActors, so index 0 is left out.
int LiveActors(const TForm1& f) {
    int n = 0;
    for (int i = 1; i <= MaxActors; ++i) n += f.Actors[size_t(i)].Alive >= 1 ? 1 : 0;
    return n;
}

// The number includes the two dot entries and the descriptor that opendir itself holds, so it
// means nothing alone. Compare two calls: the extras are the same in both and cancel out.
int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// The state that a failed load must leave alone, taken before the load.
struct Snapshot {
    explicit Snapshot(const TForm1& f)
        : map(f.Map), width(f.MapWidth), height(f.MapHeight), live(LiveActors(f)) {}
    // The whole map array is compared, so a write outside the level's own rows and columns shows
    // too. Actors are compared by their number, not field by field.
    void ExpectUnchanged(const TForm1& f) const {
        EXPECT_TRUE(f.Map == map);
        EXPECT_EQ(f.MapWidth, width);
        EXPECT_EQ(f.MapHeight, height);
        EXPECT_EQ(LiveActors(f), live);
    }
    // A copy rather than a reference, since a reference would follow the changes it is meant to
    // detect.
    std::array<uint8_t, MapSize * MapSize> map;
    uint8_t width, height;
    int live;
};

// Members are built in the order they are declared, so f must stay below g: its initializer calls
// g.F(), which needs a finished fixture.
struct Loader : ::testing::Test {
    ScratchDir dir;
    GameFixture g;
    TForm1& f = g.F();
    void SetUp() override {
        // A complete water file is the default because the loader reads it before the map. Without
        // it no test would get as far as its map.
        dir.Write("maps/waterlevel.dat", CountingWater(45));
        f.ClearActors();
    }
};

}  // namespace

TEST_F(Loader, WaterLinesFillWorldsOneToFive) {
    // A map of 0 x 0 has no cells, so the load runs to its end and places just the character.
    dir.Write("maps/t.map", MapBytes(0, 0, {}));
    // The file covers worlds 1 to 5. This mark in world 6 shows that the loader stops after the
    // 45th value.
    f.WaterLevel[6][1] = 99;
    f.Tick = 55;
    ASSERT_EQ(Load(f), "");
    for (int w = 1; w <= 5; ++w)
        for (int l = 1; l <= 9; ++l) EXPECT_EQ(f.WaterLevel[size_t(w)][size_t(l)], (w - 1) * 9 + l);
    EXPECT_EQ(f.WaterLevel[6][1], 99);
    EXPECT_EQ(f.Tick, 0);
    EXPECT_EQ(f.CameraTarget, 1);
    EXPECT_EQ(f.LastSpawned, 1);
}

// Ten lines fill world 1 with 1 to 9 and put 10 in the first level of world 2. The other 35 reads
// find the file at its end and store 10 again.
TEST_F(Loader, ShortWaterFileRepeatsItsLastLine) {
    dir.Write("maps/waterlevel.dat", CountingWater(10));
    dir.Write("maps/t.map", MapBytes(0, 0, {}));
    ASSERT_EQ(Load(f), "");
    EXPECT_EQ(f.WaterLevel[1][9], 9);
    EXPECT_EQ(f.WaterLevel[2][1], 10);
    EXPECT_EQ(f.WaterLevel[2][2], 10);
    EXPECT_EQ(f.WaterLevel[5][9], 10);
}

// Values are stored one by one as they are read, and a refused line does not undo the earlier
// ones. In the third case 1 and 2 stay stored, and "12 " is refused because its trailing blank is
// not trimmed.
TEST_F(Loader, RefusedWaterValueStopsTheLoad) {
    struct Case {
        std::string file;
        std::string message;
        int stored;  // values read before the refused one
    };
    const Case cases[] = {
        {"", "'' is not a valid integer value", 0},
        {"\r\n5\r\n", "'' is not a valid integer value", 0},
        {"1\r\n2\r\n12 \r\n", "'12 ' is not a valid integer value", 2},
        {"1\r\nlow\r\n", "'low' is not a valid integer value", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A form of its own for each case, so that values stored by one case cannot pass for those
        // of the next.
        GameFixture fresh;
        TForm1& h = fresh.F();
        dir.Write("maps/waterlevel.dat", c.file);
        dir.Write("maps/t.map", MapBytes(2, 2, {2, 2, 2, 2}));
        // None of the files holds 77, so a 77 found after the load marks an entry that was not
        // written.
        for (auto& world : h.WaterLevel) world.fill(77);
        h.Tick = 55;
        h.CameraTarget = 9;
        const Snapshot before(h);
        EXPECT_EQ(Load(h), c.message);
        for (int i = 0; i < 45; ++i) {
            // Turns a line counted from 0 into world and level, both counted from 1: i = 10 gives
            // world 2, level 2.
            const int32_t v = h.WaterLevel[size_t(i / 9 + 1)][size_t(i % 9 + 1)];
            EXPECT_EQ(v, i < c.stored ? i + 1 : 77) << "line " << i + 1;
        }
        // The tick is reset before the water file is read and the camera target is set after it. A
        // failure between the two leaves exactly this mixture.
        EXPECT_EQ(h.Tick, 0);
        EXPECT_EQ(h.CameraTarget, 9);
        before.ExpectUnchanged(h);
    }
}

TEST_F(Loader, MissingWaterFileChangesNothingButTick) {
    // The plain relative path works because the test runs with the scratch directory as its
    // working directory.
    std::remove("maps/waterlevel.dat");
    dir.Write("maps/t.map", MapBytes(2, 2, {2, 2, 2, 2}));
    f.WaterLevel[1][1] = 77;
    f.CameraTarget = 9;
    f.Tick = 55;
    const Snapshot before(f);
    EXPECT_EQ(Load(f), "File not found");
    EXPECT_EQ(f.Tick, 0);
    EXPECT_EQ(f.WaterLevel[1][1], 77);
    EXPECT_EQ(f.CameraTarget, 9);
    before.ExpectUnchanged(f);
}

// Both failures come after the water levels and the camera target have been set but before the
// map, its size or the table is touched. The expectations follow that order.
TEST_F(Loader, MapFailuresLeaveTheMapAndTable) {
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"missing", false, "", "File not found"},
        {"empty", true, "", "Read beyond end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away any map file, so that the "missing" case really finds none.
        std::remove("maps/t.map");
        if (c.write) dir.Write("maps/t.map", c.bytes);
        // Odd sizes set again for each case, because one form serves both and a size reset to 0
        // must show.
        f.MapWidth = 7;
        f.MapHeight = 8;
        f.CameraTarget = 9;
        f.WaterLevel[3][3] = 0;
        const Snapshot before(f);
        EXPECT_EQ(Load(f), c.message);
        EXPECT_EQ(f.WaterLevel[3][3], 21);
        EXPECT_EQ(f.CameraTarget, 1);
        before.ExpectUnchanged(f);
    }
}

// Width and height are stored as each byte is read, so the 12 is kept although the read of the
// height then fails. The character is placed after the header, hence a table that is still empty.
TEST_F(Loader, OneByteMapSetsOnlyTheWidth) {
    dir.Write("maps/t.map", std::string(1, char(12)));
    f.MapWidth = 7;
    f.MapHeight = 8;
    const int fds = OpenDescriptors();
    EXPECT_EQ(Load(f), "Read beyond end of file");
    EXPECT_EQ(f.MapWidth, 12);
    EXPECT_EQ(f.MapHeight, 8);
    EXPECT_EQ(LiveActors(f), 0);
    EXPECT_EQ(f.Actors[1].Kind, "Empty");
    // The failed load does not leave its file open.
    EXPECT_EQ(OpenDescriptors(), fds);
}

TEST_F(Loader, ReadOnlyMapLoads) {
    dir.Write("maps/t.map", MapBytes(1, 1, {9}));
    // The loader must open the map for reading alone. Asking for write access as well would fail
    // on this file for an ordinary user.
    ASSERT_EQ(chmod("maps/t.map", 0444), 0);
    ASSERT_EQ(Load(f), "");
    // Slot 1 goes to the character, so the single cell's walker lands in slot 2.
    EXPECT_EQ(f.Actors[2].Kind, "Walker");
}

TEST_F(Loader, CellsGoInFileOrderColumnByColumn) {
    // A 3 x 2 map: column 0 rows 0-1, then column 1, then column 2.
    dir.Write("maps/t.map", MapBytes(3, 2, {0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(Load(f), "");
    EXPECT_EQ(f.MapWidth, 3);
    EXPECT_EQ(f.MapHeight, 2);
    const int want[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(f.Cell(c, r), want[c][r]) << c << "," << r;
}

// Index 3 holds code 10 and is column 1, row 1, so the flyer stands at X = 32 and Y = 32 - 9 = 23.
// The 2 at index 2 places nothing and uses up no slot, so the slots stay contiguous.
TEST_F(Loader, CharacterFirstThenPlacedActorsInCellOrder) {
    dir.Write("maps/t.map", MapBytes(3, 2, {9, 13, 2, 10, 15, 8}));
    ASSERT_EQ(Load(f), "");
    struct Want {
        const char* kind;
        int32_t x, y;
    };
    // The character's position is fixed and does not come from a cell.
    const Want want[] = {{"Skarvo", 5, 192}, {"Walker", 0, -9},    {"Treasure", 0, 23},
                         {"Flyer", 32, 23},  {"Firework", 64, -9}, {"Goal", 64, 23}};
    for (size_t i = 0; i < std::size(want); ++i) {
        const TActor& a = f.Actors[i + 1];
        EXPECT_EQ(a.Kind, want[i].kind) << "slot " << i + 1;
        EXPECT_EQ(a.X, want[i].x) << "slot " << i + 1;
        EXPECT_EQ(a.Y, want[i].y) << "slot " << i + 1;
        EXPECT_EQ(a.Alive, 1);
        EXPECT_EQ(a.HideTicks, 1);
        EXPECT_EQ(a.Speed, 2);
        EXPECT_EQ(a.Age, 0);
    }
    EXPECT_EQ(f.Actors[7].Alive, 0);
    EXPECT_EQ(f.LastSpawned, 6);
    EXPECT_EQ(f.CameraTarget, 1);
    EXPECT_EQ(f.Actors[1].Gravity, 1);
    EXPECT_EQ(f.Cell(1, 0), 2);
    // Each cell that placed an actor becomes 255, the open code, while the 2 checked above stays.
    for (auto [c, r] :
         std::initializer_list<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}})
        EXPECT_EQ(f.Cell(c, r), 255) << c << "," << r;
}

TEST_F(Loader, EachCodePlacesItsActorWithItsFields) {
    struct Case {
        int code;
        const char* kind;  // nullptr: none
        uint8_t gravity;
        int facing;  // -1: as the slot held it
        int frame;   // -1: as the slot held it
        uint8_t smallBox;
    };
    const Case cases[] = {
        {8, "Goal", 1, -1, -1, 0},   {9, "Walker", 1, 1, -1, 0},    {10, "Flyer", 0, 0, -1, 0},
        {11, "Sentry", 1, 0, -1, 0}, {12, "Treasure", 1, -1, 1, 1}, {13, "Treasure", 1, -1, 0, 1},
        {14, nullptr, 0, 0, 0, 0},   {15, "Firework", 1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // Two runs with opposite facings tell a facing that the loader sets from one that the slot
        // merely kept. A single run could match by chance.
        for (uint8_t held : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE("code " + std::to_string(c.code) + ", slot held facing " +
                         std::to_string(held));
            GameFixture fresh;
            TForm1& h = fresh.F();
            h.Actors[2].Facing = held;
            h.Actors[2].Frame = 3;
            h.Actors[2].SmallBox = 1;
            // The opposite of the expected gravity, so a spawn that failed to set it would be
            // noticed.
            h.Actors[2].Gravity = 1 - c.gravity;
            // Clearing comes after the fields are set, as before a real load. Facing and Frame
            // survive it, which is why the -1 entries can expect the old values.
            h.ClearActors();
            // Column 4, row 7 (from 1) of a 4 x 7 map of decor.
            std::vector<int> cells(28, 3);
            // Index 27, the last of the 28 cells: column 3 and row 6 from 0. That gives X = 3 * 32
            // = 96 and Y = 6 * 32 - 9 = 183.
            cells[3 * 7 + 6] = c.code;
            dir.Write("maps/t.map", MapBytes(4, 7, cells));
            ASSERT_EQ(Load(h), "");
            EXPECT_EQ(h.Cell(3, 6), 255);
            // Code 14 lies in the actor range, so its cell is still rewritten to 255, but no slot
            // is taken and LastSpawned stays at the character's.
            if (!c.kind) {
                EXPECT_EQ(LiveActors(h), 1);
                EXPECT_EQ(h.LastSpawned, 1);
                continue;
            }
            EXPECT_EQ(LiveActors(h), 2);
            EXPECT_EQ(h.LastSpawned, 2);
            const TActor& a = h.Actors[2];
            EXPECT_EQ(a.Kind, c.kind);
            EXPECT_EQ(a.X, 96);
            EXPECT_EQ(a.Y, 183);
            EXPECT_EQ(a.Gravity, c.gravity);
            EXPECT_EQ(a.Facing, c.facing < 0 ? held : c.facing);
            EXPECT_EQ(a.Frame, c.frame < 0 ? 3 : c.frame);
            EXPECT_EQ(a.SmallBox, c.smallBox);
        }
    }
}

TEST_F(Loader, OnlyActorCodesAreRewritten) {
    // A 16 x 16 map has room for each byte value exactly once. Code i lands in column i / 16, row
    // i % 16, so code 16 opens column 1.
    std::vector<int> cells(256);
    for (int i = 0; i < 256; ++i) cells[size_t(i)] = i;
    dir.Write("maps/t.map", MapBytes(16, 16, cells));
    ASSERT_EQ(Load(f), "");
    for (int i = 0; i < 256; ++i) {
        const int want = i >= 8 && i <= 15 ? 255 : i;
        EXPECT_EQ(f.Cell(i / 16, i % 16), want) << "code " << i;
    }
    EXPECT_EQ(LiveActors(f), 8);  // the character and codes 8-13, 15
}

// Clearing and spawning together reset JumpTimer and SmallBox but leave Facing and Frame alone, so
// a new level's character starts with the look of the slot's last user.
TEST_F(Loader, CharacterKeepsTheFacingAndFrameItsSlotHeld) {
    f.Actors[1].Facing = 1;
    f.Actors[1].Frame = 2;
    f.Actors[1].JumpTimer = 5;
    f.Actors[1].SmallBox = 1;
    f.ClearActors();
    dir.Write("maps/t.map", MapBytes(0, 0, {}));
    ASSERT_EQ(Load(f), "");
    const TActor& a = f.Actors[1];
    EXPECT_EQ(a.Kind, "Skarvo");
    EXPECT_EQ(a.X, 5);
    EXPECT_EQ(a.Y, 192);
    EXPECT_EQ(a.Facing, 1);
    EXPECT_EQ(a.Frame, 2);
    EXPECT_EQ(a.JumpTimer, 0);
    EXPECT_EQ(a.SmallBox, 0);
}

TEST_F(Loader, ShortAndLongFiles) {
    // 10 x 10 with 50 cells: columns 1-5 filled, the rest keep their codes.
    f.Cell(7, 3) = 4;
    // Fifty cells fill five columns of ten. Reaching the end of the file among the cells ends the
    // reading quietly, unlike a header cut short, which raises an error.
    std::vector<int> cells(50, 2);
    dir.Write("maps/t.map", MapBytes(10, 10, cells));
    ASSERT_EQ(Load(f), "");
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            const int want = c < 5 ? 2 : (c == 7 && r == 3 ? 4 : 0);
            ASSERT_EQ(f.Cell(c, r), want) << c << "," << r;
        }
    // Bytes after the last cell are never read: this 9 places nothing.
    f.ClearActors();
    dir.Write("maps/t.map", MapBytes(2, 2, {3, 3, 3, 3, 9, 9, 9}));
    ASSERT_EQ(Load(f), "");
    EXPECT_EQ(LiveActors(f), 1);
    // The second map is 2 x 2, so row 2 still holds the code from the first load.
    EXPECT_EQ(f.Cell(0, 2), 2);
}

TEST_F(Loader, WidthOrHeightZeroReadsNoCell) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{0, 5}, Case{5, 0}, Case{0, 0}}) {
        GameFixture fresh;
        TForm1& h = fresh.F();
        h.ClearActors();
        h.Cell(0, 0) = 3;
        // The file does hold walker codes. Placing one would raise the count of live actors above
        // 1.
        dir.Write("maps/t.map", MapBytes(c.w, c.h, {9, 9, 9, 9, 9}));
        const auto map = h.Map;
        ASSERT_EQ(Load(h), "");
        EXPECT_EQ(h.MapWidth, c.w);
        EXPECT_EQ(h.MapHeight, c.h);
        EXPECT_TRUE(h.Map == map);
        EXPECT_EQ(LiveActors(h), 1);
    }
}

TEST_F(Loader, SixHundredActorCodesFillTheTable) {
    // 30 x 20 cells of flyers, walkers and treasures in turn; every slot's
    // frame is 3 beforehand.
    const int codes[] = {10, 9, 13};
    const char* const kinds[] = {"Flyer", "Walker", "Treasure"};
    std::vector<int> cells(600);
    // Index k gets code k % 3 of the list, so the kind expected in a slot can be worked out from
    // its number.
    for (size_t k = 0; k < cells.size(); ++k) cells[k] = codes[k % 3];
    for (int i = 1; i <= MaxActors; ++i) f.Actors[size_t(i)].Frame = 3;
    dir.Write("maps/t.map", MapBytes(30, 20, cells));
    ASSERT_EQ(Load(f), "");
    // The character and the first 499 cells take all 500 slots. The remaining 101 codes find none,
    // and the load still succeeds.
    EXPECT_EQ(LiveActors(f), MaxActors);
    EXPECT_EQ(f.LastSpawned, 500);
    for (int s = 2; s <= MaxActors; ++s) {
        // Slot 2 holds cell 0. Slot 30 holds cell 28, a walker in column 1, row 8, at X = 32 and Y
        // = 247.
        const int k = s - 2;  // the cell that placed it
        const TActor& a = f.Actors[size_t(s)];
        ASSERT_EQ(a.X, (k / 20) * 32) << "slot " << s;
        ASSERT_EQ(a.Y, (k % 20) * 32 - 9) << "slot " << s;
        ASSERT_EQ(a.Kind, kinds[k % 3]) << "slot " << s;
    }
    // Slot 500 holds cell 498's flyer; the walkers and treasures after it,
    // which found no slot, wrote nothing into it.
    const TActor& last = f.Actors[500];
    EXPECT_EQ(last.Kind, "Flyer");
    EXPECT_EQ(last.Facing, 0);
    // A flyer sets no frame, so 3 is what the slot held before. A treasure of code 13 would have
    // left 0 here and a small box, and a walker facing 1 and gravity.
    EXPECT_EQ(last.Frame, 3);
    EXPECT_EQ(last.SmallBox, 0);
    EXPECT_EQ(last.Gravity, 0);
    // Cells are opened even when no slot was free for their actor.
    for (int k = 0; k < 600; ++k) ASSERT_EQ(f.Cell(k / 20, k % 20), 255) << "cell " << k;
}

TEST_F(Loader, MapWiderThanTwoHundred) {
    // 255 x 3: columns past 200 are read and dropped, actors included.
    std::vector<int> cells(255 * 3, 2);
    // The values run from 16 to 215, which fits a byte and avoids the actor codes 8 to 15.
    for (int c = 0; c < 255; ++c) cells[size_t(c * 3)] = c % 200 + 16;
    cells[199 * 3 + 1] = 13;  // column 200 (from 1): placed
    cells[200 * 3 + 1] = 9;   // column 201: dropped
    cells[254 * 3 + 2] = 9;
    f.Cell(0, 3) = 4;
    dir.Write("maps/t.map", MapBytes(255, 3, cells));
    ASSERT_EQ(Load(f), "");
    // The stored width is cut to 200, the number of columns the map can hold.
    EXPECT_EQ(f.MapWidth, 200);
    EXPECT_EQ(f.MapHeight, 3);
    for (int c = 0; c < 200; ++c) ASSERT_EQ(f.Cell(c, 0), c % 200 + 16) << "column " << c;
    EXPECT_EQ(f.Cell(199, 1), 255);
    EXPECT_EQ(f.Cell(0, 3), 4);  // the row below the level is untouched
    EXPECT_EQ(LiveActors(f), 2);
    EXPECT_EQ(f.Actors[2].X, 199 * 32);
}

TEST_F(Loader, MapTallerThanTwoHundred) {
    // 3 x 255: each column still takes 255 bytes of the file.
    std::vector<int> cells(3 * 255, 2);
    // The pattern shifts by 7 from column to column, so a misaligned read shows. Cell (1, 0) must
    // be 23; if a column took just 200 bytes, it would get cell 200 of the file, which is 16.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 255; ++r) cells[size_t(c * 255 + r)] = (c * 7 + r) % 200 + 16;
    cells[0 * 255 + 230] = 9;  // row 231 (from 1): dropped
    cells[2 * 255 + 199] = 9;  // row 200: placed
    f.Cell(3, 0) = 4;
    dir.Write("maps/t.map", MapBytes(3, 255, cells));
    ASSERT_EQ(Load(f), "");
    EXPECT_EQ(f.MapWidth, 3);
    EXPECT_EQ(f.MapHeight, 200);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 200; ++r) {
            const int want = c == 2 && r == 199 ? 255 : (c * 7 + r) % 200 + 16;
            ASSERT_EQ(f.Cell(c, r), want) << c << "," << r;
        }
    EXPECT_EQ(f.Cell(3, 0), 4);  // the column right of the level is untouched
    EXPECT_EQ(LiveActors(f), 2);
    // Row 199 gives Y = 199 * 32 - 9 = 6359.
    EXPECT_EQ(f.Actors[2].Y, 199 * 32 - 9);
}

TEST_F(Loader, MapIsNotClearedBetweenLevels) {
    dir.Write("maps/t.map", MapBytes(4, 4, std::vector<int>(16, 3)));
    ASSERT_EQ(Load(f), "");
    f.Cell(3, 3) = 6;  // a crumbling stage left by play
    f.ClearActors();
    // The smaller map overwrites its own four cells. The rest of the 4 x 4 area, the changed cell
    // (3, 3) included, must come through as it was.
    dir.Write("maps/t.map", MapBytes(2, 2, std::vector<int>(4, 2)));
    ASSERT_EQ(Load(f), "");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const int want = c < 2 && r < 2 ? 2 : (c == 3 && r == 3 ? 6 : 3);
            EXPECT_EQ(f.Cell(c, r), want) << c << "," << r;
        }
    EXPECT_EQ(f.Cell(4, 0), 0);
}
