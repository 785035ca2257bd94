// Bad progress files: any log.dat, names.dat and misc.dat must read or fail
// with the game's own error; a won level at any world and level must then
// write files that read back to what memory holds, or, when one of its file
// operations fails, leave both files as they were and nothing else behind.
//
// Input layout: bytes 0-1 and 2-3 (little-endian) the lengths of the
// progress part and of the name part; byte 4 the world (1 + byte % 9) and
// byte 5 the level (1 + byte % 9) of the won level; byte 6 the file
// operation of its save that fails (0 for none); then the progress part,
// the name part, and the rest as the treasure file.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/GameFixture.h"
#include "FuzzSupport.h"
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

namespace {

using fuzz_support::WriteFile;
using Game = testing_support::GameFixture;

std::string Content(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("maps")) {
        const std::string name = e.path().filename().string();
        if (name != "log.dat" && name != "names.dat" && name != "misc.dat") names.push_back(name);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t Header = 7;
    if (size < Header) return 0;
    const size_t logSize =
        std::min<size_t>(size_t(data[0]) | (size_t(data[1]) << 8), size - Header);
    const size_t namesSize =
        std::min<size_t>(size_t(data[2]) | (size_t(data[3]) << 8), size - Header - logSize);
    const uint8_t world = uint8_t(1 + data[4] % 9);
    const uint8_t level = uint8_t(1 + data[5] % 9);
    const size_t failing = data[6];
    const uint8_t* log = data + Header;
    const uint8_t* names = log + logSize;
    const uint8_t* misc = names + namesSize;
    for (const auto& name : Leftovers()) std::filesystem::remove_all("maps/" + name);
    WriteFile("maps/log.dat", log, logSize);
    WriteFile("maps/names.dat", names, namesSize);
    WriteFile("maps/misc.dat", misc, size - Header - logSize - namesSize);

    Game g;
    TForm1& f = *g.Form;
    try {
        f.ReadProgressFiles();
    } catch (const rtl::Exception&) {
        return 0;
    }
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= LevelsPerWorld; ++l)
            if (f.LevelNames[size_t(w)][size_t(l)].size() > rtl::MaxLineLength) std::abort();
    const std::string logBefore = Content("maps/log.dat");
    const std::string miscBefore = Content("maps/misc.dat");

    f.World = world;
    f.Level = level;
    f.SpecialCount = int32_t(size % 4);
    f.LevelTreasure = int32_t(size);
    f.ClearActors();
    f.SpawnActor("Skarvo", 5, 192, 1);
    f.GameMode = 1;
    size_t count = 0;
    rtl::SetFileOpHook(
        [&](rtl::TFileOp, const std::string&) { return ++count == failing ? EIO : 0; });
    bool failed = false;
    try {
        f.EndLevel();
    } catch (const rtl::Exception&) {
        failed = true;
    }
    rtl::SetFileOpHook(nullptr);
    if (failed != (failing != 0 && failing <= count)) std::abort();
    if (f.GameMode != 0 || f.LevelTreasure != 0) std::abort();
    if (failed && (Content("maps/log.dat") != logBefore || Content("maps/misc.dat") != miscBefore))
        std::abort();

    Game again;
    again.Form->ReadProgressFiles();  // what is there must read back
    if (!Leftovers().empty()) std::abort();
    if (failed) return 0;
    for (int w = 1; w <= 4; ++w)
        for (int l = 1; l <= LevelsPerWorld; ++l)
            if (again.Form->LevelLog[size_t(w)][size_t(l)] != f.LevelLog[size_t(w)][size_t(l)])
                std::abort();
    if (again.Form->TotalTreasure != f.TotalTreasure) std::abort();
    return 0;
}
