// One whole tick of play, headless: a worst-case level (200 x 200 cells,
// 499 placed actors, the doubled view) and a level of the shipped size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/GameFixture.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteStartFiles;

// A map of width x height: ground in its lower rows, open above, with
// actor codes on the open cells until `actors` are placed.
std::string BuildMap(int width, int height, int actors) {
    std::string bytes;
    bytes.push_back(char(uint8_t(width)));
    bytes.push_back(char(uint8_t(height)));
    const uint8_t kinds[] = {9, 10, 11, 13, 15, 12};
    int placed = 0;
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            uint8_t code = r >= height - 4 ? (r == height - 4 ? 1 : 0) : 255;
            if (code == 255 && c > 0 && r % 3 == 1 && c % 2 == 1 && placed < actors) {
                code = kinds[placed % 6];
                ++placed;
            } else if (code == 255 && r % 7 == 0 && c % 5 == 0) {
                code = 2;  // decorations to draw
            }
            bytes.push_back(char(code));
        }
    }
    return bytes;
}

// The headless back end without its copy of every frame: what is measured
// is the game's own tick, not the test harness keeping frames for checks.
class TBenchBackend : public plat::THeadlessBackend {
public:
    void Present(const uint32_t* pixels, int, int) override {
        benchmark::DoNotOptimize(pixels);
        ++FramesPresented;
    }
};

void RunTicks(benchmark::State& state, int width, int height, int actors, bool bigView) {
    ScratchDir dir;
    WriteStartFiles(dir, height - 2);
    dir.Write("maps/1_1.map", BuildMap(width, height, actors));
    TBenchBackend backend;
    vcl::TApplication app(backend);
    std::unique_ptr<TForm1> form;
    BootGame(app, form);
    app.ShowMainForm();
    TForm1& f = *form;
    if (bigView) {
        f.BigView = 1;
        f.DX.SetHeight(480);
        f.DX.SetWidth(640);
    }
    auto start = [&] {
        f.ClearActors();
        f.SpecialCount = 0;
        f.LoadLevel("maps\\1_1.map");
        f.GameMode = 1;
        f.World = 1;
        f.Level = 1;
    };
    start();
    for (auto _ : state) {
        f.GameTimer(1);
        if (f.GameMode != 1) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
    int live = 0;
    for (int i = 1; i <= MaxActors; ++i) live += f.Actors[i].Alive > 0;
    state.counters["live_actors_at_end"] = live;
}

void BM_TickWorstCase(benchmark::State& state) { RunTicks(state, 200, 200, 499, true); }
void BM_TickShippedSize(benchmark::State& state) { RunTicks(state, 100, 18, 25, false); }

}  // namespace

BENCHMARK(BM_TickWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickShippedSize)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
