// The display: its back surface, its size, presenting, set-up and take-down.
#include <stdexcept>

#include "platform/dx/DXComponents.h"
#include "platform/vcl/Application.h"

namespace dx {

TDXDraw::TDXDraw(vcl::TApplication& app) : app_(app) {
    BackSurface.SetSize(width_, height_);
    app_.RegisterDisplay(this);
}

void TDXDraw::SetWidth(int w) {
    width_ = w;
    BackSurface.SetSize(width_, height_);
    app_.Backend().SetClientSize(width_, height_);
}

void TDXDraw::SetHeight(int h) {
    height_ = h;
    BackSurface.SetSize(width_, height_);
    app_.Backend().SetClientSize(width_, height_);
}

void TDXDraw::PresentFrame() {
    // The canvas holds the surface while it is taken out.
    if (BackSurface.CanvasTaken())
        throw std::logic_error("PresentFrame while the surface's canvas is taken");
    app_.Backend().Present(BackSurface.Pixels(), BackSurface.Width(), BackSurface.Height());
}

void TDXDraw::Initialize() {
    if (initialized_) return;
    BackSurface.SetSize(width_, height_);
    if (ImageList) ImageList->BuildPictures();
    // Marked before the event: a failing handler still gets its take-down.
    initialized_ = true;
    if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
    if (!initialized_) return;
    initialized_ = false;
    try {
        if (OnFinalize) OnFinalize();
    } catch (...) {
        if (ImageList) ImageList->FreePictures();
        throw;
    }
    if (ImageList) ImageList->FreePictures();
}

}  // namespace dx
