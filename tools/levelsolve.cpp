// The level designer's tool: finds an input script that finishes a shipped
// level, taking the treasures that a plan names on the way, and checks a
// script by playing it through the game loop as a player would.
//
//   levelsolve solve MAPS W L PLAN OUT   search on the game's rules; OUT gets
//                                        the script (driver input format)
//   levelsolve check MAPS W L SCRIPT     play SCRIPT from the level's start
//   levelsolve trace MAPS W L SCRIPT     the character, tick by tick
//   levelsolve slack MAPS W L SCRIPT [N [J S]]
//                                        replays SCRIPT N times (100) with a
//                                        person's timing: each change of keys
//                                        up to J ticks early or late, the
//                                        start up to S ticks late (the level's
//                                        target unless given); prints the
//                                        share that finishes the level
//
// MAPS is a built maps folder, W the world, L the level (1..9, or X for the
// world's secret level). A script starts on the tick after the one in which
// the chooser starts the level.
//
// A plan holds one stage per line, reached in order:
//   take C R     the treasure placed at column C, row R (cells from 0)
//   kill C R     the enemy placed there
//   at C R       stand in that cell
//   goal         touch the goal (the last stage)
// and settings for the stages after them: "weight F" (of the distance
// estimate), "bucket N" (ticks of waiting that count as a new state),
// "budget N" (expansions per stage), "durations A B C" (ticks per held
// input), "margin N" (ticks that every shot must stay clear of the
// character by, 0 to allow close calls).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <queue>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/Unit1.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputScript.h"
#include "platform/rtl/RunTime.h"
#include "support/TimingSlack.h"

namespace fs = std::filesystem;
using rtl::SameShortText;

namespace {

// ---------------------------------------------------------------- input --

enum THeld : uint8_t { hNone = 0, hRight = 1, hLeft = 2, hUp = 4 };

std::string HeldText(uint8_t held) {
    std::string s;
    if (held & hRight) s += " Right";
    if (held & hLeft) s += " Left";
    if (held & hUp) s += " Up";
    return s.empty() ? " -" : s;
}

struct TLine {
    int Count = 0;
    uint8_t Held = 0;
};

// A script in the driver's input format; the solver plays Right, Left and
// Up only.
std::vector<TLine> ReadScript(const std::string& path) {
    std::ifstream in(path);
    std::vector<plat::TInputRun> runs;
    std::string error;
    if (!in || !plat::ReadInputScript(in, runs, error)) {
        std::cerr << "levelsolve: cannot read " << path << (error.empty() ? "" : ":" + error)
                  << "\n";
        std::exit(2);
    }
    std::vector<TLine> lines;
    for (const plat::TInputRun& run : runs) {
        TLine line;
        line.Count = int(run.Count);
        for (dx::TInputState s : run.Held) {
            if (s == dx::isRight) line.Held |= hRight;
            if (s == dx::isLeft) line.Held |= hLeft;
            if (s == dx::isUp) line.Held |= hUp;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<uint8_t> Expand(const std::vector<TLine>& lines) {
    std::vector<uint8_t> ticks;
    for (const TLine& l : lines) ticks.insert(ticks.end(), size_t(l.Count), l.Held);
    return ticks;
}

std::vector<TLine> Compress(const std::vector<uint8_t>& ticks) {
    std::vector<TLine> lines;
    for (uint8_t h : ticks) {
        if (!lines.empty() && lines.back().Held == h)
            ++lines.back().Count;
        else
            lines.push_back({1, h});
    }
    return lines;
}

// -------------------------------------------------------------- the game --

// A game in a folder of its own, holding a copy of the maps.
struct TGame {
    fs::path Dir;
    plat::THeadlessBackend Backend;
    std::unique_ptr<vcl::TApplication> App;
    std::unique_ptr<TForm1> Form;

    explicit TGame(const fs::path& maps) {
        char templ[] = "/tmp/levelsolve-XXXXXX";
        Dir = mkdtemp(templ);
        fs::copy(maps, Dir / "maps", fs::copy_options::recursive);
        fs::current_path(Dir);
        App = std::make_unique<vcl::TApplication>(Backend);
        App->InitApplication();
        App->ApplicationTitle("Virnalo");
        App->CreateMainForm(Form);
        App->ShowMainForm();
    }
    ~TGame() {
        Form.reset();
        App.reset();
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(Dir, ec);
    }
    TForm1& F() { return *Form; }
    void Hold(dx::TInputState s, bool down) {
        Backend.SetKeyDown(Form->Player1.KeyAssigns[size_t(s)][0], down);
    }
    void HoldOnly(uint8_t held) {
        Hold(dx::isRight, held & hRight);
        Hold(dx::isLeft, held & hLeft);
        Hold(dx::isUp, held & hUp);
    }
    void Tick() {
        Backend.AdvanceClock(10'000);
        App->Idle();
    }
};

struct TLevelId {
    int World = 1;
    int Level = 1;
    bool Secret = false;
    std::string Name() const {
        return std::to_string(World) + "_" + (Secret ? std::string("X") : std::to_string(Level));
    }
};

// Starts the level from the chooser as a player would: the row open and
// chosen, then Enter (or X for the secret level) for one tick.
void StartFromChooser(TGame& g, const TLevelId& id) {
    TForm1& f = g.F();
    g.Tick();  // the chooser shows
    f.World = uint8_t(id.World);
    f.LevelLog[size_t(id.World)][size_t(id.Level)] =
        std::max(f.LevelLog[size_t(id.World)][size_t(id.Level)], 1);
    f.ChooserRow = id.Level;
    const dx::TInputState key = id.Secret ? dx::isButton3 : dx::isButton1;
    g.Hold(key, true);
    g.Tick();
    g.Hold(key, false);
}

// ------------------------------------------------- the rules, without art --

enum class TOutcome { Playing, Won, Lost, Ended };

// One play step as the game runs it, minus the drawing: the same requests,
// the same actor pass and the same rules of play, in the same order.
TOutcome LogicStep(TForm1& f, uint8_t held, const std::vector<int>& crumbleCells) {
    f.Tick = WrapAdd(f.Tick, 1);
    TActor& first = f.Actors[1];
    if (held & hRight) first.GoRight = 1;
    if (held & hLeft) first.GoLeft = 1;
    if ((held & hUp) && f.TileBlocked(first.X, WrapAdd(first.Y, 1))) first.GoUp = 1;

    for (int32_t i = 1; i <= MaxActors; ++i) {
        if (f.Actors[size_t(i)].Alive <= 0) continue;
        f.UpdateActor(i);
        if (f.GameMode == 0) return TOutcome::Ended;
        TActor& a = f.Actors[size_t(i)];
        if (a.HideTicks > 0) a.HideTicks -= 1;
    }
    {
        const int64_t row = (int64_t(f.Actors[1].Y) + 39) / 32;
        for (int64_t column :
             {(int64_t(f.Actors[1].X) + 26) / 32, (int64_t(f.Actors[1].X) + 5) / 32}) {
            if (column < 0 || column >= MapSize || row < 0 || row >= MapSize) continue;
            uint8_t& cell = f.Cell(int(column), int(row));
            if (cell == 4) cell = 5;
        }
    }
    for (int32_t i = 2; i <= MaxActors; ++i) {
        const TActor& a = f.Actors[size_t(i)];
        if (!(f.Actors[1].Alive > 0 && a.Alive > 0 && a.X > 0 && a.Y > 0 &&
              SameShortText(f.Actors[1].Kind, "Skarvo")))
            continue;
        if (a.X > (int32_t(f.MapWidth) - 3) * 32 || a.Y > (int32_t(f.MapHeight) - 3) * 32) {
            f.KillActor(i);
            continue;
        }
        if (!f.ActorsTouch(1, i)) continue;
        const std::string& k = a.Kind;
        if (k == "Goal") return TOutcome::Won;
        if (k == "Walker" || k == "Treasure" || k == "Flyer" || k == "Sentry" || k == "Firework")
            f.KillActor(i);
        else if (k == "WalkerShot" || k == "FlyerShot" || k == "SentryShot" ||
                 k == "FireworkShot" || k == "FireworkShot2")
            f.KillActor(1);
    }
    if (f.Actors[1].Alive <= 0) return TOutcome::Lost;
    if (SameShortText(f.Actors[1].Kind, "Skarvo") && f.Actors[1].Y > f.WaterDepth())
        return TOutcome::Lost;
    if (f.Tick % 5 == 0) {
        for (int idx : crumbleCells) {
            uint8_t& cell = f.Map[size_t(idx)];
            if (cell == 7)
                cell = 255;
            else if (cell == 6)
                cell = 7;
            else if (cell == 5)
                cell = 6;
        }
    }
    return TOutcome::Playing;
}

// --------------------------------------------------------- snapshots --

const std::vector<std::string> kKinds = {
    "Empty",     "Skarvo",     "Walker",       "Flyer",         "Sentry", "Firework", "WalkerShot",
    "FlyerShot", "SentryShot", "FireworkShot", "FireworkShot2", "Fall",   "Treasure", "Goal"};

uint8_t KindIndex(const std::string& k) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i] == k) return uint8_t(i);
    std::cerr << "levelsolve: unknown kind " << k << "\n";
    std::exit(1);
}

bool IsShot(uint8_t kind) { return kind >= 6 && kind <= 10; }

struct TSlot {
    int32_t X, Y, VelX, VelY;
    uint8_t Facing, Gravity, GoRight, GoLeft, GoUp, GoDown, SmallBox, Kind;
    int32_t Alive, HideTicks, FirstFrame, LastFrame, Frame, Speed, JumpTimer, Age;
    bool operator==(const TSlot&) const = default;
};

TSlot Pack(const TActor& a) {
    return {a.X,         a.Y,         a.VelX,       a.VelY,      a.Facing,   a.Gravity,
            a.GoRight,   a.GoLeft,    a.GoUp,       a.GoDown,    a.SmallBox, KindIndex(a.Kind),
            a.Alive,     a.HideTicks, a.FirstFrame, a.LastFrame, a.Frame,    a.Speed,
            a.JumpTimer, a.Age};
}

void Unpack(const TSlot& s, TActor& a) {
    a.X = s.X;
    a.Y = s.Y;
    a.VelX = s.VelX;
    a.VelY = s.VelY;
    a.Facing = s.Facing;
    a.Gravity = s.Gravity;
    a.GoRight = s.GoRight;
    a.GoLeft = s.GoLeft;
    a.GoUp = s.GoUp;
    a.GoDown = s.GoDown;
    a.SmallBox = s.SmallBox;
    if (a.Kind != kKinds[s.Kind]) a.Kind = kKinds[s.Kind];
    a.Alive = s.Alive;
    a.HideTicks = s.HideTicks;
    a.FirstFrame = s.FirstFrame;
    a.LastFrame = s.LastFrame;
    a.Frame = s.Frame;
    a.Speed = s.Speed;
    a.JumpTimer = s.JumpTimer;
    a.Age = s.Age;
}

struct TSnapshot {
    std::vector<TSlot> Slots;  // 1 .. n; the slots after them are as loaded
    std::vector<uint8_t> Crumble;
    int32_t Tick = 0, LastSpawned = 0, CameraTarget = 0, LevelTreasure = 0, SpecialCount = 0,
            HudTimer = 0;
};

// The level as loaded, and the means to put the game back into any state
// that the search has seen.
struct TWorld {
    TForm1& F;
    std::vector<TSlot> Pristine;  // slots 1..500 right after the load
    std::vector<int> CrumbleCells;
    std::vector<uint8_t> PristineCrumble;
    explicit TWorld(TForm1& f) : F(f) {
        for (int i = 1; i <= MaxActors; ++i) Pristine.push_back(Pack(f.Actors[size_t(i)]));
        for (int c = 0; c < f.MapWidth; ++c)
            for (int r = 0; r < f.MapHeight; ++r)
                if (f.Cell(c, r) >= 4 && f.Cell(c, r) <= 7) {
                    CrumbleCells.push_back(c * MapSize + r);
                    PristineCrumble.push_back(f.Cell(c, r));
                }
    }
    // Whether a slot is still as the load left it; the numbers first, as
    // they differ far more often than the kind.
    bool AsLoaded(int i) const {
        const TActor& a = F.Actors[size_t(i)];
        const TSlot& p = Pristine[size_t(i - 1)];
        return a.Alive == p.Alive && a.Age == p.Age && a.X == p.X && a.Y == p.Y &&
               a.Frame == p.Frame && a.Facing == p.Facing && a.FirstFrame == p.FirstFrame &&
               a.LastFrame == p.LastFrame && a.HideTicks == p.HideTicks && a.Speed == p.Speed &&
               a.JumpTimer == p.JumpTimer && a.VelX == p.VelX && a.VelY == p.VelY &&
               a.Gravity == p.Gravity && a.GoRight == p.GoRight && a.GoLeft == p.GoLeft &&
               a.GoUp == p.GoUp && a.GoDown == p.GoDown && a.SmallBox == p.SmallBox &&
               a.Kind == kKinds[p.Kind];
    }
    int HighestChanged() const {
        int n = MaxActors;
        while (n > 1 && AsLoaded(n)) --n;
        return n;
    }
    TSnapshot Take() {
        TSnapshot s;
        const int n = HighestChanged();
        for (int i = 1; i <= n; ++i) s.Slots.push_back(Pack(F.Actors[size_t(i)]));
        for (int idx : CrumbleCells) s.Crumble.push_back(F.Map[size_t(idx)]);
        s.Tick = F.Tick;
        s.LastSpawned = F.LastSpawned;
        s.CameraTarget = F.CameraTarget;
        s.LevelTreasure = F.LevelTreasure;
        s.SpecialCount = F.SpecialCount;
        s.HudTimer = F.HudTimer;
        return s;
    }
    void Put(const TSnapshot& s) {
        const int n = int(s.Slots.size());
        const int dirty = HighestChanged();
        for (int i = 1; i <= n; ++i) Unpack(s.Slots[size_t(i - 1)], F.Actors[size_t(i)]);
        for (int i = n + 1; i <= dirty; ++i) Unpack(Pristine[size_t(i - 1)], F.Actors[size_t(i)]);
        for (size_t k = 0; k < CrumbleCells.size(); ++k)
            F.Map[size_t(CrumbleCells[k])] = s.Crumble[k];
        F.Tick = s.Tick;
        F.LastSpawned = s.LastSpawned;
        F.CameraTarget = s.CameraTarget;
        F.LevelTreasure = s.LevelTreasure;
        F.SpecialCount = s.SpecialCount;
        F.HudTimer = s.HudTimer;
        F.GameMode = 1;
    }
};

// ------------------------------------------------------------ the plan --

struct TStage {
    enum { Take, Kill, At, Goal } What = Goal;
    int Col = 0, Row = 0;
    int Slot = 0;  // of the placed actor, for Take and Kill
    double Weight = 2.0;
    int Bucket = 32;
    long Budget = 100000;
    std::vector<int> Durations{1, 4, 12};
    int Margin = 0;
    std::string Text;
};

std::vector<TStage> ReadPlan(const std::string& path, const TWorld& w) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "levelsolve: cannot read plan " << path << "\n";
        std::exit(2);
    }
    std::vector<TStage> stages;
    TStage settings;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string w0;
        if (!(words >> w0) || w0[0] == '#') continue;
        if (w0 == "weight") {
            words >> settings.Weight;
            continue;
        }
        if (w0 == "bucket") {
            words >> settings.Bucket;
            continue;
        }
        if (w0 == "budget") {
            words >> settings.Budget;
            continue;
        }
        if (w0 == "margin") {
            words >> settings.Margin;
            continue;
        }
        if (w0 == "durations") {
            settings.Durations.clear();
            int d;
            while (words >> d) settings.Durations.push_back(d);
            continue;
        }
        TStage s = settings;
        s.Text = text;
        if (w0 == "goal") {
            s.What = TStage::Goal;
        } else {
            words >> s.Col >> s.Row;
            if (w0 == "take")
                s.What = TStage::Take;
            else if (w0 == "kill")
                s.What = TStage::Kill;
            else if (w0 == "at")
                s.What = TStage::At;
            else {
                std::cerr << "levelsolve: bad plan line: " << text << "\n";
                std::exit(2);
            }
            if (s.What != TStage::At) {
                for (int i = 2; i <= MaxActors; ++i) {
                    const TSlot& p = w.Pristine[size_t(i - 1)];
                    if (p.Alive > 0 && p.X == s.Col * 32 && p.Y == s.Row * 32 - 9) s.Slot = i;
                }
                if (s.Slot == 0) {
                    std::cerr << "levelsolve: no actor placed at " << s.Col << " " << s.Row << "\n";
                    std::exit(2);
                }
            }
        }
        stages.push_back(s);
    }
    return stages;
}

bool StageDone(const TStage& s, TForm1& f, TOutcome out) {
    const TActor& c = f.Actors[1];
    switch (s.What) {
        case TStage::Goal:
            return out == TOutcome::Won;
        case TStage::Take:
            return f.Actors[size_t(s.Slot)].Kind != "Treasure";
        case TStage::Kill: {
            const std::string& k = f.Actors[size_t(s.Slot)].Kind;
            return k != "Walker" && k != "Flyer" && k != "Sentry" && k != "Firework";
        }
        case TStage::At:
            return (c.X + 16) / 32 == s.Col && (c.Y + 24) / 32 == s.Row &&
                   f.TileBlocked(c.X, c.Y + 1);
    }
    return false;
}

// Where the stage's target stands now, in map pixels of its corner.
std::pair<int, int> TargetOf(const TStage& s, TForm1& f) {
    if (s.What == TStage::At) return {s.Col * 32 - 16 + 5, s.Row * 32 - 24 + 5};
    if (s.What == TStage::Goal) {
        for (int i = 2; i <= MaxActors; ++i)
            if (f.Actors[size_t(i)].Alive > 0 && f.Actors[size_t(i)].Kind == "Goal")
                return {f.Actors[size_t(i)].X, f.Actors[size_t(i)].Y};
    }
    return {f.Actors[size_t(s.Slot)].X, f.Actors[size_t(s.Slot)].Y};
}

// True when some shot comes closer to the character than the margin asks.
bool TooClose(TForm1& f, int margin) {
    if (margin <= 0) return false;
    const TActor& c = f.Actors[1];
    for (int i = 2; i <= MaxActors; ++i) {
        const TActor& a = f.Actors[size_t(i)];
        if (a.Alive <= 0) continue;
        const uint8_t k = KindIndex(a.Kind);
        if (!IsShot(k)) continue;
        // Each side of the gap closes by at most 3 + 2 px a tick.
        if (std::abs(a.X - c.X) < 21 + 5 * margin && std::abs(a.Y - c.Y) < 21 + 5 * margin)
            return true;
    }
    return false;
}

// ---------------------------------------------------------- the search --

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t StateKey(TForm1& f, const TWorld& w, int32_t g, int bucket) {
    const TActor& c = f.Actors[1];
    uint64_t h = Mix(0, uint64_t(uint32_t(c.X)));
    h = Mix(h, uint64_t(uint32_t(c.Y)));
    h = Mix(h, uint64_t(c.JumpTimer));
    h = Mix(h, uint64_t(g / std::max(bucket, 1)));
    h = Mix(h, uint64_t(f.SpecialCount));
    for (int i = 2; i <= MaxActors; ++i) {
        const TActor& a = f.Actors[size_t(i)];
        if (a.Alive > 0 && (a.Kind == "Walker" || a.Kind == "Flyer" || a.Kind == "Sentry" ||
                            a.Kind == "Firework" || a.Kind == "Treasure"))
            h = Mix(h, uint64_t(i));
    }
    // A crumbling cell counts as whole, falling or gone.
    for (int idx : w.CrumbleCells) {
        const uint8_t cell = f.Map[size_t(idx)];
        h = Mix(h, cell == 4 ? 0u : cell == 255 ? 2u : 1u);
    }
    return h;
}

// Finds held inputs that take the game from its present state through all
// the stages in turn, in one search, so that a stage reached in a way that
// dooms the next is given up for another. Appends them to `ticks`.
bool SolvePlan(TWorld& w, const std::vector<TStage>& stages, std::vector<uint8_t>& ticks) {
    TForm1& f = w.F;
    const int last = int(stages.size());
    // What is left after stage k: the walk between the later targets.
    std::vector<double> tail(size_t(last) + 1, 0.0);
    {
        const TSnapshot here = w.Take();
        for (int k = last - 2; k >= 0; --k) {
            const auto [ax, ay] = TargetOf(stages[size_t(k)], f);
            const auto [bx, by] = TargetOf(stages[size_t(k + 1)], f);
            tail[size_t(k)] =
                tail[size_t(k + 1)] + std::abs(ax - bx) / 2.0 + std::abs(ay - by) / 4.0;
        }
        w.Put(here);
    }
    long budget = 0;
    for (const TStage& st : stages) budget = std::max(budget, st.Budget);

    struct TPlanNode {
        int Parent;
        uint8_t Held;
        uint8_t Count;
        uint8_t Stage;
        int32_t G;
    };
    std::vector<TPlanNode> nodes;
    std::unordered_map<int, TSnapshot> open;
    std::unordered_set<uint64_t> seen;
    using TEntry = std::pair<double, int>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> heap;

    const auto estimate = [&](int32_t g, int k) {
        const TStage& st = stages[size_t(k)];
        const auto [tx, ty] = TargetOf(st, f);
        const TActor& c = f.Actors[1];
        const double dx = std::max(0, std::abs(tx - c.X) - 20);
        const double dy = std::max(0, std::abs(ty - c.Y) - 20);
        return g + st.Weight * (dx / 2.0 + dy / 4.0 + tail[size_t(k)]);
    };
    const auto key = [&](int32_t g, int k) {
        return Mix(StateKey(f, w, g, stages[size_t(k)].Bucket), uint64_t(k));
    };

    nodes.push_back({-1, 0, 0, 0, 0});
    open.emplace(0, w.Take());
    heap.push({estimate(0, 0), 0});
    seen.insert(key(0, 0));
    const uint8_t helds[] = {hRight, hNone, hLeft, hRight | hUp, hUp, hLeft | hUp};

    long expanded = 0;
    int found = -1;
    int bestStage = 0;
    while (!heap.empty() && expanded < budget && found < 0) {
        const int n = heap.top().second;
        heap.pop();
        auto it = open.find(n);
        if (it == open.end()) continue;
        const TSnapshot base = std::move(it->second);
        open.erase(it);
        const int k0 = nodes[size_t(n)].Stage;
        const TStage& st = stages[size_t(k0)];
        ++expanded;
        if (expanded % 20000 == 0) {
            w.Put(base);
            std::cerr << "    " << expanded << " expansions, open " << open.size() << ", stage "
                      << k0 << " at X " << f.Actors[1].X << " Y " << f.Actors[1].Y << " tick "
                      << nodes[size_t(n)].G << "\n";
        }
        for (uint8_t held : helds) {
            for (int dur : st.Durations) {
                w.Put(base);
                bool dead = false;
                int k = k0;
                int used = 0;
                for (int t = 1; t <= dur; ++t) {
                    const TOutcome out = LogicStep(f, held, w.CrumbleCells);
                    used = t;
                    if (StageDone(stages[size_t(k)], f, out)) {
                        ++k;
                        break;  // a new stage starts a new node
                    }
                    if (out != TOutcome::Playing || TooClose(f, stages[size_t(k)].Margin)) {
                        dead = true;
                        break;
                    }
                }
                if (dead) continue;
                const int32_t g = nodes[size_t(n)].G + used;
                const int id = int(nodes.size());
                if (k == last) {
                    nodes.push_back({n, held, uint8_t(used), uint8_t(k), g});
                    found = id;
                    break;
                }
                if (!seen.insert(key(g, k)).second) continue;
                nodes.push_back({n, held, uint8_t(used), uint8_t(k), g});
                if (k > bestStage) {
                    bestStage = k;
                    std::cerr << "  stage '" << stages[size_t(k - 1)].Text
                              << "' first reached at tick " << g << " after " << expanded
                              << " expansions\n";
                }
                open.emplace(id, w.Take());
                heap.push({estimate(g, k), id});
            }
            if (found >= 0) break;
        }
    }
    if (found < 0) {
        std::cerr << "  NOT solved after " << expanded << " expansions; stuck at stage '"
                  << stages[size_t(bestStage)].Text << "'\n";
        return false;
    }
    std::vector<uint8_t> path;
    for (int n = found; n > 0; n = nodes[size_t(n)].Parent) {
        std::vector<uint8_t> seg(nodes[size_t(n)].Count, nodes[size_t(n)].Held);
        path.insert(path.begin(), seg.begin(), seg.end());
    }
    std::cerr << "  solved after " << expanded << " expansions, " << path.size() << " ticks\n";
    ticks.insert(ticks.end(), path.begin(), path.end());
    return true;
}

TLevelId ParseLevel(const char* w, const char* l) {
    TLevelId id;
    id.World = std::atoi(w);
    if (std::string(l) == "X") {
        id.Secret = true;
        id.Level = 1;
    } else {
        id.Level = std::atoi(l);
    }
    return id;
}

// The chooser's load of the level, then its first play step, on the rules.
void StartOnRules(TGame& g, const TLevelId& id) {
    TForm1& f = g.F();
    f.World = uint8_t(id.World);
    f.SpecialCount = 0;
    f.ClearActors();
    if (!id.Secret) f.Level = uint8_t(id.Level);
    f.LoadLevel("maps\\" + id.Name() + ".map");
    if (id.Secret) f.Level = 1;
    f.GameMode = 1;
}

void WriteScript(const std::string& path, const std::vector<uint8_t>& ticks) {
    std::ofstream out(path, std::ios::trunc);
    for (const TLine& l : Compress(ticks)) out << l.Count << HeldText(l.Held) << "\n";
}

// Plays the script through the game loop; prints what a player would see
// happen and returns 0 when the level was won at the script's last tick
// with both special treasures.
int Check(const fs::path& maps, const TLevelId& id, const std::vector<TLine>& script, bool quiet) {
    TGame g(maps);
    TForm1& f = g.F();
    const int nextWorld = id.Level == 9 ? id.World + 1 : id.World;
    const int nextLevel = id.Level == 9 ? 1 : id.Level + 1;
    f.LevelLog[size_t(nextWorld)][size_t(nextLevel)] = 0;
    StartFromChooser(g, id);
    if (f.GameMode != 1) {
        std::cout << id.Name() << ": did not start\n";
        return 1;
    }
    long played = 0, endedAt = -1;
    int specials = 0;
    for (const TLine& l : script) {
        g.HoldOnly(l.Held);
        for (int i = 0; i < l.Count; ++i) {
            if (f.GameMode != 1 && endedAt < 0) endedAt = played;
            specials = std::max(specials, f.SpecialCount);
            g.Tick();
            ++played;
        }
    }
    if (f.GameMode != 1 && endedAt < 0) endedAt = played;
    g.HoldOnly(0);
    const bool won = f.GameMode == 0 && f.LevelLog[size_t(nextWorld)][size_t(nextLevel)] > 0;
    const int mark = f.LevelLog[size_t(id.World)][size_t(id.Level)];
    if (!quiet || !won || mark != 3)
        std::cout << id.Name() << ": " << (won ? "won" : "NOT won") << ", ended after " << endedAt
                  << " of " << played << " script ticks, mark " << mark << ", treasure "
                  << f.TotalTreasure << ", messages " << g.Backend.Messages.size() << "\n";
    return won && mark == 3 && endedAt == played && g.Backend.Messages.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: levelsolve solve|check|trace MAPS W L FILE [OUT]\n";
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path maps = fs::absolute(argv[2]);
    const TLevelId id = ParseLevel(argv[3], argv[4]);
    const std::string file = fs::absolute(argv[5]).string();
    const std::string outPath = argc > 6 ? fs::absolute(argv[6]).string() : std::string();

    if (mode == "check") return Check(maps, id, ReadScript(file), false);
    if (mode == "slack") {
        const auto level = support::TLevelId::Parse(argv[3], argv[4]);
        std::vector<plat::TInputRun> script;
        std::string error;
        if (!level || !support::ReadScriptFile(file, script, error)) {
            std::cerr << "levelsolve: " << (level ? error : "no such level") << "\n";
            return 2;
        }
        const int runs = argc > 6 ? std::atoi(argv[6]) : 100;
        support::TSlackTarget target = support::SlackTargetOf(*level);
        if (argc > 8) target.Noise = {std::atoi(argv[7]), std::atoi(argv[8])};
        const support::TSlackResult r =
            support::MeasureSlack(maps, *level, script, target.Noise, runs, 20261219);
        std::printf(
            "%s: %d of %d finished (%.0f %%) with jitter %d, start delay %d; target %.0f %%\n",
            level->Name().c_str(), r.Finished, r.Runs, 100.0 * r.Share(), target.Noise.Jitter,
            target.Noise.StartDelay, 100.0 * target.Share);
        return r.Share() >= target.Share ? 0 : 1;
    }

    TGame g(maps);
    StartOnRules(g, id);
    TForm1& f = g.F();
    const std::vector<int> noCells;

    if (mode == "trace") {
        TWorld w(f);
        LogicStep(f, 0, w.CrumbleCells);
        long t = 0;
        for (uint8_t h : Expand(ReadScript(file))) {
            const TOutcome out = LogicStep(f, h, w.CrumbleCells);
            ++t;
            const TActor& c = f.Actors[1];
            std::printf("%ld%s X %d Y %d JT %d specials %d%s\n", t, HeldText(h).c_str(), c.X, c.Y,
                        c.JumpTimer, f.SpecialCount,
                        out == TOutcome::Won     ? " WON"
                        : out == TOutcome::Lost  ? " LOST"
                        : out == TOutcome::Ended ? " ENDED"
                                                 : "");
            if (out != TOutcome::Playing) break;
        }
        return 0;
    }
    if (mode != "solve" || argc < 7) {
        std::cerr << "levelsolve: unknown mode or missing OUT\n";
        return 2;
    }
    TWorld w(f);
    const std::vector<TStage> stages = ReadPlan(file, w);
    LogicStep(f, 0, w.CrumbleCells);  // the start tick, with no keys
    std::vector<uint8_t> ticks;
    const bool ok = SolvePlan(w, stages, ticks);
    WriteScript(outPath, ticks);
    std::cerr << id.Name() << ": " << (ok ? "solved" : "UNSOLVED") << ", " << ticks.size()
              << " ticks\n";
    if (!ok) return 1;
    return Check(maps, id, Compress(ticks), false);
}
