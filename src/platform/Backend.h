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

// Where the game composes a frame: 0x00RRGGBB pixels, rows one after the
// other (Width pixels each), which the back end shows as they stand.
struct TFrameBuffer {
    uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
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
    // A black frame buffer of this size for the game to draw into, ideally
    // the window's own pixels, so that a frame is drawn once and handed over
    // once. The buffer handed out before is no longer valid.
    virtual TFrameBuffer CreateFrameBuffer(int width, int height) = 0;
    // Shows the frame buffer one to one; waits for the vertical blank where
    // the display has one. Returns the buffer for the next frame: the same
    // one, unless the window had to take new pixels (a size change), which
    // then hold the frame just shown.
    virtual TFrameBuffer PresentFrameBuffer() = 0;
    // The game begins to change the frame buffer after a present: until the
    // next present it holds no frame to show again (a repaint of the window
    // waits for that present instead).
    virtual void FrameBufferChanging() {}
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
