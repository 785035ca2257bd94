// The input component: keyboard through the key table and the first
// joystick, turned into input states with press and release edges.
#include "platform/dx/DXComponents.h"
#include "platform/vcl/Application.h"

namespace dx {

TDXInput::TDXInput(vcl::TApplication& app) : app_(app) {}

void TDXInput::PollInput() {
    plat::TBackend& backend = app_.Backend();
    TInputStates now;
    // Away from the foreground every device reads as idle.
    if (!ActiveOnly || backend.IsActive()) {
        for (int s = 0; s < InputStateCount; ++s)
            for (uint32_t key : KeyAssigns[size_t(s)])
                if (key != 0 && backend.IsKeyDown(key)) now.Include(TInputState(s));

        const plat::TJoystickReading stick = backend.ReadJoystick();
        if (stick.Present) {
            // Centred until the stick is past the dead zone's share of its range.
            const int threshold = Range * DeadZone / 100;
            if (stick.X < -threshold) now.Include(isLeft);
            if (stick.X > threshold) now.Include(isRight);
            if (stick.Y < -threshold) now.Include(isUp);
            if (stick.Y > threshold) now.Include(isDown);
            for (int b = 0; b < 32; ++b)
                if (stick.Buttons & (uint32_t(1) << b)) now.Include(TInputState(isButton1 + b));
        }
    }

    for (int s = 0; s < InputStateCount; ++s) {
        const TInputState state = TInputState(s);
        if (!now.Contains(state))
            PressedStates.Exclude(state);
        else if (!PolledStates.Contains(state))
            PressedStates.Include(state);
    }
    PolledStates = now;
}

}  // namespace dx
