// The application object: the main form's window, the message loop with its
// idle processing, and the message box for an error that ends a handler.
#include "platform/vcl/Application.h"

#include <exception>

#include "platform/dx/DXComponents.h"
#include "platform/rtl/RunTime.h"

namespace vcl {

namespace {
// How long the loop rests when no tick is due: short enough for window
// events to feel immediate, long enough never to spin a core.
constexpr int64_t IdleRestMicros = 10'000;
// Spare work (a picture painted) is begun only this long before a tick.
constexpr int64_t SpareWorkMicros = 4'000;
}  // namespace

void TApplication::InitApplication() {
    shown_ = false;
    closed_ = false;
    boxOpen_ = false;
}

void TApplication::ShowMainForm() {
    if (shown_) return;
    shown_ = true;
    const int w = display_ ? display_->Width() : 320;
    const int h = display_ ? display_->Height() : 240;
    const int left = mainForm_ ? mainForm_->Left : 0;
    const int top = mainForm_ ? mainForm_->Top : 0;
    backend_.ShowWindow(w, h, left, top, mainForm_ ? mainForm_->Caption() : title_);
    // The display sets itself up as the window first shows.
    if (display_) RunHandler([this] { display_->Initialize(); });
}

bool TApplication::HandleMessages() {
    if (closed_) return false;
    if (!backend_.PumpEvents()) {
        closed_ = true;
        return false;
    }
    return true;
}

int64_t TApplication::Idle() {
    if (!timer_ || boxOpen_) return -1;
    int64_t next = -1;
    bool finished = false;
    RunHandler([&] {
        next = timer_->DoIdle(backend_.NowMicroseconds());
        finished = true;
    });
    return finished ? next : -1;
}

void TApplication::CloseMainForm() {
    closed_ = true;
    // The window's destruction takes the display down.
    if (display_) RunHandler([this] { display_->Finalize(); });
}

void TApplication::RunApplication() {
    ShowMainForm();
    while (HandleMessages()) {
        const int64_t next = Idle();
        int64_t now = backend_.NowMicroseconds();
        while (display_ && (next < 0 || next - now > SpareWorkMicros) && display_->DoSpareWork())
            now = backend_.NowMicroseconds();
        if (next < 0)
            backend_.SleepUntilMicroseconds(now + IdleRestMicros);
        else if (next > now)
            backend_.SleepUntilMicroseconds(next);
    }
    CloseMainForm();
}

void TApplication::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const rtl::Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(e.what());
    }
}

std::string TApplication::MessageBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void TApplication::ShowException(const std::string& message) {
    boxOpen_ = true;
    try {
        backend_.ShowErrorBox(title_, MessageBoxText(message));
    } catch (...) {
        boxOpen_ = false;
        throw;
    }
    boxOpen_ = false;
}

void TForm::SetCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    app_.Backend().SetCaption(caption_);
}

}  // namespace vcl
