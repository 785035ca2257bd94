/*
 * Replays recorded key runs on the game form and reports either how play ended or hashes of the
 * frames shown. A TScratchMaps comes first, because the game works in the current folder, and must
 * outlive the TReplayGame built after it. PlayScript then drives that game through
 * StartFromChooser, HoldOnly and Tick, reading the outcome from the form's GameMode and LevelLog.
 * The hash functions sit on top, observing play through the onTick callback. The current folder
 * belongs to the whole process, so two scratch folders must not be in use at once.
 */
#include "support/LevelReplay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

namespace fs = std::filesystem;

namespace support {

std::string TLevelId::Name() const {
    return std::to_string(World) + "_" + (Secret ? std::string("X") : std::to_string(Level));
}

// Exactly one digit is accepted, so "10" and "0" give nullopt, while "2" with "x" gives world 2's
// secret level, named "2_X".
std::optional<TLevelId> TLevelId::Parse(const std::string& world, const std::string& level) {
    TLevelId id;
    if (world != "1" && world != "2") return std::nullopt;
    id.World = world[0] - '0';
    if (level == "X" || level == "x") {
        id.Secret = true;
        id.Level = 1;
    } else if (level.size() == 1 && level[0] >= '1' && level[0] <= '9') {
        id.Level = level[0] - '0';
    } else {
        return std::nullopt;
    }
    return id;
}

std::vector<TLevelId> ShippedLevels() {
    std::vector<TLevelId> levels;
    for (int w = 1; w <= 2; ++w) {
        for (int l = 1; l <= LevelsPerWorld; ++l) levels.push_back({w, l, false});
        levels.push_back({w, 1, true});
    }
    return levels;
}

TScratchMaps::TScratchMaps(const fs::path& shippedMaps) {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array.
    char templ[] = "/tmp/virnalo-replay-XXXXXX";
    const char* made = mkdtemp(templ);
    if (!made) std::abort();
    dir_ = made;
    fs::create_directory(dir_ / "maps");
    for (const auto& entry : fs::directory_iterator(shippedMaps)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".map" || name == "names.dat" || name == "waterlevel.dat")
            fs::copy_file(entry.path(), dir_ / "maps" / name);
    }
    // The progress holds 36 lines, the first "1" and the others "0".
    std::string log = "1\r\n";
    for (int i = 2; i <= 36; ++i) log += "0\r\n";
    std::ofstream(dir_ / "maps" / "log.dat", std::ios::binary) << log;
    std::ofstream(dir_ / "maps" / "misc.dat", std::ios::binary) << "0\r\n";
    // The move comes after the copying, so a relative shippedMaps is still resolved against the
    // caller's folder.
    old_ = fs::current_path();
    fs::current_path(dir_);
}

TScratchMaps::~TScratchMaps() {
    std::error_code ec;
    // The old folder is restored before the removal, and later relative paths work again. The
    // error codes keep a failure from throwing out of the destructor.
    fs::current_path(old_, ec);
    fs::remove_all(dir_, ec);
}

TReplayGame::TReplayGame() {
    App = std::make_unique<vcl::TApplication>(Backend);
    BootGame(*App, Form);
    App->ShowMainForm();
}

TReplayGame::~TReplayGame() {
    // The form keeps a reference to the application, so it goes first.
    Form.reset();
    App.reset();
}

void TReplayGame::Tick() {
    Backend.AdvanceClock(10'000);
    // With drawing, the timer raises the tick from the advanced clock and RunHandler deals with
    // errors; without it, RunTick is called directly and the timer is bypassed.
    if (Drawing) {
        App->Idle();
        return;
    }
    try {
        Form->RunTick(false);
    } catch (const std::exception& e) {
        Backend.Messages.push_back(e.what());
    }
}

void TReplayGame::Hold(dx::TInputState state, bool down) {
    Backend.SetKeyDown(Form->Player1.KeyAssigns[size_t(state)][0], down);
}

void TReplayGame::HoldOnly(const std::vector<dx::TInputState>& held) {
    plat::HoldStates(held, Form->Player1, Backend);
}

bool TReplayGame::StartFromChooser(const TLevelId& id, bool doubled) {
    TForm1& f = F();
    Tick();  // the chooser shows
    if (doubled) {
        Hold(dx::isButton2, true);
        Tick();
        Hold(dx::isButton2, false);
    }
    f.World = uint8_t(id.World);
    // Raises a closed row to 1 so that it can be chosen, but keeps a higher mark already earned.
    int32_t& mark = f.LevelLog[size_t(id.World)][size_t(id.Played())];
    mark = std::max(mark, 1);
    f.ChooserRow = id.Played();
    const dx::TInputState key = id.Secret ? dx::isButton3 : dx::isButton1;
    Hold(key, true);
    Tick();
    Hold(key, false);
    return f.GameMode == 1;
}

TReplayResult PlayScript(TReplayGame& game, const TLevelId& id,
                         const std::vector<plat::TInputRun>& script,
                         const std::function<void(long long, TReplayGame&)>& onTick, bool doubled) {
    TForm1& f = game.F();
    TReplayResult result;
    // Closes the row that a win would open, so a positive mark there afterwards must come from
    // this play. For 1_4 that is row 5 of world 1; for 1_9 it is row 1 of world 2.
    f.LevelLog[size_t(id.NextWorld())][size_t(id.NextLevel())] = 0;
    result.Started = game.StartFromChooser(id, doubled);
    if (!result.Started) return result;
    for (const plat::TInputRun& run : script) {
        game.HoldOnly(run.Held);
        // The mode is checked before each tick, so a level that ends inside a run leaves the rest
        // of it unplayed and uncounted.
        for (long long i = 0; i < run.Count && f.GameMode == 1; ++i) {
            game.Tick();
            ++result.Played;
            if (onTick) onTick(result.Played, game);
        }
    }
    if (f.GameMode != 1) result.EndedAt = result.Played;
    game.HoldOnly({});
    // Leaving play is not enough for a win: a lost level also ends, but its next row stays at 0.
    result.Won = f.GameMode == 0 && f.LevelLog[size_t(id.NextWorld())][size_t(id.NextLevel())] > 0;
    result.Mark = f.LevelLog[size_t(id.World)][size_t(id.Played())];
    result.Messages = game.Backend.Messages.size();
    return result;
}

uint64_t FrameHash(const std::vector<uint32_t>& pixels, int width, int height) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's byte
    // order.
    const auto mix = [&h](uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xFFu;
            h *= 0x100000001b3ull;
        }
    };
    // The size goes in first, so equal pixels laid out as 2 x 8 and 4 x 4 hash differently.
    mix(uint32_t(width));
    mix(uint32_t(height));
    for (uint32_t p : pixels) mix(p);
    return h;
}

bool ReadScriptFile(const fs::path& path, std::vector<plat::TInputRun>& runs, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    if (!plat::ReadInputScript(in, runs, error)) {
        error = path.string() + ":" + error;
        return false;
    }
    return true;
}

std::vector<TFrameHash> SolutionFrameHashes(const fs::path& shippedMaps, const TLevelId& id,
                                            const std::vector<plat::TInputRun>& script,
                                            bool doubled) {
    TScratchMaps dir(shippedMaps);
    TReplayGame game;
    std::vector<TFrameHash> hashes;
    long long total = 0;
    for (const plat::TInputRun& run : script) total += run.Count;
    int presented = 0;
    PlayScript(
        game, id, script,
        [&](long long tick, TReplayGame& g) {
            const bool shown = g.Backend.FramesPresented != presented;
            presented = g.Backend.FramesPresented;
            // A tick that presented no new frame adds nothing. A 25-tick script played to its end
            // can give ticks 10, 20 and 25; if the level ends at 23, only 10 and 20.
            if (shown && (tick % 10 == 0 || tick == total))
                hashes.push_back({tick, FrameHash(g.Backend.LastFrame, g.Backend.LastFrameWidth,
                                                  g.Backend.LastFrameHeight)});
        },
        doubled);
    return hashes;
}

std::vector<TFrameHashRow> RecordFrameHashTable(const fs::path& shippedMaps,
                                                const fs::path& solutions, std::string& error) {
    std::vector<TFrameHashRow> table;
    for (const TLevelId& id : ShippedLevels()) {
        std::vector<plat::TInputRun> script;
        // One unreadable script discards the rows gathered so far, so a partial table is never
        // returned.
        if (!ReadScriptFile(solutions / (id.Name() + ".txt"), script, error)) return {};
        // The doubled view goes through the enlargement on every frame; two
        // levels, one of each world, cover it.
        const bool alsoDoubled = id.Name() == "1_1" || id.Name() == "2_9";
        for (bool doubled : {false, true}) {
            if (doubled && !alsoDoubled) continue;
            for (const TFrameHash& h : SolutionFrameHashes(shippedMaps, id, script, doubled))
                table.push_back({id.Name(), doubled ? "doubled" : "normal", h.Tick, h.Hash});
        }
    }
    return table;
}

std::vector<TFrameHashRow> ReadFrameHashTable(const fs::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return {};
    }
    std::vector<TFrameHashRow> table;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        TFrameHashRow row;
        char level[16], view[16];
        unsigned long long hash = 0;
        // The widths of 15 leave room for the terminating zero in the 16-byte arrays. The hash is
        // read as hexadecimal, and fewer than four fields reject the whole table.
        if (std::sscanf(line.c_str(), "%15s %15s %lld %llx", level, view, &row.Tick, &hash) != 4) {
            error = "bad line: " + line;
            return {};
        }
        row.Level = level;
        row.View = view;
        row.Hash = hash;
        table.push_back(row);
    }
    return table;
}

}  // namespace support
