// The level designer's tool: finds an input script that finishes a shipped
// level, taking the treasures that a plan names on the way, and checks a
// script by playing it through the game loop as a player would.
//
//   levelsolve solve MAPS W L PLAN OUT   search on the game's rules; OUT gets
//                                        the script (driver input format)
//   levelsolve check MAPS W L SCRIPT     play SCRIPT from the level's start
//   levelsolve trace MAPS W L SCRIPT     the character, tick by tick
//   levelsolve actors MAPS W L SCRIPT    every enemy and shot, tick by tick
//   levelsolve noisy MAPS W L SCRIPT [N [J S [SEED [OUT]]]]
//                                        like slack, on the rules alone, and
//                                        tells where each failing run ended
//                                        (OUT: the last failing run's input)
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
// character by, 0 to allow close calls). A plan may instead be a designer's
// sketch, Right held and jumps placed by X (see SolveSketch): scripts made
// so keep their slack by design.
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
using support::TLevelId;

namespace {

// ---------------------------------------------------------------- input --

// Held keys as the slack check's masks (support::HeldMask): Right, Left and
// Up only.
enum THeld : uint8_t { hNone = 0, hRight = 1, hLeft = 2, hUp = 4 };

std::string HeldText(uint8_t held) {
    std::string s;
    if (held & hRight) s += " Right";
    if (held & hLeft) s += " Left";
    if (held & hUp) s += " Up";
    return s.empty() ? " -" : s;
}

std::vector<plat::TInputRun> ReadScript(const std::string& path) {
    std::vector<plat::TInputRun> runs;
    std::string error;
    if (!support::ReadScriptFile(path, runs, error)) {
        std::cerr << "levelsolve: " << error << "\n";
        std::exit(2);
    }
    return runs;
}

// ------------------------------------------------------------ the rules --

enum class TOutcome { Playing, Won, Lost };

// One play tick by the game's own rules, without drawing, with these keys
// held. Won once the level has ended with the next row opened.
TOutcome LogicStep(support::TReplayGame& g, uint8_t held, const TLevelId& id) {
    g.HoldOnly(support::HeldStates(held));
    g.Tick();
    TForm1& f = g.F();
    if (f.GameMode == 0) {
        return f.LevelLog[size_t(id.NextWorld())][size_t(id.NextLevel())] > 0 ? TOutcome::Won
                                                                              : TOutcome::Lost;
    }
    // Without the live character the level can only be lost.
    return f.Actors[1].Alive > 0 ? TOutcome::Playing : TOutcome::Lost;
}

bool IsShot(const std::string& kind) {
    return kind == "WalkerShot" || kind == "FlyerShot" || kind == "SentryShot" ||
           kind == "FireworkShot" || kind == "FireworkShot2";
}

// --------------------------------------------------------- snapshots --

struct TSnapshot {
    std::vector<TActor> Slots;  // 1 .. n; the slots after them are as loaded
    std::vector<uint8_t> Crumble;
    int32_t Tick = 0, LastSpawned = 0, CameraTarget = 0, LevelTreasure = 0, SpecialCount = 0,
            HudTimer = 0;
    dx::TInputStates Pressed, Polled;
};

// The level as loaded, and the means to put the game back into any state
// that the search has seen.
struct TWorld {
    support::TReplayGame& G;
    TForm1& F;
    TLevelId Id;
    std::vector<TActor> Pristine;  // slots 1..500 right after the load
    std::vector<int> CrumbleCells;
    decltype(TForm1::LevelLog) PristineLog;
    int32_t PristineTotal = 0;
    TWorld(support::TReplayGame& g, const TLevelId& id) : G(g), F(g.F()), Id(id) {
        Pristine.assign(F.Actors.begin() + 1, F.Actors.end());
        for (int c = 0; c < F.MapWidth; ++c)
            for (int r = 0; r < F.MapHeight; ++r)
                if (F.Cell(c, r) >= 4 && F.Cell(c, r) <= 7) CrumbleCells.push_back(c * MapSize + r);
        PristineLog = F.LevelLog;
        PristineTotal = F.TotalTreasure;
    }
    bool AsLoaded(int i) const { return F.Actors[size_t(i)] == Pristine[size_t(i - 1)]; }
    int HighestChanged() const {
        int n = MaxActors;
        while (n > 1 && AsLoaded(n)) --n;
        return n;
    }
    TSnapshot Take() {
        TSnapshot s;
        const int n = HighestChanged();
        s.Slots.assign(F.Actors.begin() + 1, F.Actors.begin() + 1 + n);
        for (int idx : CrumbleCells) s.Crumble.push_back(F.Map[size_t(idx)]);
        s.Tick = F.Tick;
        s.LastSpawned = F.LastSpawned;
        s.CameraTarget = F.CameraTarget;
        s.LevelTreasure = F.LevelTreasure;
        s.SpecialCount = F.SpecialCount;
        s.HudTimer = F.HudTimer;
        s.Pressed = F.Player1.PressedStates;
        s.Polled = F.Player1.PolledStates;
        return s;
    }
    void Put(const TSnapshot& s) {
        const int n = int(s.Slots.size());
        const int dirty = HighestChanged();
        std::copy(s.Slots.begin(), s.Slots.end(), F.Actors.begin() + 1);
        for (int i = n + 1; i <= dirty; ++i) F.Actors[size_t(i)] = Pristine[size_t(i - 1)];
        for (size_t k = 0; k < CrumbleCells.size(); ++k)
            F.Map[size_t(CrumbleCells[k])] = s.Crumble[k];
        F.Tick = s.Tick;
        F.LastSpawned = s.LastSpawned;
        F.CameraTarget = s.CameraTarget;
        F.LevelTreasure = s.LevelTreasure;
        F.SpecialCount = s.SpecialCount;
        F.HudTimer = s.HudTimer;
        F.Player1.PressedStates = s.Pressed;
        F.Player1.PolledStates = s.Polled;
        // A branch that ended the level booked or banked it; undo that too.
        F.LevelLog = PristineLog;
        F.TotalTreasure = PristineTotal;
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
                    const TActor& p = w.Pristine[size_t(i - 1)];
                    if (p.Alive > 0 && p.X == s.Col * TileSize &&
                        p.Y == s.Row * TileSize - PlacedRaise)
                        s.Slot = i;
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
            return (c.X + 16) / TileSize == s.Col && (c.Y + 24) / TileSize == s.Row &&
                   f.TileBlocked(c.X, c.Y + 1);
    }
    return false;
}

// Where the stage's target stands now, in map pixels of its corner.
std::pair<int, int> TargetOf(const TStage& s, TForm1& f) {
    if (s.What == TStage::At) return {s.Col * TileSize - 16 + 5, s.Row * TileSize - 24 + 5};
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
        if (!IsShot(a.Kind)) continue;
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
                    const TOutcome out = LogicStep(w.G, held, w.Id);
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

// Whether a plan is a designer's sketch (jumps placed by X) rather than
// stages for the search.
bool IsSketch(const std::string& path) {
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        std::string w0;
        if (words >> w0 && (w0 == "jump" || w0 == "hold")) return true;
    }
    return false;
}

// A script from a designer's sketch: Right held throughout, and Up pressed
// where the sketch says, by place rather than by tick, so that a change of
// the level moves the presses with it. Lines:
//   go Left|Right  the way it walks from here on (Right at first)
//   to X           walk on until X is reached
//   jump X [N]     Up (with the way) for N ticks (12) once standing at X
//                  or beyond
//   hold KEYS N    these keys ("-", "Right", "Right Up", ...) for N ticks
// After the last line the way is held until the goal. `ticks` gets the
// script, cut at the tick that wins; true when it wins.
bool SolveSketch(support::TReplayGame& g, const TLevelId& id, const std::string& file,
                 std::vector<uint8_t>& ticks) {
    TForm1& f = g.F();
    TOutcome out = TOutcome::Playing;
    const auto play = [&](uint8_t held) {
        ticks.push_back(held);
        out = LogicStep(g, held, id);
        return out == TOutcome::Playing;
    };
    uint8_t way = hRight;
    // Walks the way it goes until X is reached (and, if asked, it stands).
    const auto walkTo = [&](int x, bool standing) {
        for (long guard = 0; guard < 20000; ++guard) {
            const TActor& c = f.Actors[1];
            const bool there = way == hRight ? c.X >= x : c.X <= x;
            if (there && (!standing || f.TileBlocked(c.X, c.Y + 1))) return true;
            if (!play(way)) return false;
        }
        return false;
    };
    std::ifstream in(file);
    bool alive = true;
    for (std::string text; alive && std::getline(in, text);) {
        std::istringstream words(text);
        std::string w0;
        if (!(words >> w0) || w0[0] == '#') continue;
        if (w0 == "go") {
            std::string k;
            words >> k;
            way = k == "Left" ? hLeft : hRight;
        } else if (w0 == "to") {
            int x = 0;
            words >> x;
            alive = walkTo(x, false);
        } else if (w0 == "jump") {
            int x = 0, n = 12;
            words >> x;
            if (!(words >> n)) n = 12;
            alive = walkTo(x, true);
            std::fprintf(stderr, "jump at tick %zu, X %d Y %d\n", ticks.size() + 1, f.Actors[1].X,
                         f.Actors[1].Y);
            for (int i = 0; i < n && alive; ++i) alive = play(uint8_t(way | hUp));
        } else if (w0 == "hold") {
            uint8_t held = 0;
            int n = 0;
            for (std::string k; words >> k;) {
                if (k == "Right")
                    held |= hRight;
                else if (k == "Left")
                    held |= hLeft;
                else if (k == "Up")
                    held |= hUp;
                else if (k != "-")
                    n = std::atoi(k.c_str());
            }
            for (int i = 0; i < n && alive; ++i) alive = play(held);
        }
    }
    for (long guard = 0; alive && guard < 20000; ++guard) alive = play(way);
    std::fprintf(stderr, "%s at tick %zu, X %d Y %d, specials %d\n",
                 out == TOutcome::Won ? "won" : "NOT won", ticks.size(), f.Actors[1].X,
                 f.Actors[1].Y, f.SpecialCount);
    return out == TOutcome::Won;
}

// The chooser's start of the level, by the form's own member, with the
// world and row chosen; the play step of the start tick follows.
void StartOnChooser(support::TReplayGame& g, const TLevelId& id) {
    TForm1& f = g.F();
    g.Tick();  // the chooser shows
    f.World = uint8_t(id.World);
    f.ChooserRow = id.Played();
    f.LevelLog[size_t(id.NextWorld())][size_t(id.NextLevel())] = 0;
    f.StartLevel(id.Secret);
}

void WriteScript(const std::string& path, const std::vector<uint8_t>& ticks) {
    std::ofstream out(path, std::ios::trunc);
    for (const plat::TInputRun& run : support::RunsOf(ticks))
        out << run.Count << HeldText(support::HeldMask(run.Held)) << "\n";
}

// Plays the script through the game loop from the chooser, as a player
// would; prints what happened and returns 0 when the level was won at the
// script's last tick with both special treasures.
int Check(const fs::path& maps, const TLevelId& id, const std::vector<plat::TInputRun>& script,
          bool quiet) {
    support::TScratchMaps dir(maps);
    support::TReplayGame g;
    const support::TReplayResult r = support::PlayScript(g, id, script);
    long long total = 0;
    for (const plat::TInputRun& run : script) total += run.Count;
    if (!r.Started) {
        std::cout << id.Name() << ": did not start\n";
        return 1;
    }
    const bool ok = r.Won && r.Mark == 3 && r.EndedAt == total && r.Messages == 0;
    if (!quiet || !ok)
        std::cout << id.Name() << ": " << (r.Won ? "won" : "NOT won") << ", ended after "
                  << r.EndedAt << " of " << total << " script ticks, mark " << r.Mark
                  << ", treasure " << g.F().TotalTreasure << ", messages " << r.Messages << "\n";
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::cerr << "usage: levelsolve solve|check|trace|slack MAPS W L FILE [OUT]\n";
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path maps = fs::absolute(argv[2]);
    const auto level = TLevelId::Parse(argv[3], argv[4]);
    if (!level) {
        std::cerr << "levelsolve: no such level " << argv[3] << " " << argv[4] << "\n";
        return 2;
    }
    const TLevelId id = *level;
    const std::string file = fs::absolute(argv[5]).string();
    const std::string outPath = argc > 6 ? fs::absolute(argv[6]).string() : std::string();

    if (mode == "check") return Check(maps, id, ReadScript(file), false);
    if (mode == "slack") {
        const std::vector<plat::TInputRun> script = ReadScript(file);
        const int runs = argc > 6 ? std::atoi(argv[6]) : 100;
        support::TSlackTarget target = support::SlackTargetOf(id);
        if (argc > 8) target.Noise = {std::atoi(argv[7]), std::atoi(argv[8])};
        const support::TSlackResult r =
            support::MeasureSlack(maps, id, script, target.Noise, runs, 20261219);
        std::printf(
            "%s: %d of %d finished (%.0f %%) with jitter %d, start delay %d; target %.0f %%\n",
            id.Name().c_str(), r.Finished, r.Runs, 100.0 * r.Share(), target.Noise.Jitter,
            target.Noise.StartDelay, 100.0 * target.Share);
        return r.Share() >= target.Share ? 0 : 1;
    }

    support::TScratchMaps dir(maps);
    support::TReplayGame g;
    g.Drawing = false;
    StartOnChooser(g, id);
    TForm1& f = g.F();

    if (mode == "trace" || mode == "actors") {
        LogicStep(g, 0, id);  // the start tick, with no keys
        long t = 0;
        for (uint8_t h : support::HeldPerTick(ReadScript(file))) {
            const TOutcome out = LogicStep(g, h, id);
            ++t;
            const TActor& c = f.Actors[1];
            if (mode == "trace") {
                std::printf("%ld%s X %d Y %d JT %d specials %d", t, HeldText(h).c_str(), c.X, c.Y,
                            c.JumpTimer, f.SpecialCount);
            } else {
                std::printf("%ld tick %d%s", t, f.Tick, HeldText(h).c_str());
                for (int i = 1; i <= MaxActors; ++i) {
                    const TActor& a = f.Actors[size_t(i)];
                    if (a.Alive > 0 && a.Kind != "Treasure" && a.Kind != "Goal")
                        std::printf(" | %d %s %d,%d f%d", i, a.Kind.c_str(), a.X, a.Y, a.Facing);
                }
            }
            std::printf("%s\n", out == TOutcome::Won    ? " WON"
                                : out == TOutcome::Lost ? " LOST"
                                                        : "");
            if (out != TOutcome::Playing) break;
        }
        return 0;
    }
    if (mode == "noisy") {
        // Where and when replays with a person's timing fail: for designing
        // a level around them. Same noise as the slack check, any seed.
        const int runs = argc > 6 ? std::atoi(argv[6]) : 100;
        support::TSlackNoise noise = support::SlackTargetOf(id).Noise;
        if (argc > 8) noise = {std::atoi(argv[7]), std::atoi(argv[8])};
        uint64_t seed = argc > 9 ? std::strtoull(argv[9], nullptr, 10) : 20261219;
        TWorld w(g, id);
        LogicStep(g, 0, id);
        const TSnapshot start = w.Take();
        const std::vector<uint8_t> held = support::HeldPerTick(ReadScript(file));
        int won = 0;
        for (int n = 0; n < runs; ++n) {
            const uint64_t before = seed;
            std::vector<uint8_t> noisy = support::Perturb(held, noise, seed);
            const long delay = long(noisy.size()) - long(held.size());
            noisy.insert(noisy.end(), 200, noisy.empty() ? 0 : noisy.back());
            w.Put(start);
            TOutcome out = TOutcome::Playing;
            long t = 0;
            int lastX = 0, lastY = 0;
            std::string near;
            for (uint8_t h : noisy) {
                lastX = f.Actors[1].X;
                lastY = f.Actors[1].Y;
                out = LogicStep(g, h, id);
                ++t;
                if (out != TOutcome::Playing) break;
            }
            if (out == TOutcome::Won) {
                ++won;
                continue;
            }
            w.Put(start);
            if (argc > 10) WriteScript(fs::absolute(argv[10]).string(), noisy);
            std::printf("run %d (seed %llu) delay %ld: %s at tick %ld, X %d Y %d\n", n,
                        (unsigned long long)before, delay,
                        out == TOutcome::Lost ? "lost" : "still playing", t, lastX, lastY);
        }
        std::printf("%s: %d of %d finished with jitter %d, start delay %d\n", id.Name().c_str(),
                    won, runs, noise.Jitter, noise.StartDelay);
        return 0;
    }
    if (mode != "solve" || argc < 7) {
        std::cerr << "levelsolve: unknown mode or missing OUT\n";
        return 2;
    }
    std::vector<uint8_t> ticks;
    bool ok = false;
    if (IsSketch(file)) {
        LogicStep(g, 0, id);  // the start tick, with no keys
        ok = SolveSketch(g, id, file, ticks);
    } else {
        TWorld w(g, id);
        const std::vector<TStage> stages = ReadPlan(file, w);
        LogicStep(g, 0, id);
        ok = SolvePlan(w, stages, ticks);
    }
    WriteScript(outPath, ticks);
    std::cerr << id.Name() << ": " << (ok ? "solved" : "UNSOLVED") << ", " << ticks.size()
              << " ticks\n";
    if (!ok) return 1;
    return Check(maps, id, support::RunsOf(ticks), false);
}
