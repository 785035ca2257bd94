// Every frame that the shipped solutions present is as recorded: a change of
// structure must not move one pixel. The table is re-recorded on purpose
// only, with tools/framehash, when art or levels change.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/LevelReplay.h"

namespace {

namespace fs = std::filesystem;

TEST(FrameHashes, EveryRecordedFrameOfTheShippedSolutionsIsUnchanged) {
    std::string error;
    const auto recorded = support::ReadFrameHashTable(
        fs::path(VIRNALO_SOURCE_DIR) / "tests" / "frame_hashes.txt", error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(recorded.empty());
    const auto now = support::RecordFrameHashTable(
        fs::path(VIRNALO_MAPS_DIR), fs::path(VIRNALO_SOURCE_DIR) / "data" / "solutions", error);
    ASSERT_TRUE(error.empty()) << error;

    // Report the first frame that differs in each level and view, not all.
    std::map<std::string, std::string> firstDifference;
    const size_t n = std::min(recorded.size(), now.size());
    for (size_t i = 0; i < n; ++i) {
        const auto& a = recorded[i];
        const auto& b = now[i];
        const std::string key = a.Level + " " + a.View;
        if (!(a == b) && !firstDifference.count(key))
            firstDifference[key] = "recorded tick " + std::to_string(a.Tick) + ", now " + b.Level +
                                   " " + b.View + " tick " + std::to_string(b.Tick);
    }
    for (const auto& [key, what] : firstDifference) ADD_FAILURE() << key << ": " << what;
    EXPECT_EQ(recorded.size(), now.size());
}

}  // namespace
