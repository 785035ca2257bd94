// The product's back end: an SDL2 window with its renderer, keyboard,
// joystick, message box and the steady clock.
#pragma once

#include <memory>

#include "platform/Backend.h"

// Initialises SDL's video and joystick parts; throws std::runtime_error with
// SDL's reason when that fails (no display, for one).
std::unique_ptr<plat::TBackend> CreateSdlBackend();
