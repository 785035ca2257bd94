// The display: its back surface, its size, presenting, set-up and take-down.
#include <stdexcept>
#include <utility>

#include "platform/dx/DXComponents.h"
#include "platform/vcl/Application.h"

namespace dx {

TDXDraw::TDXDraw(vcl::TApplication& app) : app_(app) {
    BackSurface.SetChangeListener([this] { app_.Backend().FrameBufferChanging(); });
    TakeFrameBuffer();
    app_.RegisterDisplay(this);
}

void TDXDraw::TakeFrameBuffer() {
    const plat::TFrameBuffer frame = app_.Backend().CreateFrameBuffer(width_, height_);
    BackSurface.SetStorage(frame.Pixels, frame.Width, frame.Height);
}

void TDXDraw::SetWidth(int w) {
    width_ = w;
    TakeFrameBuffer();
    app_.Backend().SetClientSize(width_, height_);
}

void TDXDraw::SetHeight(int h) {
    height_ = h;
    TakeFrameBuffer();
    app_.Backend().SetClientSize(width_, height_);
}

void TDXDraw::PresentFrame() {
    // The canvas holds the surface while it is taken out.
    if (BackSurface.CanvasTaken())
        throw std::logic_error("PresentFrame while the surface's canvas is taken");
    std::as_const(BackSurface).Pixels();  // writes what is left of a pending fill
    const plat::TFrameBuffer next = app_.Backend().PresentFrameBuffer();
    BackSurface.MoveStorage(next.Pixels);
    BackSurface.MarkShown();
}

void TDXDraw::Initialize() {
    if (initialized_) return;
    TakeFrameBuffer();
    if (ImageList) ImageList->BuildPictures();
    // Marked before the event: a failing handler still gets its take-down.
    initialized_ = true;
    if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
    if (!initialized_) return;
    initialized_ = false;
    // Draws that the surface still holds back need the pictures.
    std::as_const(BackSurface).Pixels();
    try {
        if (OnFinalize) OnFinalize();
    } catch (...) {
        if (ImageList) ImageList->FreePictures();
        throw;
    }
    if (ImageList) ImageList->FreePictures();
}

}  // namespace dx
