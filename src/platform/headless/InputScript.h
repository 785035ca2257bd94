// The input scripts of the headless driver, the level solutions and their
// solver: one line per run of ticks, a count and the input states held
// through them ("120 Right", "1 Right Up", "30 -"). Blank lines and lines
// starting with '#' are skipped.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/dx/DXComponents.h"
#include "platform/headless/HeadlessBackend.h"

namespace plat {

struct TInputRun {
    long long Count = 0;
    std::vector<dx::TInputState> Held;
};

// "Up", "Down", "Left", "Right", "Button1" .. "Button32".
std::optional<dx::TInputState> InputStateByName(const std::string& name);

// A whole count of ticks, digits only.
std::optional<long long> ParseTickCount(const std::string& text);

// The largest count of one line: it fits in 32 bits, so that no sum of a
// script's counts can overflow.
constexpr long long MaxTickCount = 4294967295LL;

// Reads a script; false at the first bad line, with `error` naming it
// ("LINE: not a count: WORD", "LINE: count does not fit in 32 bits: WORD",
// "LINE: unknown state: WORD").
bool ReadInputScript(std::istream& in, std::vector<TInputRun>& runs, std::string& error);

// Holds exactly these states until the next call: each by the first key that
// the input component's key table gives it, or else through the joystick.
void HoldStates(const std::vector<dx::TInputState>& held, const dx::TDXInput& input,
                THeadlessBackend& backend);

}  // namespace plat
