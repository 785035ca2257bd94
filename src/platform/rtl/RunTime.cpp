// The old run-time's data files on a POSIX host: its line rules, its number
// syntax, its error codes, and a pending result that the game checks after
// every operation.
#include "platform/rtl/RunTime.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace rtl {

namespace {

// The codes the old run-time used for its own misuse of file variables.
constexpr int CodeReadBeyondEnd = 100;
constexpr int CodeDiskFull = 101;
constexpr int CodeFileNotOpen = 103;
constexpr int CodeNotOpenForInput = 104;
constexpr int CodeNotOpenForOutput = 105;

constexpr int CtrlZ = 0x1A;

// The outcome of the last failed operation, until CheckIoResult reports it.
int PendingResult = 0;

void Fail(int code) {
    if (PendingResult == 0) PendingResult = code;
}

bool Pending() { return PendingResult != 0; }

std::string ParentFolder(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Like IoCodeFromErrno, but tells a missing folder in the path ("Invalid
// filename") from a missing file ("File not found"), as the old system did.
int CodeForPath(int err, const std::string& hostPath) {
    if (err == ENOENT && !FolderExists(ParentFolder(hostPath))) return 3;
    return IoCodeFromErrno(err);
}

// A failed write without errno set is a full disk in practice.
int CodeForWrite(int err) { return err == 0 ? CodeDiskFull : IoCodeFromErrno(err); }

// Opens an existing file for reading. Only a regular file is opened at all:
// opening a FIFO would wait for a writer, and a device can stream for ever.
// The old system refused a folder with "File access denied"; so is every
// other kind of file.
std::FILE* OpenExisting(const std::string& hostPath) {
    if (hostPath.empty()) {
        Fail(3);
        return nullptr;
    }
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Fail(5);
        return nullptr;
    }
    // Non-blocking, in case a FIFO took the file's place since the test.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(CodeForPath(errno, hostPath));
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(IoCodeFromErrno(err));
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(5);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        int err = errno;
        ::close(fd);
        Fail(IoCodeFromErrno(err));
    }
    return file;
}

// Drops a file variable's handle. A file being written stays where it was
// staged; its save removes it unless it commits.
void Abandon(TTextFile& f) {
    if (f.Handle) std::fclose(f.Handle);
    f.Handle = nullptr;
    f.Writing = false;
    f.Save = nullptr;
    f.Target = 0;
    f.SawCtrlZ = false;
}

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// ---- operations that change files, each asking the test hook first -------

TFileOpHook& Hook() {
    static TFileOpHook hook;
    return hook;
}

int Ask(TFileOp op, const std::string& path) { return Hook() ? Hook()(op, path) : 0; }

bool Present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Each gives 0 or the old system's code for its failure.
int RenameFile(const std::string& from, const std::string& to) {
    if (int err = Ask(TFileOp::Rename, from)) return CodeForPath(err, to);
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : CodeForPath(errno, to);
}

int RemoveFile(const std::string& path) {
    if (!Present(path)) return 0;
    if (int err = Ask(TFileOp::Remove, path)) return IoCodeFromErrno(err);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return 0;
    return IoCodeFromErrno(errno);
}

// An empty file whose name is all that it says.
int CreateMarker(const std::string& path) {
    if (int err = Ask(TFileOp::Open, path)) return CodeForPath(err, path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return CodeForPath(errno, path);
    if (int err = Ask(TFileOp::Close, path)) {
        ::close(fd);
        return CodeForWrite(err);
    }
    return ::close(fd) == 0 ? 0 : CodeForWrite(errno);
}

// Makes the renames and new names in a folder survive a power cut. A file
// system that cannot sync a folder at all is no reason to refuse a save.
int SyncFolder(const std::string& folder, bool ask) {
    if (ask) {
        if (int err = Ask(TFileOp::Sync, folder)) return CodeForWrite(err);
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return IoCodeFromErrno(errno);
    int result = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : CodeForWrite(errno);
    ::close(fd);
    return result;
}

std::vector<std::string> FoldersOf(const std::vector<TSave::TTarget>& targets) {
    std::vector<std::string> folders;
    for (const auto& t : targets) {
        std::string folder = ParentFolder(t.Path);
        bool known = false;
        for (const auto& k : folders) known = known || k == folder;
        if (!known) folders.push_back(folder);
    }
    return folders;
}

int SyncFolders(const std::vector<TSave::TTarget>& targets, bool ask) {
    for (const auto& folder : FoldersOf(targets)) {
        if (int code = SyncFolder(folder, ask)) return code;
    }
    return 0;
}

// ---- saves ------------------------------------------------------------

// A link keeps pointing at the player's file: the new content is put in
// place beside the file that it names. The name is followed even while
// nothing stands there, as while a save has moved the file aside, so that
// a start finds the save's files where the save put them.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size()) break;
        target.resize(size_t(n));
        if (target[0] == '/' || path.find('/') == std::string::npos)
            path = target;
        else
            path = ParentFolder(path) + "/" + target;
    }
    return path;
}

TSave::TTarget Resolve(const std::string& gamePath) {
    TSave::TTarget t;
    t.Path = HostPath(gamePath);
    if (!t.Path.empty()) t.Path = FollowLinks(t.Path);
    t.New = t.Path + ".tmp.new";
    t.Old = t.Path + ".tmp.old";
    t.None = t.Path + ".tmp.none";
    return t;
}

std::vector<TSave::TTarget> ResolveAll(const TSaveFiles& gamePaths) {
    std::vector<TSave::TTarget> targets;
    for (const auto& p : gamePaths) targets.push_back(Resolve(p));
    return targets;
}

// Brings the files of a save to a state with no save in progress: undoes one
// that was cut short before its commit, then removes what is left of ours.
// A target that cannot be put back is always a failure. A leftover that
// cannot be removed is one only when `strict` (before a save, which must not
// begin on top of it); otherwise it is left for the next time.
int Settle(const std::vector<TSave::TTarget>& targets, bool strict) {
    if (targets.empty()) return 0;
    const TSave::TTarget& last = targets.back();
    bool moved = false;
    for (size_t i = 0; i + 1 < targets.size(); ++i)
        moved = moved || Present(targets[i].Old) || Present(targets[i].None);
    // The last new file still waits for its rename, the commit, while an
    // earlier target was already moved aside: every earlier target goes
    // back to what it was.
    if (moved && Present(last.New)) {
        for (size_t i = 0; i + 1 < targets.size(); ++i) {
            const TSave::TTarget& t = targets[i];
            if (Present(t.Old)) {
                if (int code = RenameFile(t.Old, t.Path)) return code;
            } else if (Present(t.None) && !Present(t.New)) {
                // It did not exist before the save put it in place.
                if (int code = RemoveFile(t.Path)) return code;
            }
        }
    }
    // All that is left is ours and holds nothing that either pair needs.
    for (const TSave::TTarget& t : targets) {
        for (const std::string* leftover : {&t.New, &t.Old, &t.None}) {
            int code = RemoveFile(*leftover);
            if (code != 0 && strict) return code;
        }
    }
    return 0;
}

// Temporary files of earlier versions of the game: the target's name,
// ".tmp." and six letters or digits. They never held anything but an
// unfinished copy.
bool IsEarlierTemporary(const std::string& name, const std::string& base) {
    const std::string prefix = base + ".tmp.";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

void RemoveEarlierTemporaries(const std::vector<TSave::TTarget>& targets) {
    for (const TSave::TTarget& t : targets) {
        const std::string folder = ParentFolder(t.Path);
        const std::string::size_type slash = t.Path.find_last_of('/');
        const std::string base = slash == std::string::npos ? t.Path : t.Path.substr(slash + 1);
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        std::vector<std::string> found;
        while (const dirent* entry = ::readdir(dir)) {
            if (IsEarlierTemporary(entry->d_name, base)) found.push_back(entry->d_name);
        }
        ::closedir(dir);
        for (const std::string& name : found) {
            const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) RemoveFile(path);
        }
    }
}

// Peeks at the next byte of a reading file: EOF, Ctrl-Z or a byte.
int PeekByte(std::FILE* file) {
    int c = std::getc(file);
    if (c != EOF) std::ungetc(c, file);
    return c;
}

[[noreturn]] void RaiseNotAnInteger(const std::string& text) {
    throw EConvertError("'" + QuotedText(text) + "' is not a valid integer value");
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

EInOutError::EInOutError(int code) : Exception(IoErrorMessage(code)), ErrorCode(code) {}

std::string IoErrorMessage(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case 106:
            return "Invalid numeric input";
        default:
            return "I/O error " + FormatDecimal(code);
    }
}

// The old system's code for a fault of the device (a write fault).
constexpr int CodeDeviceFault = 29;

int IoCodeFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;
        case ENOSPC:
        case EDQUOT:
            return CodeDiskFull;
        case 0:  // a failure without a cause still has to fail
        case EIO:
            // A device fault; its errno value would read as code 5,
            // "File access denied".
            return CodeDeviceFault;
        default:
            return err;
    }
}

std::string HostPath(const std::string& gamePath) {
    std::string host = gamePath;
    for (char& c : host) {
        if (c == '\\') c = '/';
    }
    return host;
}

TTextFile::~TTextFile() { Abandon(*this); }

TByteFile::~TByteFile() {
    if (Handle) std::fclose(Handle);
}

TSave::TSave(TSaveFiles gamePaths) : gamePaths_(std::move(gamePaths)) {}

TSave::~TSave() {
    // Undoing never raises: the failure that stopped the save is the one
    // reported. What cannot be undone now, the next start settles.
    if (begun_ && !committed_) Settle(targets_, false);
}

void OpenTextForRead(TTextFile& f, const std::string& gamePath) {
    if (Pending()) return;
    Abandon(f);
    f.Handle = OpenExisting(HostPath(gamePath));
}

void BeginSave(TSave& save) {
    if (Pending()) return;
    save.targets_ = ResolveAll(save.gamePaths_);
    save.committed_ = false;
    // What the last save left is removed first, so that nothing of it can be
    // taken for part of this one.
    if (int code = Settle(save.targets_, true)) {
        Fail(code);
        return;
    }
    save.begun_ = true;
}

void OpenTextForWrite(TTextFile& f, TSave& save, const std::string& gamePath) {
    if (Pending()) return;
    Abandon(f);
    size_t index = 0;
    while (index < save.gamePaths_.size() && save.gamePaths_[index] != gamePath) ++index;
    if (!save.begun_ || save.committed_ || index == save.gamePaths_.size()) {
        Fail(CodeFileNotOpen);
        return;
    }
    TSave::TTarget& target = save.targets_[index];
    if (target.Path.empty()) {
        Fail(3);
        return;
    }
    struct stat st {};
    bool exists = ::stat(target.Path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        Fail(CodeForPath(errno, target.Path));
        return;
    }
    // The commit would replace a read-only file without asking, so refuse it
    // here. No write bit at all counts as read-only even for a user whom the
    // system would let through. Only a regular file is replaced.
    if (exists) {
        bool readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        if (!S_ISREG(st.st_mode) || readOnly) {
            Fail(5);
            return;
        }
        if (::access(target.Path.c_str(), W_OK) != 0) {
            Fail(IoCodeFromErrno(errno));
            return;
        }
    }
    if (int err = Ask(TFileOp::Open, target.New)) {
        Fail(CodeForPath(err, target.Path));
        return;
    }
    int fd = ::open(target.New.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(CodeForPath(errno, target.Path));
        return;
    }
    // The new file gets the old one's permissions, or a new file's.
    mode_t mode = exists ? (st.st_mode & 0777) : (0666 & ~CurrentUmask());
    std::FILE* file = nullptr;
    if (::fchmod(fd, mode) != 0 || (file = ::fdopen(fd, "wb")) == nullptr) {
        int err = errno;
        ::close(fd);
        Fail(IoCodeFromErrno(err));
        return;
    }
    target.Staged = false;
    f.Handle = file;
    f.Writing = true;
    f.Save = &save;
    f.Target = index;
}

void OpenByteFile(TByteFile& f, const std::string& gamePath) {
    if (Pending()) return;
    if (f.Handle) {
        std::fclose(f.Handle);
        f.Handle = nullptr;
    }
    f.Handle = OpenExisting(HostPath(gamePath));
}

bool TextAtEnd(TTextFile& f) {
    if (Pending()) return true;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return true;
    }
    if (f.Writing) {
        Fail(CodeNotOpenForInput);
        return true;
    }
    if (f.SawCtrlZ) return true;
    int c = PeekByte(f.Handle);
    if (c == EOF) {
        if (std::ferror(f.Handle)) Fail(IoCodeFromErrno(errno));
        return true;
    }
    return c == CtrlZ;
}

bool ByteFileAtEnd(TByteFile& f) {
    if (Pending()) return true;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return true;
    }
    // For a file on disk, no byte left to read is the position at its size.
    if (PeekByte(f.Handle) != EOF) return false;
    if (std::ferror(f.Handle)) Fail(IoCodeFromErrno(errno));
    return true;
}

void ReadTextLine(TTextFile& f, std::string& line) {
    if (Pending()) return;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return;
    }
    if (f.Writing) {
        Fail(CodeNotOpenForInput);
        return;
    }
    line.clear();
    if (f.SawCtrlZ) return;
    for (;;) {
        int c = std::getc(f.Handle);
        if (c == EOF) {
            if (std::ferror(f.Handle)) Fail(IoCodeFromErrno(errno));
            return;
        }
        if (c == '\n') return;
        if (c == CtrlZ) {
            // The file ends here; what follows is never read.
            std::ungetc(c, f.Handle);
            f.SawCtrlZ = true;
            return;
        }
        // Past the cut the line is still read to its end, but not kept.
        if (c != '\r' && line.size() < MaxLineLength) line.push_back(static_cast<char>(c));
    }
}

void WriteTextLine(TTextFile& f, const std::string& text) {
    if (Pending()) return;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return;
    }
    if (!f.Writing) {
        Fail(CodeNotOpenForOutput);
        return;
    }
    if (int err = Ask(TFileOp::Write, f.Save->Targets()[f.Target].New)) {
        Fail(CodeForWrite(err));
        return;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), f.Handle) != text.size() ||
        std::fwrite("\r\n", 1, 2, f.Handle) != 2) {
        Fail(CodeForWrite(errno));
    }
}

void ReadFileByte(TByteFile& f, uint8_t& value) {
    if (Pending()) return;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return;
    }
    int c = std::getc(f.Handle);
    if (c == EOF) {
        Fail(std::ferror(f.Handle) ? IoCodeFromErrno(errno) : CodeReadBeyondEnd);
        return;
    }
    value = static_cast<uint8_t>(c);
}

void CloseDataFile(TTextFile& f) {
    if (Pending()) return;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return;
    }
    if (!f.Writing) {
        int result = std::fclose(f.Handle);
        int err = errno;
        f.Handle = nullptr;
        Abandon(f);
        if (result != 0) Fail(IoCodeFromErrno(err));
        return;
    }
    // Every byte reaches the disk before the commit may put the file in
    // place. A failure leaves the staged file to its save, which removes it.
    TSave::TTarget& target = f.Save->targets_[f.Target];
    const auto step = [&](TFileOp op, const auto& run) {
        int err = Ask(op, target.New);
        if (err == 0) {
            errno = 0;
            if (run()) return true;
            err = errno;
        }
        Fail(CodeForWrite(err));
        Abandon(f);
        return false;
    };
    if (!step(TFileOp::Flush, [&] { return std::fflush(f.Handle) == 0; })) return;
    if (!step(TFileOp::Sync, [&] { return ::fsync(::fileno(f.Handle)) == 0; })) return;
    if (!step(TFileOp::Close, [&] {
            std::FILE* handle = f.Handle;
            f.Handle = nullptr;
            return std::fclose(handle) == 0;
        }))
        return;
    Abandon(f);
    target.Staged = true;
}

void CloseDataFile(TByteFile& f) {
    if (Pending()) return;
    if (!f.Handle) {
        Fail(CodeFileNotOpen);
        return;
    }
    int result = std::fclose(f.Handle);
    int err = errno;
    f.Handle = nullptr;
    if (result != 0) Fail(IoCodeFromErrno(err));
}

void CommitSave(TSave& save) {
    if (Pending()) return;
    bool ready = save.begun_ && !save.committed_ && !save.targets_.empty();
    for (const auto& t : save.targets_) ready = ready && t.Staged;
    if (!ready) {
        Fail(CodeFileNotOpen);
        return;
    }
    const std::vector<TSave::TTarget>& targets = save.targets_;
    const auto failed = [](int code) {
        if (code != 0) Fail(code);
        return code != 0;
    };
    // The staged files are on disk under their own names before anything
    // moves; each step below is on disk before the next one begins.
    if (failed(SyncFolders(targets, true))) return;
    for (size_t i = 0; i + 1 < targets.size(); ++i) {
        const TSave::TTarget& t = targets[i];
        if (failed(Present(t.Path) ? RenameFile(t.Path, t.Old) : CreateMarker(t.None))) return;
    }
    if (targets.size() > 1) {
        if (failed(SyncFolders(targets, true))) return;
        for (size_t i = 0; i + 1 < targets.size(); ++i) {
            if (failed(RenameFile(targets[i].New, targets[i].Path))) return;
        }
        if (failed(SyncFolders(targets, true))) return;
    }
    // The commit.
    if (failed(RenameFile(targets.back().New, targets.back().Path))) return;
    save.committed_ = true;
    // Only for a power cut soon after; the save stands either way.
    SyncFolders(targets, false);
}

void SettleSavedFiles(const TSaveFiles& gamePaths) {
    if (Pending()) return;
    const std::vector<TSave::TTarget> targets = ResolveAll(gamePaths);
    if (int code = Settle(targets, false)) {
        Fail(code);
        return;
    }
    RemoveEarlierTemporaries(targets);
}

const char* FileOpName(TFileOp op) {
    switch (op) {
        case TFileOp::Open:
            return "open";
        case TFileOp::Write:
            return "write";
        case TFileOp::Flush:
            return "flush";
        case TFileOp::Sync:
            return "sync";
        case TFileOp::Close:
            return "close";
        case TFileOp::Rename:
            return "rename";
        case TFileOp::Remove:
            return "remove";
    }
    return "?";
}

void SetFileOpHook(TFileOpHook hook) { Hook() = std::move(hook); }

std::string QuotedText(const std::string& text) {
    constexpr size_t MaxQuoted = 64;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < MaxQuoted; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    if (text.size() > MaxQuoted) shown += "...";
    return shown;
}

void CheckIoResult() {
    if (PendingResult == 0) return;
    int code = PendingResult;
    PendingResult = 0;
    throw EInOutError(code);
}

int IoResult() { return PendingResult; }

int32_t ParseInteger(const std::string& text) {
    std::string::size_type i = 0;
    const std::string::size_type n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) RaiseNotAnInteger(text);

    uint32_t magnitude = 0;
    if (hex) {
        // At most eight digits: the value is a 32-bit pattern.
        if (n - i > 8) RaiseNotAnInteger(text);
        for (; i < n; ++i) {
            int digit = HexDigit(text[i]);
            if (digit < 0) RaiseNotAnInteger(text);
            magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
        }
    } else {
        // The magnitude of INT32_MIN is one more than INT32_MAX's.
        const uint32_t limit = negative ? 2147483648u : 2147483647u;
        for (; i < n; ++i) {
            char c = text[i];
            if (c < '0' || c > '9') RaiseNotAnInteger(text);
            uint32_t digit = static_cast<uint32_t>(c - '0');
            if (magnitude > (limit - digit) / 10) RaiseNotAnInteger(text);
            magnitude = magnitude * 10 + digit;
        }
    }
    uint32_t pattern = negative ? 0u - magnitude : magnitude;
    return static_cast<int32_t>(pattern);
}

std::string FormatDecimal(int32_t value) {
    // Work on the unsigned magnitude so that INT32_MIN needs no negation.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char digits[12];
    int pos = static_cast<int>(sizeof digits);
    do {
        digits[--pos] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--pos] = '-';
    return std::string(digits + pos, digits + sizeof digits);
}

bool SameShortText(const std::string& a, const std::string& b) { return a == b; }

}  // namespace rtl
