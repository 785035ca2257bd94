// The least that a frame can cost through SDL's window pixels on this
// machine, for comparison with the game's own figure: a loop that wakes every
// 10 ms as the game does and, step by step, pumps SDL's events, writes one
// full frame into the window's pixels, and hands them over.
//   present_floor [WIDTH HEIGHT]     (default 320 240)
// Prints the process's CPU time per frame for each step added.
#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

double CpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) * 1e-3;
}

}  // namespace

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 320;
    const int h = argc > 2 ? std::atoi(argv[2]) : 240;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, w, h, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    const std::vector<uint32_t> frame(size_t(w) * size_t(h), 0x336699);
    const char* steps[] = {"wake every 10 ms", "+ pump events", "+ write one whole frame",
                           "+ hand it over"};
    for (int step = 0; step < 4; ++step) {
        auto next = std::chrono::steady_clock::now();
        constexpr int frames = 300;
        const double start = CpuMicros();
        for (int i = 0; i < frames; ++i) {
            next += std::chrono::milliseconds(10);
            if (step >= 1) SDL_PumpEvents();
            if (step >= 2) std::memcpy(surface->pixels, frame.data(), frame.size() * 4);
            if (step >= 3) SDL_UpdateWindowSurface(window);
            std::this_thread::sleep_until(next);
        }
        std::printf("floor %dx%d %-26s %6.1f us CPU per frame\n", w, h, steps[step],
                    (CpuMicros() - start) / frames);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
