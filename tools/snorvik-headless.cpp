// The headless driver: runs the real game on the in-memory back end with an
// input script, and prints its state and saves its frames on given ticks.
//
//   snorvik-headless [--dir DIR] [--input FILE] [--ticks N] [--state T]...
//                    [--frame T:PNG]...
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/PngWriter.h"

namespace {

// The span the back end's clock is moved on before a tick: 10,000 microseconds, or 10 ms.
constexpr int64_t TickMicros = 10'000;

// Prints every message box as it is shown.
class TDriverBackend : public plat::THeadlessBackend {
public:
    // The base version still runs first, so its own handling is kept. The flush gets the message
    // out even if the run ends abruptly afterwards.
    void ShowErrorBox(const std::string& caption, const std::string& text) override {
        plat::THeadlessBackend::ShowErrorBox(caption, text);
        std::cout << "message: " << text << '\n' << std::flush;
    }
};

// Ends the process with status 2, apart from the 1 that main returns for a frame it could not
// write. As it does not return, callers may use a checked value straight after the test.
[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "snorvik-headless: " << problem << "\n"
              << "usage: snorvik-headless [--dir DIR] [--input FILE] [--ticks N] [--state T]...\n"
                 "                        [--frame T:PNG]...\n"
                 "  DIR   the folder to run in, holding maps (default: the current folder)\n"
                 "  FILE  one line per run of ticks: a count and the states held,\n"
                 "        e.g. \"120 Right\", \"1 Right Up\", \"30 -\"\n"
                 "  N     ticks to run (default: the sum of the input's counts)\n"
                 "  T     a tick number; 0 is after set-up, before the first tick\n";
    std::exit(2);
}

using plat::TInputRun;

// Returns only if the file opened and parsed; otherwise Usage ends the run with the path and the
// parser's error.
std::vector<TInputRun> ReadInput(const std::string& path) {
    std::ifstream in(path);
    if (!in) Usage("cannot read input file " + path);
    std::vector<TInputRun> runs;
    std::string error;
    if (!plat::ReadInputScript(in, runs, error)) Usage(path + ":" + error);
    return runs;
}

// JSON text: bytes that are not valid UTF-8 are taken as Latin-1.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    // The buffer needs seven bytes: backslash, u, four digits and the terminator. Callers pass
    // single byte values, so four digits suffice.
    const auto hex = [&](unsigned v) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", v);
        out += buf;
    };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            hex(c);
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else {
            // The lead byte gives the sequence length: C2 to DF two, E0 to EF three, F0 to F4
            // four. Bytes 80 to C1 get 0, and F5 to FF first come out as 3, which the next line
            // resets.
            size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
            if (len == 3 && c > 0xEF) len = 0;
            // The length test comes first so that the loop below cannot read past the end of the
            // string.
            bool valid = len != 0 && i + len <= s.size();
            for (size_t k = 1; valid && k < len; ++k)
                valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (valid) {
                out.append(s, i, len);
                i += len;
            } else {
                hex(c);
                ++i;
            }
        }
    }
    return out + "\"";
}

// Builds the whole object in memory and writes it as one line, so the output can be read line by
// line. The int() casts make a field print as a number even if its type is character-sized.
void PrintState(long long tick, TForm1& f, const plat::THeadlessBackend& backend) {
    std::ostringstream o;
    o << "{\"tick\":" << tick << ",\"GameMode\":" << f.GameMode << ",\"World\":" << int(f.World)
      << ",\"Level\":" << int(f.Level) << ",\"ChooserRow\":" << f.ChooserRow
      << ",\"Tick\":" << f.Tick << ",\"CameraX\":" << f.CameraX << ",\"CameraY\":" << f.CameraY
      << ",\"BigView\":" << int(f.BigView) << ",\"LevelTreasure\":" << f.LevelTreasure
      << ",\"SpecialCount\":" << f.SpecialCount << ",\"TotalTreasure\":" << f.TotalTreasure
      << ",\"HudTimer\":" << f.HudTimer << ",\"ArrowFrame\":" << f.ArrowFrame
      << ",\"CameraTarget\":" << f.CameraTarget << ",\"LastSpawned\":" << f.LastSpawned
      << ",\"MapWidth\":" << int(f.MapWidth) << ",\"MapHeight\":" << int(f.MapHeight)
      << ",\"LevelLog\":[";
    // Worlds and levels count from 1 in the game but from 0 in the JSON arrays: LevelLog[2][3] is
    // found at [1][2].
    for (int w = 1; w <= 4; ++w) {
        o << (w > 1 ? ",[" : "[");
        for (int l = 1; l <= LevelsPerWorld; ++l)
            o << (l > 1 ? "," : "") << f.LevelLog[size_t(w)][size_t(l)];
        o << "]";
    }
    o << "],\"caption\":" << JsonString(backend.Caption) << ",\"actors\":[";
    bool first = true;
    for (int slot = 1; slot <= MaxActors; ++slot) {
        const TActor& a = f.Actors[size_t(slot)];
        // Empty slots are left out, so an actor's place in the array is not its slot; the slot
        // number is printed for that reason. The flag first handles the commas, as slot 1 may
        // itself be skipped.
        if (a.Alive <= 0) continue;
        o << (first ? "" : ",") << "{\"slot\":" << slot << ",\"X\":" << a.X << ",\"Y\":" << a.Y
          << ",\"VelX\":" << a.VelX << ",\"VelY\":" << a.VelY << ",\"Facing\":" << int(a.Facing)
          << ",\"Gravity\":" << int(a.Gravity) << ",\"GoRight\":" << int(a.GoRight)
          << ",\"GoLeft\":" << int(a.GoLeft) << ",\"GoUp\":" << int(a.GoUp)
          << ",\"GoDown\":" << int(a.GoDown) << ",\"SmallBox\":" << int(a.SmallBox)
          << ",\"Kind\":" << JsonString(a.Kind) << ",\"Alive\":" << a.Alive
          << ",\"HideTicks\":" << a.HideTicks << ",\"FirstFrame\":" << a.FirstFrame
          << ",\"LastFrame\":" << a.LastFrame << ",\"Frame\":" << a.Frame
          << ",\"Speed\":" << a.Speed << ",\"JumpTimer\":" << a.JumpTimer << ",\"Age\":" << a.Age
          << "}";
        first = false;
    }
    o << "]}";
    std::cout << o.str() << '\n' << std::flush;
}

// What the window shows: the last frame presented, or the back surface
// before anything was presented.
bool SaveFrame(const std::string& path, TForm1& f, const plat::THeadlessBackend& backend) {
    if (backend.FramesPresented > 0)
        return plat::WritePng(path, backend.LastFrame.data(), backend.LastFrameWidth,
                              backend.LastFrameHeight);
    return plat::WritePng(path, f.DX.BackSurface.Pixels(), f.DX.BackSurface.Width(),
                          f.DX.BackSurface.Height());
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    std::string inputPath;
    std::optional<long long> ticks;
    std::map<long long, int> stateTicks;
    std::multimap<long long, std::string> frameTicks;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own index, so the value is not taken for the next option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--dir") {
            dir = value();
        } else if (arg == "--input") {
            inputPath = value();
        } else if (arg == "--ticks") {
            const std::string v = value();
            ticks = plat::ParseTickCount(v);
            if (!ticks) Usage("not a tick count: " + v);
        } else if (arg == "--state") {
            const std::string v = value();
            const auto t = plat::ParseTickCount(v);
            if (!t) Usage("not a tick: " + v);
            // The map serves as a set: naming a tick twice prints its state once. The multimap for
            // frames instead keeps several PNG paths for one tick.
            stateTicks[*t] = 1;
        } else if (arg == "--frame") {
            const std::string v = value();
            const size_t colon = v.find(':');
            const auto t = colon == std::string::npos ? std::nullopt
                                                      : plat::ParseTickCount(v.substr(0, colon));
            // A missing colon leaves t empty, and testing that first keeps npos out of the
            // addition, where it would wrap to 0. "5:" is refused because nothing follows the
            // colon.
            if (!t || colon + 1 >= v.size()) Usage("--frame wants T:PNG, got " + v);
            // The PNG path is taken before entering DIR.
            std::filesystem::path png = std::filesystem::absolute(v.substr(colon + 1));
            frameTicks.emplace(*t, png.string());
        } else {
            Usage("unknown argument: " + arg);
        }
    }

    // The script is read before DIR is entered, so a relative FILE is looked up from the starting
    // folder.
    std::vector<TInputRun> runs;
    if (!inputPath.empty()) runs = ReadInput(inputPath);
    // Without --ticks the script sets the length: counts of 120, 1 and 30 give 151 ticks. With no
    // script either, the total is 0 and only the set-up state can be reported.
    if (!ticks) {
        long long total = 0;
        for (const TInputRun& r : runs) {
            if (__builtin_add_overflow(total, r.Count, &total))
                Usage("the input's counts add up to more ticks than can be run");
        }
        ticks = total;
    }
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
        if (ec) Usage("cannot enter " + dir + ": " + ec.message());
    }

    // Locals are destroyed in reverse order, so the form goes before the application and the
    // application before the back end it was given.
    TDriverBackend backend;
    vcl::TApplication app(backend);
    std::unique_ptr<TForm1> form;
    BootGame(app, form);
    app.ShowMainForm();

    int status = 0;
    // Prints the state before saving that tick's frames. A failed save sets the exit status to 1
    // but lets the run go on.
    const auto report = [&](long long t) {
        if (stateTicks.count(t)) PrintState(t, *form, backend);
        const auto [from, to] = frameTicks.equal_range(t);
        for (auto it = from; it != to; ++it)
            if (!SaveFrame(it->second, *form, backend)) {
                std::cerr << "snorvik-headless: cannot write " << it->second << "\n";
                status = 1;
            }
    };
    report(0);

    size_t run = 0;
    long long leftInRun = runs.empty() ? 0 : runs[0].Count;
    const std::vector<dx::TInputState> none;
    for (long long t = 1; t <= *ticks; ++t) {
        // Reports asked for ticks after an early stop are not produced, and the exit status does
        // not show it.
        if (!form->Game.Enabled()) break;
        // A loop rather than a single step, so runs with a count of 0 are passed over. With counts
        // 2, 0, 3, the third tick moves from run 0 straight to run 2. Past the last run, no states
        // are held.
        while (run < runs.size() && leftInRun == 0) {
            ++run;
            leftInRun = run < runs.size() ? runs[run].Count : 0;
        }
        // The input is put in place before the clock moves and the application runs, so tick t is
        // played with the states scripted for it.
        plat::HoldStates(run < runs.size() ? runs[run].Held : none, form->Player1, backend);
        if (run < runs.size()) --leftInRun;

        backend.AdvanceClock(TickMicros);
        // Stopping here skips both Idle and the report for this tick.
        if (!app.HandleMessages()) break;
        app.Idle();
        report(t);
    }

    app.CloseMainForm();
    return status;
}
