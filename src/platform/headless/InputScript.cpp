/*
 * Turns script text into runs of held input states, and sets one run's states on the headless back
 * end. ReadInputScript splits each line into words, using ParseTickCount for the count and
 * InputStateByName for the rest. HoldStates then presses a key for each state, or moves the
 * joystick where no key is assigned.
 */
#include "platform/headless/InputScript.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace plat {

std::optional<long long> ParseTickCount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // strtoll reports overflow through errno and never clears it, so an older error would make a
    // good count fail.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

std::optional<dx::TInputState> InputStateByName(const std::string& name) {
    if (name == "Up") return dx::isUp;
    if (name == "Down") return dx::isDown;
    if (name == "Left") return dx::isLeft;
    if (name == "Right") return dx::isRight;
    if (name.rfind("Button", 0) == 0) {
        const auto n = ParseTickCount(name.substr(6));
        // Refusing a leading zero leaves one spelling per button: "Button01" parses as 1 but is no
        // state.
        if (n && *n >= 1 && *n <= 32 && name.substr(6)[0] != '0')
            return dx::TInputState(dx::isButton1 + int(*n) - 1);
    }
    return std::nullopt;
}

bool ReadInputScript(std::istream& in, std::vector<TInputRun>& runs, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        TInputRun run;
        const auto count = ParseTickCount(word);
        // ParseTickCount gives nothing both for a non-number and for digits too large for long
        // long; this tells the two errors apart.
        const bool digits = word.find_first_not_of("0123456789") == std::string::npos;
        if (digits && (!count || *count > MaxTickCount)) {
            error = std::to_string(number) + ": count does not fit in 32 bits: " + word;
            return false;
        }
        if (!count) {
            error = std::to_string(number) + ": not a count: " + word;
            return false;
        }
        run.Count = *count;
        while (words >> word) {
            if (word == "-") continue;
            const auto state = InputStateByName(word);
            if (!state) {
                error = std::to_string(number) + ": unknown state: " + word;
                return false;
            }
            run.Held.push_back(*state);
        }
        // Runs are appended as they are read, so those before a bad line stay in the caller's
        // vector.
        runs.push_back(run);
    }
    return true;
}

void HoldStates(const std::vector<dx::TInputState>& held, const dx::TDXInput& input,
                THeadlessBackend& backend) {
    // Keys from the previous call would otherwise stay down.
    backend.ReleaseAllKeys();
    TJoystickReading stick;
    for (dx::TInputState s : held) {
        uint32_t key = 0;
        for (uint32_t k : input.KeyAssigns[size_t(s)])
            if (k != 0) {
                key = k;
                break;
            }
        if (key != 0) {
            backend.SetKeyDown(key, true);
            continue;
        }
        stick.Present = true;
        const int full = input.Range;
        // Opposite directions share an axis, so the later one in the list wins.
        if (s == dx::isUp) stick.Y = -full;
        if (s == dx::isDown) stick.Y = full;
        if (s == dx::isLeft) stick.X = -full;
        if (s == dx::isRight) stick.X = full;
        // Button3 is isButton1 + 2, so it sets bit 2, value 4.
        if (s >= dx::isButton1) stick.Buttons |= uint32_t(1) << (s - dx::isButton1);
    }
    backend.SetJoystick(stick);
}

}  // namespace plat
