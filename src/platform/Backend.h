// The seam between our stand-in components and the machine. The SDL back end
// is the product; the headless one runs the whole game in memory for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// The first joystick as the input component reads it.
struct TJoystickReading {
    bool Present = false;
    int X = 0;             // -1000 .. 1000
    int Y = 0;             // -1000 .. 1000
    uint32_t Buttons = 0;  // bit i set: button i + 1 is down
};

class TBackend {
public:
    virtual ~TBackend() = default;

    // Called once by the application when the main form shows: opens the
    // window with this client size, caption and screen position.
    virtual void ShowWindow(int clientWidth, int clientHeight, int left, int top,
                            const std::string& caption) = 0;
    // Called when the display changes size: the window fits its client area
    // around it.
    virtual void SetClientSize(int width, int height) = 0;
    // Called when the form's caption changes.
    virtual void SetCaption(const std::string& text) = 0;
    // Shows a frame of 0x00RRGGBB pixels one to one; waits for the vertical
    // blank where the display has one.
    virtual void Present(const uint32_t* pixels, int width, int height) = 0;
    // Handles pending window events without blocking; false once the user
    // has closed the window.
    virtual bool PumpEvents() = 0;
    // True while the window is the foreground window (the application is
    // the active one).
    virtual bool IsActive() const = 0;
    // True while a key with this Windows virtual-key code is down.
    virtual bool IsKeyDown(uint32_t virtualKey) const = 0;
    // The first joystick; picks up one plugged in later.
    virtual TJoystickReading ReadJoystick() = 0;
    // Shows an error message with one OK button; returns once it is closed.
    virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
    // A steady clock in microseconds.
    virtual int64_t NowMicroseconds() const = 0;
    // Sleeps until the steady clock reaches the deadline (never spins).
    virtual void SleepUntilMicroseconds(int64_t deadline) = 0;
};

}  // namespace plat
