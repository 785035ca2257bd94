// The SDL2 back end. The window's client area follows the display's size;
// frames go through one streaming texture presented with vsync; keys are
// read from SDL's keyboard state and translated to Windows virtual-key codes
// for the game's key table.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Termination.h"

namespace {

// Scancodes of one virtual-key code: at most two (either Shift, either Enter).
struct TKeyScancodes {
    std::array<SDL_Scancode, 2> Codes{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
};

class TSdlBackend : public plat::TBackend {
public:
    TSdlBackend() {
        // SDL's own handlers would turn SIGTERM and SIGINT into a quit event,
        // which nobody reads while a message box is open; the game ends on
        // them at once instead, its box and the box's helper with it.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        vcl::EndOnTerminationSignals();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0)
            throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
        BuildKeyTable();
    }

    ~TSdlBackend() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void ShowWindow(int clientWidth, int clientHeight, int left, int top,
                    const std::string& caption) override {
        if (window_) return;
        caption_ = caption;
        width_ = clientWidth;
        height_ = clientHeight;
        window_ = SDL_CreateWindow(caption_.c_str(), left, top, width_, height_, SDL_WINDOW_SHOWN);
        if (!window_)
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_)
            throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
        // Black until the first frame arrives.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

    void SetClientSize(int width, int height) override {
        // Applied when the next frame is presented, so that setting the height
        // and then the width resizes the window once.
        width_ = width;
        height_ = height;
    }

    void SetCaption(const std::string& text) override {
        caption_ = text;
        if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
    }

    void Present(const uint32_t* pixels, int width, int height) override {
        if (!renderer_ || width <= 0 || height <= 0) return;
        ApplyWindowSize();
        if (!texture_ || textureWidth_ != width || textureHeight_ != height) {
            if (texture_) SDL_DestroyTexture(texture_);
            // 0x00RRGGBB words, no alpha: the texture is copied, not blended.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!texture_) return;
            textureWidth_ = width;
            textureHeight_ = height;
        }
        SDL_UpdateTexture(texture_, nullptr, pixels, width * 4);
        Redraw();
    }

    bool PumpEvents() override {
        ApplyWindowSize();
        // One pump a call; SDL_PollEvent would pump again for every event.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (e.type) {
                case SDL_QUIT:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) break;
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            closed_ = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            active_ = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            active_ = false;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            Redraw();
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_KEYMAPCHANGED:
                    BuildKeyTable();
                    break;
                case SDL_JOYDEVICEADDED:
                    if (!joystick_) joystick_ = SDL_JoystickOpen(e.jdevice.which);
                    break;
                case SDL_JOYDEVICEREMOVED:
                    if (joystick_ && SDL_JoystickInstanceID(joystick_) == e.jdevice.which) {
                        SDL_JoystickClose(joystick_);
                        joystick_ = nullptr;
                        // Another one that is still plugged in takes its place.
                        if (SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
                    }
                    break;
                default:
                    break;
            }
        }
        return !closed_;
    }

    bool IsActive() const override { return active_; }

    bool IsKeyDown(uint32_t virtualKey) const override {
        if (virtualKey >= keyTable_.size()) return false;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (SDL_Scancode sc : keyTable_[virtualKey].Codes)
            if (sc != SDL_SCANCODE_UNKNOWN && int(sc) < count && state[sc]) return true;
        return false;
    }

    plat::TJoystickReading ReadJoystick() override {
        plat::TJoystickReading r;
        if (!joystick_ || !SDL_JoystickGetAttached(joystick_)) return r;
        r.Present = true;
        if (SDL_JoystickNumAxes(joystick_) > 0) r.X = Scale(SDL_JoystickGetAxis(joystick_, 0));
        if (SDL_JoystickNumAxes(joystick_) > 1) r.Y = Scale(SDL_JoystickGetAxis(joystick_, 1));
        const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
        for (int b = 0; b < buttons; ++b)
            if (SDL_JoystickGetButton(joystick_, b)) r.Buttons |= uint32_t(1) << b;
        return r;
    }

    void ShowErrorBox(const std::string& caption, const std::string& text) override {
        // Also on the standard error, for a player who started us from a
        // terminal and for the tests, which cannot read the box.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window_);
    }

    int64_t NowMicroseconds() const override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void SleepUntilMicroseconds(int64_t deadline) override {
        std::this_thread::sleep_until(
            std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
    }

private:
    // SDL's -32768 .. 32767 onto -1000 .. 1000, rounded away from the centre,
    // so that a stick just past half-way (16384, or -16385) reads past 500
    // and the input component's dead zone ends exactly half-way.
    static int Scale(Sint16 v) {
        if (v >= 0) return (int(v) * 1000 + 32766) / 32767;
        return -((-int(v) * 1000 + 32767) / 32768);
    }

    void ApplyWindowSize() {
        if (!window_) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w == width_ && h == height_) return;
        SDL_SetWindowSize(window_, width_, height_);
        // Lets the renderer see the new size before the next frame.
        SDL_PumpEvents();
    }

    void Redraw() {
        if (!renderer_) return;
        // The frame covers the whole client area, so it needs no clearing.
        if (texture_)
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        else
            SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

    // The virtual-key codes the game can bind, by the keys' current layout
    // where SDL knows it (a letter is the key that types it, as on Windows).
    void BuildKeyTable() {
        keyTable_.fill(TKeyScancodes{});
        const auto set = [&](uint32_t vk, SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
            keyTable_[vk].Codes = {a, b};
        };
        const auto byKey = [](SDL_Keycode key, SDL_Scancode fallback) {
            const SDL_Scancode sc = SDL_GetScancodeFromKey(key);
            return sc != SDL_SCANCODE_UNKNOWN ? sc : fallback;
        };
        for (int i = 0; i < 26; ++i)
            set(uint32_t('A' + i), byKey(SDL_Keycode('a' + i), SDL_Scancode(SDL_SCANCODE_A + i)));
        set('0', byKey(SDLK_0, SDL_SCANCODE_0));
        for (int i = 1; i <= 9; ++i)
            set(uint32_t('0' + i),
                byKey(SDL_Keycode('0' + i), SDL_Scancode(SDL_SCANCODE_1 + i - 1)));
        set(0x08, SDL_SCANCODE_BACKSPACE);
        set(0x09, SDL_SCANCODE_TAB);
        set(0x0D, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
        set(0x10, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
        set(0x11, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
        set(0x12, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
        set(0x13, SDL_SCANCODE_PAUSE);
        set(0x14, SDL_SCANCODE_CAPSLOCK);
        set(0x1B, SDL_SCANCODE_ESCAPE);
        set(0x20, SDL_SCANCODE_SPACE);
        set(0x21, SDL_SCANCODE_PAGEUP);
        set(0x22, SDL_SCANCODE_PAGEDOWN);
        set(0x23, SDL_SCANCODE_END);
        set(0x24, SDL_SCANCODE_HOME);
        set(0x25, SDL_SCANCODE_LEFT);
        set(0x26, SDL_SCANCODE_UP);
        set(0x27, SDL_SCANCODE_RIGHT);
        set(0x28, SDL_SCANCODE_DOWN);
        set(0x2D, SDL_SCANCODE_INSERT);
        set(0x2E, SDL_SCANCODE_DELETE);
        // The numeric pad by position, whether NumLock is on or off.
        set(0x60, SDL_SCANCODE_KP_0);
        for (int i = 1; i <= 9; ++i)
            set(uint32_t(0x60 + i), SDL_Scancode(SDL_SCANCODE_KP_1 + i - 1));
        set(0x6A, SDL_SCANCODE_KP_MULTIPLY);
        set(0x6B, SDL_SCANCODE_KP_PLUS);
        set(0x6D, SDL_SCANCODE_KP_MINUS);
        set(0x6E, SDL_SCANCODE_KP_PERIOD);
        set(0x6F, SDL_SCANCODE_KP_DIVIDE);
        for (int i = 0; i < 12; ++i) set(uint32_t(0x70 + i), SDL_Scancode(SDL_SCANCODE_F1 + i));
        set(0xA0, SDL_SCANCODE_LSHIFT);
        set(0xA1, SDL_SCANCODE_RSHIFT);
        set(0xA2, SDL_SCANCODE_LCTRL);
        set(0xA3, SDL_SCANCODE_RCTRL);
        set(0xA4, SDL_SCANCODE_LALT);
        set(0xA5, SDL_SCANCODE_RALT);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string caption_;
    bool active_ = false;
    bool closed_ = false;
    SDL_Joystick* joystick_ = nullptr;
    std::array<TKeyScancodes, 256> keyTable_{};
};

}  // namespace

std::unique_ptr<plat::TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }
