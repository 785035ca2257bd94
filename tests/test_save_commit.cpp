// A level-end save is one commit. Every file operation of a save fails in
// turn; the saving code is killed at every one of them, at random moments
// and by SIGTERM; a start is killed while it settles. After each, a normal
// start finds either the old pair of log.dat and misc.dat or the new pair,
// nothing else of ours, and reads it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "platform/rtl/RunTime.h"
#include "platform/vcl/Termination.h"

using testing_support::GameFixture;
using testing_support::ScratchDir;
using testing_support::WriteStartFiles;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of a file, or "-" when there is none.
std::string Content(const fs::path& path) {
    if (!fs::exists(path)) return "-";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TPair {
    std::string Log, Misc;
    bool operator==(const TPair&) const = default;
};

TPair ReadPair() { return {Content("maps/log.dat"), Content("maps/misc.dat")}; }

// The character touches the goal in the next tick: world 1, level `level`,
// one special treasure and four ordinary ones.
void SetUpWin(TForm1& f, uint8_t level) {
    f.ClearActors();
    f.SpawnActor("Skarvo", 5, 192, 1);
    f.SpawnActor("Goal", 5, 192, 1);
    f.MapWidth = 20;
    f.MapHeight = 20;
    f.World = 1;
    f.Level = level;
    f.WaterLevel[1][level] = 20;
    f.SpecialCount = 1;
    f.LevelTreasure = 4;
    f.GameMode = 1;
}

// A game in a scratch folder, started and on the chooser, ready to win a
// level whose save is the one under test.
struct TScenario {
    const char* Name;
    std::function<void(ScratchDir&, GameFixture&)> Prepare;  // after the start
    std::vector<std::string> Folders = {"maps"};             // where our files may go
};

const std::vector<TScenario>& Scenarios() {
    static const std::vector<TScenario> scenarios = {
        {"first save", [](ScratchDir&, GameFixture&) {}},
        {"after an earlier save",
         [](ScratchDir&, GameFixture& g) {
             SetUpWin(g.F(), 2);
             g.RunTicks(2);
         }},
        {"log.dat gone meanwhile",
         [](ScratchDir& dir, GameFixture&) { fs::remove(dir.Path() / "maps/log.dat"); }},
        {"log.dat a link",
         [](ScratchDir& dir, GameFixture&) {
             fs::create_directory(dir.Path() / "keep");
             fs::rename(dir.Path() / "maps/log.dat", dir.Path() / "keep/log.dat");
             fs::create_symlink("../keep/log.dat", dir.Path() / "maps/log.dat");
         },
         {"maps", "keep"}},
    };
    return scenarios;
}

// Builds the scenario in `dir` with `g`, up to the tick that saves.
void Prepare(const TScenario& s, ScratchDir& dir, GameFixture& g) {
    WriteStartFiles(dir);
    g.Start();
    g.RunTicks(1);
    s.Prepare(dir, g);
    SetUpWin(g.F(), 3);
}

// The folders' files but the pair itself, whose presence its content tells.
std::map<std::string, std::vector<std::string>> Listing(const TScenario& s) {
    std::map<std::string, std::vector<std::string>> listing;
    for (const auto& folder : s.Folders) {
        for (const auto& name : FilesIn(folder))
            if (folder != "maps" || (name != "log.dat" && name != "misc.dat"))
                listing[folder].push_back(name);
    }
    return listing;
}

struct TOp {
    rtl::TFileOp Op;
    std::string File;
};

// What one undisturbed save of the scenario does and leaves.
struct TRecording {
    std::vector<TOp> Ops;
    TPair Old, New;
    std::map<std::string, std::vector<std::string>> StartListing;  // after a start
    int64_t Micros = 0;
};

TRecording Record(const TScenario& s) {
    ScratchDir dir;
    GameFixture g;
    Prepare(s, dir, g);
    TRecording r;
    r.Old = ReadPair();
    rtl::SetFileOpHook([&](rtl::TFileOp op, const std::string& path) {
        r.Ops.push_back({op, fs::path(path).filename().string()});
        return 0;
    });
    const auto begun = std::chrono::steady_clock::now();
    g.RunTicks(1);
    r.Micros = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - begun)
                   .count();
    rtl::SetFileOpHook(nullptr);
    EXPECT_TRUE(g.Backend.Messages.empty()) << s.Name;
    EXPECT_EQ(g.F().GameMode, 0) << s.Name;
    r.New = ReadPair();
    GameFixture again;
    again.Start();
    r.StartListing = Listing(s);
    return r;
}

// A start as far as the files go: the display's initialise handler, run as
// the application runs it, without building the pictures first.
void StartReading(GameFixture& g) {
    g.App.RunHandler([&] { g.F().DXInitialize(); });
}

// What a normal start finds after a save was stopped: which pair, and
// whether the folders hold only the game's files and the game reads them.
enum class TFound { Old, New, Split, Torn };

struct TStartCheck {
    TFound Found;
    bool Leftovers;
    bool Read;
};

TStartCheck StartAndCheck(const TScenario& s, const TRecording& r) {
    GameFixture g;
    StartReading(g);
    TStartCheck c{};
    const TPair p = ReadPair();
    if (p == r.Old)
        c.Found = TFound::Old;
    else if (p == r.New)
        c.Found = TFound::New;
    else if ((p.Log == r.Old.Log && p.Misc == r.New.Misc) ||
             (p.Log == r.New.Log && p.Misc == r.Old.Misc))
        c.Found = TFound::Split;
    else
        c.Found = TFound::Torn;
    c.Leftovers = Listing(s) != r.StartListing;
    // The pair reads: the start gave no message and the game runs.
    c.Read = g.Backend.Messages.empty() && g.F().Game.Enabled();
    if (c.Found == TFound::Old && r.Old.Log == "-") c.Read = !g.F().Game.Enabled();
    return c;
}

// A child process that runs `body` and ends with status 0 if nothing
// stopped it; the raw wait status.
int InChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool EndedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

// Counts what a crash run found, for the failure messages and the figures.
struct TTally {
    int Kills = 0, Old = 0, New = 0, Split = 0, Torn = 0, Leftovers = 0, Unread = 0;
    void Add(const TStartCheck& c) {
        ++Kills;
        Old += c.Found == TFound::Old;
        New += c.Found == TFound::New;
        Split += c.Found == TFound::Split;
        Torn += c.Found == TFound::Torn;
        Leftovers += c.Leftovers;
        Unread += !c.Read;
    }
    std::string Text() const {
        return std::to_string(Kills) + " kills: " + std::to_string(Old) + " old pairs, " +
               std::to_string(New) + " new, " + std::to_string(Split) + " split, " +
               std::to_string(Torn) + " torn, " + std::to_string(Leftovers) + " with leftovers, " +
               std::to_string(Unread) + " not read";
    }
};

void ExpectWhole(const TTally& t) {
    EXPECT_EQ(t.Split, 0) << t.Text();
    EXPECT_EQ(t.Torn, 0) << t.Text();
    EXPECT_EQ(t.Leftovers, 0) << t.Text();
    EXPECT_EQ(t.Unread, 0) << t.Text();
}

// ---- faults ---------------------------------------------------------------

// The errno that a failed operation of each kind gets, and the message that
// it shows.
std::pair<int, std::string> FaultFor(rtl::TFileOp op) {
    switch (op) {
        case rtl::TFileOp::Write:
        case rtl::TFileOp::Flush:
            return {ENOSPC, "Disk full."};
        case rtl::TFileOp::Sync:
        case rtl::TFileOp::Close:
            return {EIO, "I/O error 29."};
        default:
            return {EACCES, "File access denied."};
    }
}

TEST(SaveFaults, EveryOperationOfASaveFailingInTurnLeavesBothFilesAsBefore) {
    std::set<rtl::TFileOp> kinds;
    for (const TScenario& s : Scenarios()) {
        const TRecording r = Record(s);
        for (size_t n = 0; n < r.Ops.size(); ++n) {
            const TOp& failing = r.Ops[n];
            SCOPED_TRACE(std::string(s.Name) + ", operation " + std::to_string(n + 1) + ": " +
                         rtl::FileOpName(failing.Op) + " " + failing.File);
            kinds.insert(failing.Op);
            ScratchDir dir;
            GameFixture g;
            Prepare(s, dir, g);
            TForm1& f = g.F();
            const int32_t bank = f.TotalTreasure;
            const auto [err, message] = FaultFor(failing.Op);
            size_t count = 0;
            rtl::SetFileOpHook(
                [&](rtl::TFileOp, const std::string&) { return count++ == n ? err : 0; });
            g.RunTicks(1);
            rtl::SetFileOpHook(nullptr);

            EXPECT_EQ(g.Backend.Messages, std::vector<std::string>{message});
            // Won in memory, banked once, back on the chooser.
            EXPECT_EQ(f.LevelLog[1][4], 1);
            EXPECT_EQ(f.LevelLog[1][3], 2);
            EXPECT_EQ(f.TotalTreasure, bank + 4);
            EXPECT_EQ(f.LevelTreasure, 0);
            EXPECT_EQ(f.GameMode, 0);
            EXPECT_TRUE(ReadPair() == r.Old);

            // A start reads the old pair and finds nothing else of ours.
            {
                GameFixture again;
                StartReading(again);
                EXPECT_EQ(Listing(s), r.StartListing);
                if (r.Old.Log != "-") {
                    EXPECT_TRUE(again.Backend.Messages.empty());
                    EXPECT_EQ(again.F().LevelLog[1][4], 0);
                }
            }

            // The next win writes everything that memory holds.
            g.RunTicks(1);
            SetUpWin(f, 5);
            g.RunTicks(1);
            ASSERT_EQ(g.Backend.Messages.size(), 1u);
            GameFixture after;
            StartReading(after);
            EXPECT_TRUE(after.Backend.Messages.empty());
            for (int w = 1; w <= 4; ++w)
                for (int l = 1; l <= LevelsPerWorld; ++l)
                    ASSERT_EQ(after.F().LevelLog[w][l], f.LevelLog[w][l]) << w << "/" << l;
            EXPECT_EQ(after.F().TotalTreasure, bank + 8);
        }
    }
    // Every kind of operation that a save does failed at least once.
    EXPECT_EQ(kinds.size(), 7u);
}

// ---- kills ----------------------------------------------------------------

// Kills the saving code with `signal` right before each of its operations in
// turn, and once right after its last; a start then checks what it left. With
// `killStart`, each start is first killed before each of its own operations.
TTally KillAtEveryOperation(const TScenario& s, int signal, bool killStart, int* startKills) {
    const TRecording r = Record(s);
    TTally tally;
    // One game prepared up to the save; each kill runs in a copy of its
    // folders, from a child that inherits the game as it stands.
    ScratchDir prepared;
    GameFixture g;
    Prepare(s, prepared, g);
    for (size_t n = 0; n <= r.Ops.size(); ++n) {
        SCOPED_TRACE(std::string(s.Name) + ", before operation " + std::to_string(n + 1));
        ScratchDir dir;
        for (const auto& folder : s.Folders)
            fs::copy(prepared.Path() / folder, dir.Path() / folder,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                         fs::copy_options::overwrite_existing);
        const int status = InChild([&] {
            if (signal == SIGTERM) vcl::EndOnTerminationSignals();
            size_t count = 0;
            rtl::SetFileOpHook([&](rtl::TFileOp, const std::string&) {
                if (count++ == n) raise(signal);
                return 0;
            });
            g.RunTicks(1);
            raise(signal);  // after the last operation: right after the commit
        });
        EXPECT_TRUE(EndedBy(status, signal)) << status;
        // A start that is itself killed, again and again, before it settles.
        for (int m = 0; killStart; ++m) {
            const int started = InChild([&] {
                int count = 0;
                rtl::SetFileOpHook([&](rtl::TFileOp, const std::string&) {
                    if (count++ == m) raise(SIGKILL);
                    return 0;
                });
                GameFixture again;
                StartReading(again);
            });
            if (!EndedBy(started, SIGKILL)) break;
            ++*startKills;
        }
        const TStartCheck c = StartAndCheck(s, r);
        tally.Add(c);
        if (n == r.Ops.size()) {
            EXPECT_EQ(c.Found, TFound::New);
        }
    }
    return tally;
}

TEST(SaveCrash, KilledAtEveryOperationAStartFindsOneWholePair) {
    TTally all;
    int startKills = 0;
    for (const TScenario& s : Scenarios()) {
        const TTally t = KillAtEveryOperation(s, SIGKILL, true, &startKills);
        ExpectWhole(t);
        EXPECT_GT(t.Old, 0) << s.Name;
        EXPECT_GT(t.New, 0) << s.Name;
        all.Kills += t.Kills;
        all.Old += t.Old;
        all.New += t.New;
        all.Split += t.Split;
        all.Torn += t.Torn;
        all.Leftovers += t.Leftovers;
        all.Unread += t.Unread;
    }
    std::printf("save killed at every operation: %s; %d starts killed while settling\n",
                all.Text().c_str(), startKills);
    EXPECT_GT(startKills, 0);
}

TEST(SaveCrash, SigtermDuringASaveLeavesOneWholePairAndEndsItsHelpers) {
    const TTally t = KillAtEveryOperation(Scenarios()[1], SIGTERM, false, nullptr);
    ExpectWhole(t);
    std::printf("save ended by SIGTERM at every operation: %s\n", t.Text().c_str());

    // A helper process that the game started goes with it.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int status = InChild([&] {
        vcl::EndOnTerminationSignals();
        const pid_t helper = fork();
        if (helper == 0) {
            for (;;) pause();
        }
        if (write(pipeEnds[1], &helper, sizeof helper) != sizeof helper) _exit(3);
        raise(SIGTERM);
        _exit(4);
    });
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << status;
    pid_t helper = 0;
    ASSERT_EQ(read(pipeEnds[0], &helper, sizeof helper), ssize_t(sizeof helper));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // Gone, or a zombie waiting for whoever inherited it.
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        std::ifstream stat("/proc/" + std::to_string(helper) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t paren = text.rfind(')');
        gone = !stat || (paren != std::string::npos && text.compare(paren + 2, 1, "Z") == 0);
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "helper " << helper << " still runs";
    if (!gone) kill(helper, SIGKILL);
}

// Kills a child that saves again and again at random moments, from outside
// and mid-operation; each save books a new value on log.dat's last line and
// banks one treasure, so a whole pair holds the same number in both files.
TEST(SaveCrash, KilledAtRandomMomentsAStartFindsOneWholePair) {
    const TScenario& s = Scenarios()[0];
    const TRecording r = Record(s);
    struct TShared {
        std::atomic<long> Ops;
    };
    void* mem =
        mmap(nullptr, sizeof(TShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) TShared{};
    const long opsPerSave = long(r.Ops.size()) + 1;  // later saves remove the old version first
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int64_t> delay(0, 3 * r.Micros + 200);
    TTally tally;
    std::set<long> steps;
    int between = 0;
    constexpr int Kills = 100;
    for (int k = 0; k < Kills; ++k) {
        ScratchDir dir;
        GameFixture g;
        WriteStartFiles(dir);
        StartReading(g);
        shared->Ops = 0;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            rtl::SetFileOpHook([&](rtl::TFileOp, const std::string&) {
                ++shared->Ops;
                return 0;
            });
            TForm1& f = g.F();
            for (int32_t i = 1;; ++i) {
                SetUpWin(f, 3);
                f.LevelLog[4][9] = i;
                f.LevelTreasure = 1;
                f.EndLevel();
            }
        }
        while (shared->Ops == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(EndedBy(status, SIGKILL));
        const long ops = shared->Ops;
        const long step = ops < long(r.Ops.size()) ? ops : (ops - long(r.Ops.size())) % opsPerSave;
        if (step == 0)
            ++between;
        else
            steps.insert(step);

        GameFixture again;
        StartReading(again);
        TStartCheck c{TFound::Torn, Listing(s) != r.StartListing,
                      again.Backend.Messages.empty() && again.F().Game.Enabled()};
        if (c.Read && again.F().TotalTreasure == again.F().LevelLog[4][9])
            c.Found = again.F().TotalTreasure == 0 ? TFound::Old : TFound::New;
        else if (c.Read)
            c.Found = TFound::Split;
        tally.Add(c);
    }
    munmap(mem, sizeof(TShared));
    ExpectWhole(tally);
    // The child spends nearly all its time saving: most kills land in a save.
    EXPECT_LT(between, Kills / 2);
    std::printf("saves killed at random moments: %s; %zu distinct steps hit, %d between saves\n",
                tally.Text().c_str(), steps.size(), between);
}

}  // namespace
