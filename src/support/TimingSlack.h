// How much timing slack a level's recorded input has: the input is replayed
// as a person would play it, every change of held keys landing a few ticks
// early or late and the first input of the level a little late, and the
// share of such replays that still finish the level is the measure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/LevelReplay.h"

namespace support {

struct TSlackNoise {
    int Jitter = 0;      // each change of held keys moves by up to this many ticks
    int StartDelay = 0;  // the first input comes up to this many ticks late
};

// What a shipped level must stand: its noise and the share of noisy replays
// (0..1) that must finish it.
struct TSlackTarget {
    TSlackNoise Noise;
    double Share = 1.0;
};
TSlackTarget SlackTargetOf(const TLevelId& id);

// Right, Left and Up held as a mask (bit 0 Right, 1 Left, 2 Up), and back.
uint8_t HeldMask(const std::vector<dx::TInputState>& held);
std::vector<dx::TInputState> HeldStates(uint8_t mask);

// The held states of a script as masks, one entry a tick.
std::vector<uint8_t> HeldPerTick(const std::vector<plat::TInputRun>& script);
std::vector<plat::TInputRun> RunsOf(const std::vector<uint8_t>& held);

// The script as one person might play it: the changes moved and the start
// delayed by draws from `seed`. Runs keep their order; one moved past the
// next shrinks to nothing.
std::vector<uint8_t> Perturb(const std::vector<uint8_t>& held, const TSlackNoise& noise,
                             uint64_t& seed);

struct TSlackResult {
    int Runs = 0;
    int Finished = 0;
    double Share() const { return Runs == 0 ? 0.0 : double(Finished) / Runs; }
};

// Replays the script `runs` times under the noise, each from the chooser in a
// fresh game, on one copy of the shipped maps. A replay finishes when the level
// ends with the next row opened; after the script the last keys stay held a
// while longer, as a player's would.
TSlackResult MeasureSlack(const std::filesystem::path& shippedMaps, const TLevelId& id,
                          const std::vector<plat::TInputRun>& script, const TSlackNoise& noise,
                          int runs, uint64_t seed);

}  // namespace support
