// Every frame that the shipped solutions present is as recorded: a change of
// structure must not move one pixel. The table is re-recorded on purpose
// only, with tools/framehash, when art or levels change.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/LevelReplay.h"

namespace {

namespace fs = std::filesystem;
using support::TLevelId;

class FrameHashes : public ::testing::TestWithParam<TLevelId> {};

TEST_P(FrameHashes, EveryRecordedFrameOfTheSolutionIsUnchanged) {
    const TLevelId level = GetParam();
    std::string error;
    const auto table = support::ReadFrameHashTable(
        fs::path(VIRNALO_SOURCE_DIR) / "tests" / "frame_hashes.txt", error);
    ASSERT_TRUE(error.empty()) << error;
    std::vector<plat::TInputRun> script;
    ASSERT_TRUE(support::ReadScriptFile(
        fs::path(VIRNALO_SOURCE_DIR) / "data" / "solutions" / (level.Name() + ".txt"), script,
        error))
        << error;

    for (const std::string view : {"normal", "doubled"}) {
        std::vector<support::TFrameHash> recorded;
        for (const auto& row : table)
            if (row.Level == level.Name() && row.View == view)
                recorded.push_back({row.Tick, row.Hash});
        if (view == "normal") {
            ASSERT_FALSE(recorded.empty()) << "nothing recorded";
        }
        if (recorded.empty()) continue;
        const auto now = support::SolutionFrameHashes(fs::path(VIRNALO_MAPS_DIR), level, script,
                                                      view == "doubled");
        // The first frame that differs says where to look.
        for (size_t i = 0; i < std::min(recorded.size(), now.size()); ++i) {
            if (recorded[i] == now[i]) continue;
            ADD_FAILURE() << view << " view: recorded tick " << recorded[i].Tick << ", now tick "
                          << now[i].Tick << " differs";
            break;
        }
        EXPECT_EQ(recorded.size(), now.size()) << view << " view";
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, FrameHashes, ::testing::ValuesIn(support::ShippedLevels()),
                         [](const ::testing::TestParamInfo<TLevelId>& p) {
                             return "Level" + p.param.Name();
                         });

}  // namespace
