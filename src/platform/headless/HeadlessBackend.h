// The in-memory back end: no window, a clock that the caller advances, keys
// and a joystick that the caller holds, and a record of what the game showed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace plat {

class THeadlessBackend : public TBackend {
public:
    // What the caller controls.
    void SetKeyDown(uint32_t virtualKey, bool down) {
        if (down)
            keys_.insert(virtualKey);
        else
            keys_.erase(virtualKey);
    }
    void ReleaseAllKeys() { keys_.clear(); }
    void SetJoystick(const TJoystickReading& reading) { joystick_ = reading; }
    void SetActive(bool active) { active_ = active; }
    void AdvanceClock(int64_t micros) { now_ += micros; }
    void RequestClose() { closeRequested_ = true; }

    // What the game did.
    bool WindowShown = false;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::string Caption;
    std::vector<std::string> CaptionHistory;  // every caption change, in order
    std::vector<std::string> Messages;        // every message box text, in order
    std::vector<std::string> MessageTitles;   // and each box's title
    std::vector<uint32_t> LastFrame;          // the frame last presented
    int LastFrameWidth = 0;
    int LastFrameHeight = 0;
    int FramesPresented = 0;

    // TBackend.
    void ShowWindow(int clientWidth, int clientHeight, int, int,
                    const std::string& caption) override {
        WindowShown = true;
        ClientWidth = clientWidth;
        ClientHeight = clientHeight;
        SetCaption(caption);
    }
    void SetClientSize(int width, int height) override {
        ClientWidth = width;
        ClientHeight = height;
    }
    void SetCaption(const std::string& text) override {
        Caption = text;
        CaptionHistory.push_back(text);
    }
    TFrameBuffer CreateFrameBuffer(int width, int height) override {
        frame_.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
        frameWidth_ = std::max(width, 0);
        frameHeight_ = std::max(height, 0);
        return {frame_.data(), frameWidth_, frameHeight_};
    }
    TFrameBuffer PresentFrameBuffer() override {
        LastFrame = frame_;
        LastFrameWidth = frameWidth_;
        LastFrameHeight = frameHeight_;
        ++FramesPresented;
        return {frame_.data(), frameWidth_, frameHeight_};
    }
    bool PumpEvents() override { return !closeRequested_; }
    bool IsActive() const override { return active_; }
    bool IsKeyDown(uint32_t virtualKey) const override { return keys_.count(virtualKey) != 0; }
    TJoystickReading ReadJoystick() override { return joystick_; }
    void ShowErrorBox(const std::string& title, const std::string& text) override {
        Messages.push_back(text);
        MessageTitles.push_back(title);
    }
    int64_t NowMicroseconds() const override { return now_; }
    // The headless clock jumps to the deadline: a test's time passes at once.
    void SleepUntilMicroseconds(int64_t deadline) override {
        if (deadline > now_) now_ = deadline;
    }

protected:
    // The frame buffer that the game draws into.
    std::vector<uint32_t> frame_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

private:
    std::set<uint32_t> keys_;
    TJoystickReading joystick_;
    bool active_ = true;
    bool closeRequested_ = false;
    int64_t now_ = 1'000'000;
};

}  // namespace plat
