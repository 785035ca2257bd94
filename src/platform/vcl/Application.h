// The application object and the form: window, title, message loop with
// idle processing, and the message box for an error that ends a handler.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.h"

namespace dx {
class TDXDraw;
class TDXTimer;
}  // namespace dx

namespace vcl {

class TForm;

class TApplication {
public:
    explicit TApplication(plat::TBackend& backend) : backend_(backend) {}
    plat::TBackend& Backend() { return backend_; }

    void InitApplication();
    void ApplicationTitle(const std::string& title) { title_ = title; }
    template <class T>
    void CreateMainForm(std::unique_ptr<T>& form) {
        form = std::make_unique<T>(*this);
        mainForm_ = form.get();
    }
    // Shows the main form (setting its display up) and runs the message
    // loop until the window is closed; then takes the display down.
    void RunApplication();

    // Pieces of the loop, for the headless driver.
    void ShowMainForm();    // the window shows and the display sets itself up
    bool HandleMessages();  // false once the window was closed
    // Idle processing: raises a due timer tick (only while active); returns
    // the next deadline or -1.
    int64_t Idle();
    void CloseMainForm();  // the window is destroyed: display taken down

    // Runs a handler; an error that ends it is shown in the message box.
    void RunHandler(const std::function<void()>& handler);
    // The message box text: a full stop is added when the last character
    // comes after "." in character order.
    static std::string MessageBoxText(const std::string& message);
    void ShowException(const std::string& message);

    // Registered by the components themselves.
    void RegisterTimer(dx::TDXTimer* timer) { timer_ = timer; }
    void UnregisterTimer(dx::TDXTimer* timer) {
        if (timer_ == timer) timer_ = nullptr;
    }
    void RegisterDisplay(dx::TDXDraw* display) { display_ = display; }

private:
    plat::TBackend& backend_;
    std::string title_;
    TForm* mainForm_ = nullptr;
    dx::TDXTimer* timer_ = nullptr;
    dx::TDXDraw* display_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool boxOpen_ = false;  // no tick runs while the message box is open
};

class TForm {
public:
    explicit TForm(TApplication& app) : app_(app) {}
    virtual ~TForm() = default;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);  // the window title
    int Left = 192;
    int Top = 133;
    TApplication& Application() { return app_; }

private:
    TApplication& app_;
    std::string caption_;
};

}  // namespace vcl
