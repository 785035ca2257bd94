// The program's main block.
#include <cstdio>
#include <exception>
#include <memory>

#include "game/Unit1.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/vcl/Application.h"

#ifdef VIRNALO_BENCH_COUNTER
#include <time.h>

#include <chrono>
#include <cstdlib>
#endif

int main() {
#ifdef VIRNALO_BENCH_COUNTER
    // The benchmark passes the wall-clock time of its exec, in seconds with
    // a fraction (bash's EPOCHREALTIME), to time the way to the first frame.
    const auto realSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    const auto cpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    const char* execTime = std::getenv("VIRNALO_BENCH_EXEC_TIME");
    // Each step of the start, in milliseconds after exec.
    const auto step = [&](const char* what) {
        if (execTime)
            std::fprintf(stderr, "bench: %s %.3f ms after exec\n", what,
                         (realSeconds() - std::atof(execTime)) * 1e3);
    };
    step("main");
#endif

    std::unique_ptr<plat::TBackend> backend;
    try {
        backend = CreateSdlBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Virnalo: %s\n", e.what());
        return 1;
    }
#ifdef VIRNALO_BENCH_COUNTER
    step("SDL started");
#endif
    vcl::TApplication Application(*backend);
    std::unique_ptr<TForm1> Form1;

    BootGame(Application, Form1);

#ifdef VIRNALO_BENCH_COUNTER
    // Counts the ticks that reach the game, from the first to the last, and
    // the process's CPU time between two ticks of play in a row (what one
    // presented frame of play costs, the idle loop included), per view.
    using Clock = std::chrono::steady_clock;
    long long ticks = 0;
    Clock::time_point first, last;
    long long playFrames[2] = {0, 0};
    double playCpu[2] = {0, 0};
    double lastCpu = 0;
    bool lastWasPlay = false;
    step("form created");
    auto initialize = Form1->DX.OnInitialize;
    Form1->DX.OnInitialize = [&] {
        step("window shown, pictures built");
        initialize();
        step("files read");
    };
    auto gameTimer = Form1->Game.OnTimer;
    TForm1& form = *Form1;
    Form1->Game.OnTimer = [&](int32_t lag) {
        last = Clock::now();
        const bool play = form.GameMode == 1;
        const int view = form.BigView == 1 ? 1 : 0;
        const double cpu = cpuSeconds();
        if (play && lastWasPlay) {
            playFrames[view] += 1;
            playCpu[view] += cpu - lastCpu;
        }
        gameTimer(lag);
        lastWasPlay = play && form.GameMode == 1;
        lastCpu = cpu;
        if (ticks++ == 0) {
            first = last;
            step("first frame");
        }
    };
#endif

    try {
        Application.RunApplication();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Virnalo: %s\n", e.what());
        return 1;
    }

#ifdef VIRNALO_BENCH_COUNTER
    std::fprintf(stderr, "bench: ticks %lld seconds %.6f\n", ticks,
                 std::chrono::duration<double>(last - first).count());
    const char* views[2] = {"normal", "doubled"};
    for (int v = 0; v < 2; ++v)
        if (playFrames[v] > 0)
            std::fprintf(stderr, "bench: play %s frames %lld cpu %.2f us per frame\n", views[v],
                         playFrames[v], playCpu[v] / double(playFrames[v]) * 1e6);
#endif
    return 0;
}
