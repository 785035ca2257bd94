// The shipped levels can be finished by people: each recorded solution,
// replayed with a person's sloppy timing, still finishes its level often
// enough. The noise is drawn from a fixed seed, so a run is repeatable.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TimingSlack.h"

namespace {

namespace fs = std::filesystem;
using support::TLevelId;

std::vector<uint8_t> Ticks(std::initializer_list<uint8_t> t) { return t; }

TEST(TimingSlack, NoNoiseKeepsTheScriptAsItIs) {
    const auto held = Ticks({0, 1, 1, 5, 5, 5, 0, 2});
    uint64_t seed = 7;
    EXPECT_EQ(support::Perturb(held, {0, 0}, seed), held);
    EXPECT_EQ(support::HeldPerTick(support::RunsOf(held)), held);
}

TEST(TimingSlack, NoiseMovesChangesWithinTheJitterAndDelaysTheStart) {
    const auto held = Ticks({1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1});
    uint64_t seed = 1;
    bool sawEarly = false, sawLate = false, sawDelay = false;
    for (int n = 0; n < 200; ++n) {
        const auto noisy = support::Perturb(held, {2, 3}, seed);
        ASSERT_GE(noisy.size(), held.size());
        const size_t delay = noisy.size() - held.size();
        ASSERT_LE(delay, 3u);
        sawDelay |= delay > 0;
        // Nothing is held before the late start; the first keys start then.
        for (size_t t = 0; t < delay; ++t) ASSERT_EQ(noisy[t], 0);
        ASSERT_EQ(noisy[delay], 1);
        // The change to Up lands within two ticks of its place.
        size_t up = 0;
        while (noisy[up] != 4) ++up;
        const long moved = long(up) - long(delay) - 8;
        ASSERT_LE(std::abs(moved), 2);
        sawEarly |= moved < 0;
        sawLate |= moved > 0;
    }
    EXPECT_TRUE(sawEarly && sawLate && sawDelay);
}

TEST(TimingSlack, RunsThatCrossShrinkToNothingAndKeepTheirOrder) {
    // Jitter far larger than the runs: whatever is drawn, the keys come in
    // the recorded order (some runs gone) and no tick is added or lost.
    const auto held = Ticks({1, 4, 2, 0, 5});
    uint64_t seed = 3;
    bool sawShrunk = false;
    for (int n = 0; n < 100; ++n) {
        const auto noisy = support::Perturb(held, {5, 0}, seed);
        ASSERT_EQ(noisy.size(), held.size());
        std::vector<uint8_t> order;
        for (uint8_t h : noisy)
            if (order.empty() || order.back() != h) order.push_back(h);
        sawShrunk |= order.size() < held.size();
        // A subsequence of the recorded runs.
        size_t next = 0;
        for (uint8_t h : order) {
            while (next < held.size() && held[next] != h) ++next;
            ASSERT_LT(next, held.size()) << "keys out of order";
            ++next;
        }
    }
    EXPECT_TRUE(sawShrunk);
}

class ShippedLevelSlack : public ::testing::TestWithParam<TLevelId> {};

TEST_P(ShippedLevelSlack, APersonsTimingStillFinishesItOftenEnough) {
    const TLevelId level = GetParam();
    std::vector<plat::TInputRun> script;
    std::string error;
    ASSERT_TRUE(support::ReadScriptFile(
        fs::path(VIRNALO_SOURCE_DIR) / "data" / "solutions" / (level.Name() + ".txt"), script,
        error))
        << error;
    const support::TSlackTarget target = support::SlackTargetOf(level);
    const support::TSlackResult r = support::MeasureSlack(fs::path(VIRNALO_MAPS_DIR), level, script,
                                                          target.Noise, 100, 20261219);
    EXPECT_GE(r.Share(), target.Share)
        << level.Name() << ": " << r.Finished << " of " << r.Runs << " finished with jitter "
        << target.Noise.Jitter << " and start delay " << target.Noise.StartDelay;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevelSlack,
                         ::testing::ValuesIn(support::ShippedLevels()),
                         [](const ::testing::TestParamInfo<TLevelId>& p) {
                             return "Level" + p.param.Name();
                         });

}  // namespace
