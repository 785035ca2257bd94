// The SDL2 back end. The window's client area follows the display's size;
// the game draws its frames straight into the window's own pixels (SDL's
// window surface), which are handed over as they stand; keys are read from
// SDL's keyboard state and translated to Windows virtual-key codes for the
// game's key table.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
        // The X input method's compose tables take a long moment to read and
        // serve only text input, which the game never takes (a player's own
        // setting is left alone).
        setenv("XCOMPOSEFILE", "/dev/null", 0);
        // Where SDL shows the window's pixels through the graphics card, it
        // waits for the vertical blank.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
        // Only video before the window: the joystick follows it.
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
        BuildKeyTable();
    }

    ~TSdlBackend() override {
        if (joystick_) SDL_JoystickClose(joystick_);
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
        if (!SDL_GetWindowSurface(window_))
            throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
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

    plat::TFrameBuffer CreateFrameBuffer(int width, int height) override {
        frameWidth_ = std::max(width, 0);
        frameHeight_ = std::max(height, 0);
        own_.clear();
        own_.shrink_to_fit();
        onWindow_ = false;
        pixels_ = WindowPixels();
        if (pixels_) {
            onWindow_ = true;
        } else {
            own_.assign(size_t(frameWidth_) * size_t(frameHeight_), 0);
            pixels_ = own_.data();
        }
        return {pixels_, frameWidth_, frameHeight_};
    }

    plat::TFrameBuffer PresentFrameBuffer() override {
        frameChanging_ = false;
        if (!window_) return {pixels_, frameWidth_, frameHeight_};
        ApplyWindowSize();
        if (onWindow_) {
            if (SDL_UpdateWindowSurface(window_) == 0) return {pixels_, frameWidth_, frameHeight_};
            // The window made new pixels (its size changed behind our back);
            // the old ones live until SDL is asked for the new: keep the frame.
            own_.assign(pixels_, pixels_ + size_t(frameWidth_) * size_t(frameHeight_));
            pixels_ = own_.data();
            onWindow_ = false;
        }
        // A frame in our own memory (after a size change): into the window's
        // pixels when they fit, and from then on drawn there.
        if (uint32_t* window = WindowPixels()) {
            std::memcpy(window, own_.data(), own_.size() * 4);
            own_.clear();
            own_.shrink_to_fit();
            pixels_ = window;
            onWindow_ = true;
        }
        Show();
        return {pixels_, frameWidth_, frameHeight_};
    }

    void FrameBufferChanging() override { frameChanging_ = true; }

    bool PumpEvents() override {
        // The joystick starts with the message loop, while the first tick is
        // still waiting for its interval; one plugged in already then shows
        // up as added.
        if (window_ && !joystickStarted_) {
            joystickStarted_ = true;
            SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        }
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
                            // Only a whole frame: one that a tick is still
                            // drawing (or that a failed tick left) is not.
                            if (!frameChanging_) Show();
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
        // Lets SDL see the new size before the frame buffer is taken.
        SDL_PumpEvents();
    }

    // The window's own pixels when it shows at the frame's size in the
    // game's pixel format (0x00RRGGBB) with its rows packed; else null.
    uint32_t* WindowPixels() {
        if (!window_ || frameWidth_ <= 0 || frameHeight_ <= 0) return nullptr;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != frameWidth_ || h != frameHeight_) return nullptr;
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s || s->w != w || s->h != h || s->format->format != SDL_PIXELFORMAT_RGB888 ||
            s->pitch != w * 4 || SDL_MUSTLOCK(s))
            return nullptr;
        return static_cast<uint32_t*>(s->pixels);
    }

    // The frame into the window as it stands; never moves the frame buffer.
    void Show() {
        if (!window_ || !pixels_) return;
        if (!onWindow_) {
            // The window has another size or pixel format than the frame:
            // it gets the frame converted and scaled to fit.
            SDL_Surface* to = SDL_GetWindowSurface(window_);
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels_, frameWidth_, frameHeight_, 32, frameWidth_ * 4, SDL_PIXELFORMAT_RGB888);
            if (to && from) SDL_BlitScaled(from, nullptr, to, nullptr);
            if (from) SDL_FreeSurface(from);
        }
        SDL_UpdateWindowSurface(window_);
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
    // The frame buffer: the window's pixels, or our own while they differ.
    uint32_t* pixels_ = nullptr;
    std::vector<uint32_t> own_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool onWindow_ = false;
    bool frameChanging_ = false;
    bool joystickStarted_ = false;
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
