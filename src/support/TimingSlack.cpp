#include "support/TimingSlack.h"

#include <algorithm>

namespace support {

namespace {

// A small generator whose draws are the same on every standard library.
uint64_t NextRandom(uint64_t& state) {
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int Draw(uint64_t& state, int low, int high) {
    return low + int(NextRandom(state) % uint64_t(high - low + 1));
}

// Ticks a player goes on holding the last keys after the recorded input.
constexpr int HoldOnAfterScript = 200;

}  // namespace

uint8_t HeldMask(const std::vector<dx::TInputState>& held) {
    uint8_t mask = 0;
    for (dx::TInputState s : held) {
        if (s == dx::isRight) mask |= 1;
        if (s == dx::isLeft) mask |= 2;
        if (s == dx::isUp) mask |= 4;
    }
    return mask;
}

std::vector<dx::TInputState> HeldStates(uint8_t mask) {
    std::vector<dx::TInputState> held;
    if (mask & 1) held.push_back(dx::isRight);
    if (mask & 2) held.push_back(dx::isLeft);
    if (mask & 4) held.push_back(dx::isUp);
    return held;
}

TSlackTarget SlackTargetOf(const TLevelId& id) {
    if (id.Secret) return {{2, 10}, 0.50};
    if (id.World == 2) return {{2, 10}, 0.75};
    if (id.Level <= 3) return {{4, 50}, 0.95};
    return {{3, 20}, 0.90};
}

std::vector<uint8_t> HeldPerTick(const std::vector<plat::TInputRun>& script) {
    std::vector<uint8_t> held;
    for (const plat::TInputRun& run : script)
        held.insert(held.end(), size_t(run.Count), HeldMask(run.Held));
    return held;
}

std::vector<plat::TInputRun> RunsOf(const std::vector<uint8_t>& held) {
    std::vector<plat::TInputRun> runs;
    uint8_t last = 0xFF;
    for (uint8_t h : held) {
        if (!runs.empty() && h == last) {
            ++runs.back().Count;
        } else {
            runs.push_back({1, HeldStates(h)});
            last = h;
        }
    }
    return runs;
}

std::vector<uint8_t> Perturb(const std::vector<uint8_t>& held, const TSlackNoise& noise,
                             uint64_t& seed) {
    // The runs of equal keys, by the tick each starts on.
    std::vector<std::pair<long, uint8_t>> runs;
    for (size_t t = 0; t < held.size(); ++t)
        if (t == 0 || held[t] != held[t - 1]) runs.push_back({long(t), held[t]});
    if (runs.empty()) return held;

    const long delay = Draw(seed, 0, noise.StartDelay);
    const long end = long(held.size()) + delay;
    // A change moved past either end of the input lands on that end.
    for (size_t i = 1; i < runs.size(); ++i)
        runs[i].first =
            std::clamp(runs[i].first + delay + Draw(seed, -noise.Jitter, noise.Jitter), delay, end);
    // The first run starts the level's input: it is the one that comes late,
    // so nothing is held before it.
    std::vector<uint8_t> out(size_t(delay), 0);
    long from = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        from = std::max(from, i == 0 ? delay : runs[i].first);
        long to = i + 1 < runs.size() ? runs[i + 1].first : end;
        to = std::max(to, from);
        out.insert(out.end(), size_t(to - from), runs[i].second);
        from = to;
    }
    return out;
}

TSlackResult MeasureSlack(const std::filesystem::path& shippedMaps, const TLevelId& id,
                          const std::vector<plat::TInputRun>& script, const TSlackNoise& noise,
                          int runs, uint64_t seed) {
    const std::vector<uint8_t> held = HeldPerTick(script);
    TSlackResult result;
    // One copy of the maps serves every replay: a win saved by one is not
    // seen by the next, which closes the row that a win opens before it
    // starts.
    TScratchMaps dir(shippedMaps);
    for (int n = 0; n < runs; ++n) {
        std::vector<uint8_t> noisy = Perturb(held, noise, seed);
        noisy.insert(noisy.end(), HoldOnAfterScript, noisy.empty() ? 0 : noisy.back());
        TReplayGame game;
        game.Drawing = false;
        const TReplayResult r = PlayScript(game, id, RunsOf(noisy));
        ++result.Runs;
        if (r.Won) ++result.Finished;
    }
    return result;
}

}  // namespace support
