// Bad level files: any map bytes and any water-level text must load or fail
// with the game's own error, never read or write outside Map and Actors.
//
// Input layout: byte 0 holds flags, bytes 1-2 (little-endian) the length of
// the map part, which follows; the rest is the water-level text.
//   flag 1: write a valid water-level file instead, so the map gets reached
//   flag 2: leave the map file out
//   flag 4: keep the map and table from the previous input (a level after a
//           level); otherwise every input starts from a fresh program state
#include <unistd.h>

#include <cstddef>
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

using Game = testing_support::GameFixture;

Game* TheGame = nullptr;
using fuzz_support::WriteFile;

const std::string& ValidWater() {
    static const std::string text = [] {
        std::string s;
        for (int i = 1; i <= 45; ++i) s += std::to_string(i * 3) + "\r\n";
        return s;
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::EnterScratchFolder();
    TheGame = new Game;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TForm1& f = *TheGame->Form;
    const uint8_t flags = size > 0 ? data[0] : 0;
    size_t mapLength = size >= 3 ? size_t(data[1]) | size_t(data[2]) << 8 : 0;
    const size_t header = size >= 3 ? 3 : size;
    if (mapLength > size - header) mapLength = size - header;
    const uint8_t* map = data + header;
    const uint8_t* water = map + mapLength;
    const size_t waterLength = size - header - mapLength;

    if ((flags & 4) == 0) {
        f.Map.fill(0);
        for (TActor& a : f.Actors) a = TActor{};
        f.LastSpawned = 0;
        f.CameraTarget = 0;
        f.MapWidth = 0;
        f.MapHeight = 0;
    }
    f.World = 1;
    f.Level = 1;

    if (flags & 1)
        WriteFile("maps/waterlevel.dat", reinterpret_cast<const uint8_t*>(ValidWater().data()),
                  ValidWater().size());
    else
        WriteFile("maps/waterlevel.dat", water, waterLength);
    std::remove("maps/f.map");
    if ((flags & 2) == 0) WriteFile("maps/f.map", map, mapLength);

    f.ClearActors();
    bool loaded = true;
    try {
        f.LoadLevel("maps\\f.map");
    } catch (const rtl::Exception&) {
        loaded = false;
    }
    if (f.MapWidth > MapSize || f.MapHeight > MapSize) std::abort();

    // Play a few updates on what loaded, with the character pushed about by
    // the map's own bytes, and probe around every actor.
    for (int tick = 1; tick <= 6; ++tick) {
        f.Tick = tick;
        if (loaded && mapLength > 0) {
            const uint8_t b = map[size_t(tick) % mapLength];
            f.Actors[1].GoRight = b & 1;
            f.Actors[1].GoLeft = (b >> 1) & 1;
            f.Actors[1].GoUp = (b >> 2) & 1;
        }
        for (int i = 1; i <= MaxActors; ++i) {
            if (f.Actors[size_t(i)].Alive <= 0) continue;
            f.UpdateActor(i);
            const TActor& a = f.Actors[size_t(i)];
            (void)f.TileBlocked(a.X, a.Y);
            (void)f.TileBlocked(WrapAdd(a.X, 6400), WrapAdd(a.Y, -6400));
            (void)f.ActorsTouch(1, i);
        }
    }
    return 0;
}
