// The display, timer and input components of the game form.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

#include "platform/Backend.h"
#include "platform/dx/DXImageList.h"
#include "platform/dx/Surface.h"

namespace vcl {
class TApplication;
}

namespace dx {

// The display: a back surface presented into the window, which fits itself
// around the display's size.
class TDXDraw {
public:
    explicit TDXDraw(vcl::TApplication& app);
    TDirectDrawSurface BackSurface;
    TDXImageList* ImageList = nullptr;  // built on set-up, freed on take-down
    std::function<void()> OnInitialize;
    std::function<void()> OnFinalize;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Each re-creates the back surface black at the new size and makes the
    // window fit around the display; neither raises an event.
    void SetWidth(int w);
    void SetHeight(int h);
    // The back surface into the window, one to one: the surface's pixels are
    // the window's frame, so presenting hands them over without a copy.
    void PresentFrame();

    // Set-up: surfaces, then pictures, then OnInitialize (which may throw).
    void Initialize();
    // Take-down: OnFinalize, then the pictures are freed. Only after a
    // set-up that raised OnInitialize.
    void Finalize();
    bool Initialized() const { return initialized_; }
    // Spare time before the next tick: paints one picture that the frames so
    // far did not need. False when nothing is left to do.
    bool DoSpareWork() { return ImageList && initialized_ && ImageList->PaintOne(); }

private:
    // The back surface re-created black in a frame buffer of the display's
    // size, which the back end shows as it stands.
    void TakeFrameBuffer();

    vcl::TApplication& app_;
    int width_ = 320;
    int height_ = 240;
    bool initialized_ = false;
};

// The timer: ticks from the application's idle processing, at most once per
// Interval, only while enabled and (ActiveOnly) the application is active.
class TDXTimer {
public:
    explicit TDXTimer(vcl::TApplication& app);
    ~TDXTimer();
    bool Enabled() const { return enabled_; }
    // True restarts the clock: the first tick comes Interval or more later.
    void SetEnabled(bool value);
    int Interval = 10;
    bool ActiveOnly = true;
    // Sender is left out; the argument is the lag count (at least 1).
    std::function<void(int32_t)> OnTimer;

    // Called by the application's idle processing: raises the tick when its
    // deadline has passed (never making up lost ticks) and returns the next
    // deadline in microseconds, or -1 when no tick is due.
    int64_t DoIdle(int64_t nowMicros);

private:
    vcl::TApplication& app_;
    bool enabled_ = false;
    int64_t lastTick_ = 0;  // milliseconds of the backend clock
};

// The 36 input states: Up, Down, Left, Right, Button1 .. Button32.
enum TInputState : int {
    isUp,
    isDown,
    isLeft,
    isRight,
    isButton1,
    isButton2,
    isButton3,
    isButton9 = isButton1 + 8,
    isButton32 = isButton1 + 31,
    InputStateCount
};

class TInputStates {
public:
    bool Contains(TInputState s) const { return bits_.test(size_t(s)); }
    void Include(TInputState s) { bits_.set(size_t(s)); }
    void Exclude(TInputState s) { bits_.reset(size_t(s)); }
    bool Empty() const { return bits_.none(); }
    bool operator==(const TInputStates&) const = default;

private:
    std::bitset<InputStateCount> bits_;
};

// Keyboard and first joystick as input states. A state enters
// PressedStates on a press and leaves on release; one that the game
// removes stays out until released and pressed again.
class TDXInput {
public:
    explicit TDXInput(vcl::TApplication& app);
    // Three virtual-key codes per state (0: none), the form's key table.
    std::array<std::array<uint32_t, 3>, InputStateCount> KeyAssigns{};
    bool ActiveOnly = true;
    int DeadZone = 50;  // percent
    int Range = 1000;
    TInputStates PressedStates;
    TInputStates PolledStates;  // device states at the last poll
    void PollInput();

private:
    vcl::TApplication& app_;
};

}  // namespace dx
