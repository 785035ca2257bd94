// A fresh game on the headless back end, and a scratch folder to run it in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "platform/headless/HeadlessBackend.h"

namespace testing_support {

// Makes a fresh folder with an empty "maps" inside and enters it; leaves and
// removes it at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        char templ[] = "/tmp/virnalo-test-XXXXXX";
        char* made = mkdtemp(templ);
        if (!made) std::abort();
        path_ = made;
        old_ = std::filesystem::current_path();
        std::filesystem::create_directory(path_ / "maps");
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::permissions(path_ / "maps", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    // Writes bytes to a file under the folder ("maps/log.dat").
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(path_ / relative, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

// The program as the main block builds it, on the headless back end.
struct GameFixture {
    plat::THeadlessBackend Backend;
    vcl::TApplication App{Backend};
    std::unique_ptr<TForm1> Form;
    GameFixture() { BootGame(App, Form); }
    TForm1& F() { return *Form; }

    // The window shows: pictures built, DXInitialize run.
    void Start() { App.ShowMainForm(); }
    // Runs n timer ticks through the application's idle processing, 10 ms
    // of the headless clock apart.
    void RunTicks(int n) {
        for (int i = 0; i < n; ++i) {
            Backend.AdvanceClock(10'000);
            App.Idle();
        }
    }
    // Holds or releases the first key that the form's key table binds to a
    // state, as a player would.
    void Hold(dx::TInputState state, bool down = true) {
        Backend.SetKeyDown(Form->Player1.KeyAssigns[state][0], down);
    }
    void Release(dx::TInputState state) { Hold(state, false); }
};

// Play on a hand-made level: the map's rows groundTop to groundBottom - 1
// solid and every other cell empty, the table emptied, Tick 0, world 1's
// level 1 water line at `water`, play on.
inline void StartPlayOnGround(TForm1& f, int width, int height, int groundTop, int groundBottom,
                              int32_t water) {
    f.MapWidth = uint8_t(width);
    f.MapHeight = uint8_t(height);
    for (int c = 0; c < MapSize; ++c)
        for (int r = 0; r < MapSize; ++r)
            f.Cell(c, r) = r >= groundTop && r < groundBottom ? 0 : 255;
    f.WaterLevel[1][1] = water;
    f.ClearActors();
    f.Tick = 0;
    f.GameMode = 1;
}

// The data files of a first start in a scratch folder: level 1 of world 1
// open, 36 names "Name 1".., a total of 0, every water line at `water`.
inline void WriteStartFiles(const ScratchDir& dir, int water = 14) {
    std::string log = "1\r\n", names, waterLines;
    for (int i = 2; i <= 36; ++i) log += "0\r\n";
    for (int i = 1; i <= 36; ++i) names += "Name " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 45; ++i) waterLines += std::to_string(water) + "\r\n";
    dir.Write("maps/log.dat", log);
    dir.Write("maps/names.dat", names);
    dir.Write("maps/misc.dat", "0\r\n");
    dir.Write("maps/waterlevel.dat", waterLines);
}

// A game started, as a first start, in a scratch folder of its own.
struct StartedGame {
    ScratchDir dir;
    GameFixture g;
    TForm1& f = g.F();
    StartedGame() {
        WriteStartFiles(dir);
        g.Start();
    }
};

// A frame put together by a test, doubled as the big view shows it.
inline void Doubled(dx::TDirectDrawSurface& want) {
    dx::TCanvas& canvas = want.SurfaceCanvas();
    canvas.StretchCanvasRect(0, 0, 640, 480, canvas, 0, 0, 320, 240);
    want.ReleaseCanvas();
}

// Empty when the last presented frame equals `want` pixel for pixel; else
// what differs.
inline std::string FrameMismatch(const plat::THeadlessBackend& backend,
                                 const dx::TDirectDrawSurface& want) {
    if (backend.LastFrameWidth != want.Width() || backend.LastFrameHeight != want.Height())
        return "presented " + std::to_string(backend.LastFrameWidth) + " x " +
               std::to_string(backend.LastFrameHeight);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (backend.LastFrame[size_t(y * want.Width() + x)] != want.Pixel(x, y) &&
                wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (wrong == 0) return "";
    return std::to_string(wrong) + " pixels differ, the first at " + std::to_string(firstX) + ", " +
           std::to_string(firstY);
}

// A map file's bytes from rows of cell characters, in the level sources'
// legend (src/game/Cells.h: '.' empty, '#' ground, 'c' crumbling, 'G' goal,
// 'W' walker...); a character outside it is an empty cell.
inline std::string MapBytes(const std::vector<std::string>& rows) {
    auto code = [](char ch) {
        uint8_t c = tcEmpty;
        return LegendCode(ch, c) ? c : uint8_t(tcEmpty);
    };
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    std::string bytes;
    bytes.push_back(char(uint8_t(width)));
    bytes.push_back(char(uint8_t(rows.size())));
    for (size_t c = 0; c < width; ++c)
        for (const auto& r : rows) bytes.push_back(char(code(c < r.size() ? r[c] : '.')));
    return bytes;
}

}  // namespace testing_support
