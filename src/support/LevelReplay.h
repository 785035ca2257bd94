// Plays a shipped level from the chooser as a player at the keyboard would,
// on the headless back end: used by the tests, the level solver and the
// frame-hash recorder, so that all of them start and play a level alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputScript.h"

namespace support {

// A shipped level: world 1 or 2, level 1..9, or the world's secret level
// (which plays as level 1 of its world).
struct TLevelId {
    int World = 1;
    int Level = 1;
    bool Secret = false;

    std::string Name() const;  // "1_4", "2_X": the map's and the solution's name
    int Played() const { return Secret ? 1 : Level; }
    // The row that a win opens.
    int NextWorld() const { return Played() == 9 ? World + 1 : World; }
    int NextLevel() const { return Played() == 9 ? 1 : Played() + 1; }
    static std::optional<TLevelId> Parse(const std::string& world, const std::string& level);
};

// Every shipped level, world by world, each world's secret level last.
std::vector<TLevelId> ShippedLevels();

// A folder of its own holding a copy of the shipped level data and the
// progress of a first game; the game runs in it. Removed at the end.
class TScratchMaps {
public:
    explicit TScratchMaps(const std::filesystem::path& shippedMaps);
    ~TScratchMaps();
    TScratchMaps(const TScratchMaps&) = delete;
    TScratchMaps& operator=(const TScratchMaps&) = delete;
    const std::filesystem::path& Path() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path old_;
};

// The program as the main block builds it, on the headless back end, in
// the current folder.
struct TReplayGame {
    plat::THeadlessBackend Backend;
    std::unique_ptr<vcl::TApplication> App;
    std::unique_ptr<TForm1> Form;

    TReplayGame();
    ~TReplayGame();
    // Off: ticks run the rules alone, composing and presenting no frame.
    bool Drawing = true;

    TForm1& F() { return *Form; }
    // One timer tick, 10 ms of the headless clock after the last. Without
    // drawing, an error that ends the tick is kept as a shown message.
    void Tick();
    void Hold(dx::TInputState state, bool down);
    // Holds exactly these states, every other key released.
    void HoldOnly(const std::vector<dx::TInputState>& held);
    // On the chooser: the level's row open and chosen, the view doubled
    // first when asked, then Enter (or X) for one tick. True when play runs.
    bool StartFromChooser(const TLevelId& id, bool doubled = false);
};

// How a script's play ended.
struct TReplayResult {
    bool Started = false;
    bool Won = false;        // the level ended and the next row opened
    int Mark = 0;            // the level's mark after play
    long long EndedAt = -1;  // script ticks played when the level ended, -1 if not
    long long Played = 0;    // script ticks played: the script stops at the level's end
    size_t Messages = 0;     // error boxes shown
};

// Starts the level from the chooser and plays the script from the tick
// after the start until the script or the level ends; `onTick` (if given)
// sees the game after every tick of it.
TReplayResult PlayScript(TReplayGame& game, const TLevelId& id,
                         const std::vector<plat::TInputRun>& script,
                         const std::function<void(long long tick, TReplayGame&)>& onTick = {},
                         bool doubled = false);

// FNV-1a over a presented frame's size and pixels.
uint64_t FrameHash(const std::vector<uint32_t>& pixels, int width, int height);

// Reads a script file; false with `error` set when it cannot be read.
bool ReadScriptFile(const std::filesystem::path& path, std::vector<plat::TInputRun>& runs,
                    std::string& error);

}  // namespace support

namespace support {

// The hashes of the frames that a level's solution presents: every tenth
// script tick and the last one, each as "tick hash".
struct TFrameHash {
    long long Tick = 0;
    uint64_t Hash = 0;
    bool operator==(const TFrameHash&) const = default;
};
std::vector<TFrameHash> SolutionFrameHashes(const std::filesystem::path& shippedMaps,
                                            const TLevelId& id,
                                            const std::vector<plat::TInputRun>& script,
                                            bool doubled);

// The recorded table: every shipped solution at 320 x 240, and a few also
// in the doubled view.
struct TFrameHashRow {
    std::string Level;  // "1_1"
    std::string View;   // "normal" or "doubled"
    long long Tick = 0;
    uint64_t Hash = 0;
    bool operator==(const TFrameHashRow&) const = default;
};
std::vector<TFrameHashRow> RecordFrameHashTable(const std::filesystem::path& shippedMaps,
                                                const std::filesystem::path& solutions,
                                                std::string& error);
std::vector<TFrameHashRow> ReadFrameHashTable(const std::filesystem::path& path,
                                              std::string& error);

}  // namespace support
