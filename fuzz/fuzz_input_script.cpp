// Input scripts of any bytes: the reader takes a script or names its first
// bad line, and what it takes reads back the same when written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/InputScript.h"

namespace {

std::string StateName(dx::TInputState s) {
    switch (s) {
        case dx::isUp:
            return "Up";
        case dx::isDown:
            return "Down";
        case dx::isLeft:
            return "Left";
        case dx::isRight:
            return "Right";
        default:
            return "Button" + std::to_string(int(s) - int(dx::isButton1) + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<plat::TInputRun> runs;
    std::string error;
    if (!plat::ReadInputScript(in, runs, error)) {
        // "LINE: ...", LINE a whole number from 1.
        const size_t colon = error.find(": ");
        if (colon == std::string::npos || colon == 0 || error[0] == '0') std::abort();
        for (size_t i = 0; i < colon; ++i)
            if (error[i] < '0' || error[i] > '9') std::abort();
        return 0;
    }
    long long total = 0;
    std::string text;
    for (const plat::TInputRun& run : runs) {
        if (run.Count < 0 || run.Count > plat::MaxTickCount) std::abort();
        // No script of lines that fit in memory can overflow the sum.
        if (__builtin_add_overflow(total, run.Count, &total)) std::abort();
        text += std::to_string(run.Count);
        for (dx::TInputState s : run.Held) {
            if (s < dx::isUp || s >= dx::InputStateCount) std::abort();
            text += " " + StateName(s);
        }
        text += "\n";
    }
    std::istringstream again(text);
    std::vector<plat::TInputRun> reread;
    if (!plat::ReadInputScript(again, reread, error) || reread.size() != runs.size()) std::abort();
    for (size_t i = 0; i < runs.size(); ++i)
        if (reread[i].Count != runs[i].Count || reread[i].Held != runs[i].Held) std::abort();
    return 0;
}
