// Bad progress files: any log.dat, names.dat and misc.dat must read or fail
// with the game's own error, and a won level must then write files that
// read back to what memory holds.
//
// Input layout: bytes 0-1 and 2-3 (little-endian) the lengths of the
// progress part and of the name part, which follow in that order; the rest
// is the treasure file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/GameFixture.h"
#include "FuzzSupport.h"
#include "game/Unit1.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/rtl/RunTime.h"

namespace {

using fuzz_support::WriteFile;

using Game = testing_support::GameFixture;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const size_t logSize = std::min<size_t>(size_t(data[0]) | (size_t(data[1]) << 8), size - 4);
    const size_t namesSize =
        std::min<size_t>(size_t(data[2]) | (size_t(data[3]) << 8), size - 4 - logSize);
    const uint8_t* log = data + 4;
    const uint8_t* names = log + logSize;
    const uint8_t* misc = names + namesSize;
    WriteFile("maps/log.dat", log, logSize);
    WriteFile("maps/names.dat", names, namesSize);
    WriteFile("maps/misc.dat", misc, size - 4 - logSize - namesSize);

    Game g;
    TForm1& f = *g.Form;
    try {
        f.ReadProgressFiles();
    } catch (const rtl::Exception&) {
        return 0;
    }
    // A won level at the last level of world 2: every cell it touches exists.
    f.World = 2;
    f.Level = 9;
    f.SpecialCount = int32_t(size % 4);
    f.LevelTreasure = int32_t(size);
    f.ClearActors();
    f.SpawnActor("Skarvo", 5, 192, 1);
    f.GameMode = 1;
    f.EndLevel();
    Game again;
    again.Form->ReadProgressFiles();  // what was written must read back
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= LevelsPerWorld; ++l)
            if (again.Form->LevelLog[w][l] != f.LevelLog[w][l]) std::abort();
    if (again.Form->TotalTreasure != f.TotalTreasure) std::abort();
    return 0;
}
