// The program's main block.
#include <cstdio>
#include <exception>
#include <memory>

#include "game/Unit1.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/vcl/Application.h"

#ifdef VIRNALO_BENCH_COUNTER
#include <chrono>
#endif

// Builds the application and its form on an SDL back end and runs it; a standard exception from
// creating the back end or from the run ends in exit code 1.
int main() {
    std::unique_ptr<plat::TBackend> backend;
    try {
        backend = CreateSdlBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Virnalo: %s\n", e.what());
        return 1;
    }
    // Locals are destroyed in reverse order, so the back end outlives both form and application.
    vcl::TApplication Application(*backend);
    std::unique_ptr<TForm1> Form1;

    BootGame(Application, Form1);

#ifdef VIRNALO_BENCH_COUNTER
    // Counts the ticks that reach the game, from the first to the last.
    using Clock = std::chrono::steady_clock;
    long long ticks = 0;
    Clock::time_point first, last;
    // Copied first, because the wrapper replaces this handler and must still call it.
    auto gameTimer = Form1->Game.OnTimer;
    Form1->Game.OnTimer = [&](int32_t lag) {
        last = Clock::now();
        if (ticks++ == 0) first = last;
        gameTimer(lag);
    };
#endif

    try {
        Application.RunApplication();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Virnalo: %s\n", e.what());
        return 1;
    }

#ifdef VIRNALO_BENCH_COUNTER
    // Times are taken as ticks start, so 101 ticks span 100 intervals.
    std::fprintf(stderr, "bench: ticks %lld seconds %.6f\n", ticks,
                 std::chrono::duration<double>(last - first).count());
#endif
    return 0;
}
