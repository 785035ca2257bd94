// Play on a bad level: a fuzzed map, water lines and input script, then a
// few hundred ticks of the real game from the chooser, drawing included.
// Any of it must play or fail with the game's own message, never read or
// write outside the game's tables.
//
// Input layout: byte 0 holds flags, bytes 1-2 and 3-4 (little-endian) the
// lengths of the map part and of the water-level part, which follow in that
// order; the rest is the input script.
//   flag 1: start the world's secret level (X) instead of level 1
//   flag 2: move to world 2 on the chooser first
//   flag 4: double the view on the chooser first
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/GameFixture.h"
#include "FuzzSupport.h"
#include "game/Unit1.h"
#include "platform/headless/InputScript.h"

namespace {

using fuzz_support::WriteFile;

// The ticks of one input after the start, enough to reach the map's far
// cells, shots, crumbling tiles and the end of a level.
constexpr long long PlayTicks = 200;

void WriteText(const char* path, const std::string& text) {
    WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Every level open, so that the chooser can move to world 2.
void WriteProgress() {
    std::string log, names;
    for (int i = 1; i <= 36; ++i) {
        log += "1\r\n";
        names += "Level " + std::to_string(i) + "\r\n";
    }
    WriteText("maps/log.dat", log);
    WriteText("maps/names.dat", names);
    WriteText("maps/misc.dat", "0\r\n");
}

void Press(testing_support::GameFixture& g, dx::TInputState state) {
    plat::HoldStates({state}, g.F().Player1, g.Backend);
    g.RunTicks(1);
    plat::HoldStates({}, g.F().Player1, g.Backend);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t flags = data[0];
    const size_t mapLength = std::min<size_t>(size_t(data[1]) | size_t(data[2]) << 8, size - 5);
    const size_t waterLength =
        std::min<size_t>(size_t(data[3]) | size_t(data[4]) << 8, size - 5 - mapLength);
    const uint8_t* map = data + 5;
    const uint8_t* water = map + mapLength;
    const char* script = reinterpret_cast<const char*>(water + waterLength);
    const size_t scriptLength = size - 5 - mapLength - waterLength;

    WriteProgress();
    for (const char* path : {"maps/1_1.map", "maps/1_X.map", "maps/2_1.map", "maps/2_X.map"})
        WriteFile(path, map, mapLength);
    WriteFile("maps/waterlevel.dat", water, waterLength);

    std::vector<plat::TInputRun> runs;
    std::string error;
    std::istringstream in(std::string(script, scriptLength));
    if (!plat::ReadInputScript(in, runs, error)) runs.clear();

    testing_support::GameFixture g;
    TForm1& f = g.F();
    g.Start();
    g.RunTicks(1);
    if (flags & 2) Press(g, dx::isRight);
    if (flags & 4) Press(g, dx::isButton2);
    Press(g, flags & 1 ? dx::isButton3 : dx::isButton1);

    long long played = 0;
    for (const plat::TInputRun& run : runs) {
        plat::HoldStates(run.Held, f.Player1, g.Backend);
        for (long long i = 0; i < run.Count && played < PlayTicks; ++i, ++played) g.RunTicks(1);
        if (played >= PlayTicks) break;
    }
    plat::HoldStates({}, f.Player1, g.Backend);
    for (; played < PlayTicks; ++played) g.RunTicks(1);

    if (f.MapWidth > MapSize || f.MapHeight > MapSize) std::abort();
    if (f.GameMode != 0 && f.GameMode != 1) std::abort();
    for (int i = 1; i <= MaxActors; ++i)
        if (f.Actors[size_t(i)].Alive > 0 && f.Actors[size_t(i)].Kind.empty()) std::abort();
    return 0;
}
