// One sprite pattern drawn as stored and mirrored: the two must cost the
// same at every optimisation level (run this from a Debug build as well).
#include <benchmark/benchmark.h>

#include "platform/dx/DXImageList.h"

namespace {

void DrawSprites(benchmark::State& state, bool mirrored) {
    dx::TDXImageList list;
    list.BuildPictures();
    const dx::TPictureCollectionItem& walker = list.Items.FindImage("Walker");
    dx::TDirectDrawSurface surface;
    surface.SetSize(320, 240);
    surface.FillSurface(0x336699);
    for (auto _ : state) {
        // A row of walkers across the view, each pattern in turn.
        for (int i = 0; i < 9; ++i) {
            if (mirrored)
                walker.DrawPatternMirrored(surface, i * 35, 100, i % 4);
            else
                walker.DrawPattern(surface, i * 35, 100, i % 4);
        }
        benchmark::DoNotOptimize(surface.Pixels());
    }
}

void BM_DrawPattern(benchmark::State& state) { DrawSprites(state, false); }
void BM_DrawPatternMirrored(benchmark::State& state) { DrawSprites(state, true); }

}  // namespace

BENCHMARK(BM_DrawPattern);
BENCHMARK(BM_DrawPatternMirrored);
