// Bad data files of every kind: each is read or refused with the game's
// message, never hangs the game or swamps its memory, and no file changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"

using testing_support::GameFixture;
using testing_support::ScratchDir;
using testing_support::WriteStartFiles;
namespace fs = std::filesystem;

namespace {

// The five kinds of data file, and when the game reads each: at the start,
// or at the start of level 1 of world 1.
struct TKind {
    const char* File;
    bool AtLevelStart;
};

const TKind Kinds[] = {{"log.dat", false},
                       {"names.dat", false},
                       {"misc.dat", false},
                       {"waterlevel.dat", true},
                       {"1_1.map", true}};

std::string Repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

// Makes the bad file at `path` (relative, inside maps).
using TMake = std::function<void(const ScratchDir&, const std::string& path)>;

TMake Bytes(const std::string& bytes) {
    return [bytes](const ScratchDir& dir, const std::string& path) { dir.Write(path, bytes); };
}

// A file far larger than the game could hold as text: one short line, then
// 80 MB of NUL bytes without a line end (sparse, so it costs no disk).
void MakeHuge(const ScratchDir& dir, const std::string& path) {
    dir.Write(path, "5\r\n");
    fs::resize_file(dir.Path() / path, 80u << 20);
}

void MakeSocket(const ScratchDir&, const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

struct TCase {
    const char* Name;
    TMake Make;
    bool NoPermission = false;  // the file is there but may not be read
};

// What the game shows for a bad file of one kind: the message box text,
// "" for none (the file is read and the game goes on).
struct TExpected {
    const char* Case;
    std::map<std::string, std::string> ByFile;
};

const std::string Invalid = "' is not a valid integer value.";
const std::string Denied = "File access denied.";

std::vector<TCase> Cases() {
    const std::string crOnly = Repeat("1\r", 2) + Repeat("0\r", 43);  // one line of 45 digits
    const std::string longLine = "1" + std::string(4999, '0') + "\r\n";
    return {
        {"empty", Bytes("")},
        {"short", Bytes("1")},
        {"garbage", Bytes("hello\r\nworld\r\n")},
        {"huge", MakeHuge},
        {"NUL bytes", Bytes(std::string("1\0\r\n2\r\n", 6))},
        {"CR only", Bytes(crOnly)},
        {"LF only", Bytes(Repeat("1\n", 45))},
        {"Ctrl-Z", Bytes("1\r\n\x1A" + Repeat("x\r\n", 45))},
        {"long lines", Bytes(longLine + Repeat("1\r\n", 44))},
        {"folder", [](const ScratchDir& dir,
                      const std::string& path) { fs::create_directory(dir.Path() / path); }},
        {"FIFO", [](const ScratchDir&,
                    const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"device",
         [](const ScratchDir&, const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"socket", MakeSocket},
        {"dangling link",
         [](const ScratchDir&, const std::string& path) { fs::create_symlink("gone.dat", path); }},
        {"looping link",
         [](const ScratchDir&, const std::string& path) {
             fs::create_symlink(fs::path(path).filename(), path);
         }},
        {"no permission", Bytes(Repeat("1\r\n", 45)), true},
    };
}

std::string Expected(const std::string& kase, const std::string& file) {
    const bool map = file == "1_1.map";
    const bool names = file == "names.dat";
    const bool misc = file == "misc.dat";
    const std::string digits45 = "11" + std::string(43, '0');
    const std::string cut = "'1" + std::string(63, '0') + "..." + Invalid;
    if (kase == "folder" || kase == "FIFO" || kase == "device" || kase == "socket" ||
        kase == "no permission")
        return Denied;
    if (kase == "dangling link") return "File not found.";
    if (kase == "looping link") return "I/O error 40.";
    if (map) {
        // Any bytes make a map; only a file too short for its header fails.
        return kase == "empty" || kase == "short" ? "Read beyond end of file." : "";
    }
    if (names) return "";  // names are free text
    if (kase == "empty") return "'" + Invalid;
    if (kase == "garbage") return "'hello" + Invalid;
    if (kase == "NUL bytes") return "'1?" + Invalid;
    if (kase == "huge") return misc ? "" : "'" + std::string(64, '?') + "..." + Invalid;
    if (kase == "CR only") return "'" + digits45 + Invalid;
    if (kase == "long lines") return cut;
    return "";  // short, LF only, Ctrl-Z: the lines before it repeat
}

// Every entry of the scratch folder and of maps: its kind, content or link
// target, and permissions.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> shot;
    std::vector<fs::path> entries;
    for (const fs::path& folder : {root, root / "maps"})
        for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path());
    for (const fs::path& p : entries) {
        const auto status = fs::symlink_status(p);
        std::string what;
        if (fs::is_symlink(status)) {
            what = "link " + fs::read_symlink(p).string();
        } else if (fs::is_regular_file(status)) {
            const auto size = fs::file_size(p);
            if (size > (1u << 20)) {
                what = "file of " + std::to_string(size);
            } else {
                std::ifstream in(p, std::ios::binary);
                what = std::string(std::istreambuf_iterator<char>(in), {});
            }
        } else {
            what = "special " + std::to_string(int(status.type()));
        }
        shot[p.lexically_relative(root).string()] =
            what + " perms " + std::to_string(int(status.permissions()));
    }
    return shot;
}

// The outcome of one case, found in a child process: the messages shown,
// whether the game got going, and how much memory the reading took.
struct TOutcome {
    std::string Messages;
    bool Going = false;
    long GrowthKb = 0;
};

TOutcome RunInChild(const TKind& kind, bool dropPrivileges) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        alarm(20);  // a file that hangs the game ends the child here
        if (dropPrivileges && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        std::string messages;
        bool going = false;
        {
            GameFixture g;
            g.Start();
            if (kind.AtLevelStart) {
                g.RunTicks(1);
                g.Hold(dx::isButton1);
                g.RunTicks(1);
                // Play began, whether or not the character outlived the tick.
                const auto& captions = g.Backend.CaptionHistory;
                going =
                    std::find(captions.begin(), captions.end(), "Virnalo 1-1") != captions.end();
            } else {
                going = g.F().Game.Enabled();
            }
            for (const auto& m : g.Backend.Messages) messages += m + "\n";
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        std::string report = std::to_string(growth) + " " + (going ? "1" : "0") + " " + messages;
        if (write(ends[1], report.data(), report.size()) < 0) _exit(4);
        _exit(0);
    }
    close(ends[1]);
    std::string report;
    char buf[4096];
    ssize_t n;
    while ((n = read(ends[0], buf, sizeof buf)) > 0) report.append(buf, size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    TOutcome o;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        o.Messages = "child ended with status " + std::to_string(status) +
                     (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? " (hung)" : "");
        return o;
    }
    const size_t a = report.find(' ');
    const size_t b = report.find(' ', a + 1);
    o.GrowthKb = std::stol(report.substr(0, a));
    o.Going = report.substr(a + 1, b - a - 1) == "1";
    o.Messages = report.substr(b + 1);
    if (!o.Messages.empty()) o.Messages.pop_back();
    return o;
}

TEST(BadFiles, EachIsReadOrRefusedWithItsMessageAndNothingChanges) {
    long largest = 0;
    for (const TKind& kind : Kinds) {
        for (const TCase& c : Cases()) {
            SCOPED_TRACE(std::string(kind.File) + ", " + c.Name);
            ScratchDir dir;
            WriteStartFiles(dir);
            dir.Write("maps/1_1.map", testing_support::MapBytes({"....", "####"}));
            const std::string path = std::string("maps/") + kind.File;
            fs::remove(path);
            c.Make(dir, path);
            if (c.NoPermission) {
                // Readable for everybody but the file itself, so that a
                // test run as root can read it as nobody.
                fs::permissions(dir.Path(), fs::perms(0755));
                fs::permissions(dir.Path() / "maps", fs::perms(0755));
                fs::permissions(path, fs::perms::none);
            }
            const auto before = Snapshot(dir.Path());
            const TOutcome o = RunInChild(kind, c.NoPermission);
            EXPECT_EQ(o.Messages, Expected(c.Name, kind.File));
            EXPECT_EQ(o.Going, o.Messages.empty());
            EXPECT_LT(o.GrowthKb, 64 * 1024) << "kB";
            largest = std::max(largest, o.GrowthKb);
            EXPECT_EQ(Snapshot(dir.Path()), before);
        }
    }
    std::printf("bad files: the most memory that reading one took: %ld kB\n", largest);
}

}  // namespace
