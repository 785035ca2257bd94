// Loading a level: the water lines of every world, then the map file into
// Map and the actor table.
#include <algorithm>

#include "game/TextLines.h"
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using namespace rtl;

namespace {

// The water-level file covers worlds 1 to 5; the table's later worlds stay 0.
constexpr int WaterWorlds = 5;

}  // namespace

void TForm1::LoadLevel(const std::string& FileName) {
    Tick = 0;

    {
        TTextFile f;
        OpenTextForRead(f, "maps\\waterlevel.dat");
        CheckIoResult();
        // Local to this load; once the file ends, the last line repeats.
        std::string line;
        for (int w = 1; w <= WaterWorlds; ++w) {
            for (int l = 1; l <= LevelsPerWorld; ++l) {
                ReadLineOrKeepLast(f, line);
                WaterLevel[size_t(w)][size_t(l)] = ParseInteger(line);
            }
        }
        CloseDataFile(f);
        CheckIoResult();
    }

    CameraTarget = 1;

    // A failure below leaves the file to the destructor, which closes it.
    TByteFile m;
    OpenByteFile(m, FileName);
    CheckIoResult();
    uint8_t fileWidth = 0;
    uint8_t fileHeight = 0;
    ReadFileByte(m, fileWidth);
    CheckIoResult();
    // A header above the map's size is taken as the whole map, so that no
    // loop over the level's cells leaves Map.
    MapWidth = std::min<uint8_t>(fileWidth, MapSize);
    ReadFileByte(m, fileHeight);
    CheckIoResult();
    MapHeight = std::min<uint8_t>(fileHeight, MapSize);

    // The character always starts here, whatever the map holds.
    SpawnActor("Skarvo", 5, 192, 1);

    // The file's cells come column by column, each column top to bottom.
    // Those of columns or rows beyond the map are read and dropped.
    for (int c = 1; c <= fileWidth; ++c) {
        for (int r = 1; r <= fileHeight; ++r) {
            const bool inMap = c <= MapSize && r <= MapSize;
            uint8_t dropped = 0;
            uint8_t& cell = inMap ? Cell(c - 1, r - 1) : dropped;
            bool atEnd = ByteFileAtEnd(m);
            CheckIoResult();
            if (!atEnd) {
                ReadFileByte(m, cell);
                CheckIoResult();
            }
            if (!inMap) continue;

            const uint8_t code = cell;
            if (code < tcGoalSpawn || code > tcFireworkSpawn) continue;
            cell = tcEmpty;
            if (code == tcBlankMarker) continue;

            const int32_t x = (c - 1) * TileSize;
            const int32_t y = (r - 1) * TileSize - PlacedRaise;
            switch (code) {
                case tcGoalSpawn:
                    SpawnActor("Goal", x, y, 1);
                    break;
                case tcWalkerSpawn:
                    if (SpawnActor("Walker", x, y, 1)) Actors[size_t(LastSpawned)].Facing = 1;
                    break;
                case tcFlyerSpawn:
                    if (SpawnActor("Flyer", x, y, 0)) Actors[size_t(LastSpawned)].Facing = 0;
                    break;
                case tcSentrySpawn:
                    if (SpawnActor("Sentry", x, y, 1)) Actors[size_t(LastSpawned)].Facing = 0;
                    break;
                case tcSpecialSpawn:
                    if (SpawnActor("Treasure", x, y, 1)) {
                        Actors[size_t(LastSpawned)].Frame = 1;
                        Actors[size_t(LastSpawned)].SmallBox = 1;
                    }
                    break;
                case tcTreasureSpawn:
                    if (SpawnActor("Treasure", x, y, 1)) {
                        Actors[size_t(LastSpawned)].Frame = 0;
                        Actors[size_t(LastSpawned)].SmallBox = 1;
                    }
                    break;
                case tcFireworkSpawn:
                    if (SpawnActor("Firework", x, y, 1)) Actors[size_t(LastSpawned)].Facing = 0;
                    break;
                default:
                    break;
            }
        }
    }

    CloseDataFile(m);
    CheckIoResult();
}
