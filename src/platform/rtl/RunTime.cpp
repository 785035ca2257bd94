// The old run-time's data files on a POSIX host: its line rules, its number
// syntax, its error codes, and a pending result that the game checks after
// every operation.
#include "platform/rtl/RunTime.h"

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

// Opens an existing file for reading; directories are refused as the old
// system refused them, with "File access denied".
std::FILE* OpenExisting(const std::string& hostPath) {
    if (hostPath.empty()) {
        Fail(3);
        return nullptr;
    }
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(CodeForPath(errno, hostPath));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(IoCodeFromErrno(err));
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        Fail(IoCodeFromErrno(EISDIR));
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        int err = errno;
        ::close(fd);
        Fail(IoCodeFromErrno(err));
    }
    return file;
}

// Drops a file variable's handle; a save in progress is thrown away, so the
// target keeps its previous content.
void Abandon(TTextFile& f) {
    if (f.Handle) std::fclose(f.Handle);
    if (f.Writing && !f.TempPath.empty()) ::unlink(f.TempPath.c_str());
    f.Handle = nullptr;
    f.Writing = false;
    f.TargetPath.clear();
    f.TempPath.clear();
    f.SawCtrlZ = false;
}

// Makes a rename in the folder survive a power cut. A folder that cannot be
// synced (some file systems refuse it) is no reason to report a save that
// has already taken its place as failed.
void SyncFolder(const std::string& hostPath) {
    int fd = ::open(ParentFolder(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Peeks at the next byte of a reading file: EOF, Ctrl-Z or a byte.
int PeekByte(std::FILE* file) {
    int c = std::getc(file);
    if (c != EOF) std::ungetc(c, file);
    return c;
}

[[noreturn]] void RaiseNotAnInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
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

void OpenTextForRead(TTextFile& f, const std::string& gamePath) {
    if (Pending()) return;
    Abandon(f);
    f.Handle = OpenExisting(HostPath(gamePath));
}

void OpenTextForWrite(TTextFile& f, const std::string& gamePath) {
    if (Pending()) return;
    Abandon(f);
    std::string target = HostPath(gamePath);
    if (target.empty()) {
        Fail(3);
        return;
    }
    // A link keeps pointing at the player's file: the new content is put in
    // place beside the file that it names.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(target.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        Fail(CodeForPath(errno, target));
        return;
    }
    // The rename below would replace a read-only file without asking, so
    // refuse it here. No write bit at all counts as read-only even for a
    // user whom the system would let through.
    if (exists) {
        bool readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        if (S_ISDIR(st.st_mode) || readOnly) {
            Fail(5);
            return;
        }
        if (::access(target.c_str(), W_OK) != 0) {
            Fail(IoCodeFromErrno(errno));
            return;
        }
    }
    std::string temp = target + ".tmp.XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Fail(CodeForPath(errno, target));
        return;
    }
    // The new file gets the old one's permissions, or a new file's.
    mode_t mode = exists ? (st.st_mode & 0777) : (0666 & ~CurrentUmask());
    std::FILE* file = nullptr;
    if (::fchmod(fd, mode) != 0 || (file = ::fdopen(fd, "wb")) == nullptr) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(IoCodeFromErrno(err));
        return;
    }
    f.Handle = file;
    f.Writing = true;
    f.TargetPath = target;
    f.TempPath = temp;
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
        if (c != '\r') line.push_back(static_cast<char>(c));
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
    // Every byte reaches the disk before the new file takes the old one's
    // place; on any failure the old file stays as it was.
    errno = 0;
    if (std::fflush(f.Handle) != 0) {
        Fail(CodeForWrite(errno));
        Abandon(f);
        return;
    }
    if (::fsync(::fileno(f.Handle)) != 0) {
        Fail(CodeForWrite(errno));
        Abandon(f);
        return;
    }
    errno = 0;
    int result = std::fclose(f.Handle);
    f.Handle = nullptr;
    if (result != 0) {
        Fail(CodeForWrite(errno));
        Abandon(f);
        return;
    }
    if (::rename(f.TempPath.c_str(), f.TargetPath.c_str()) != 0) {
        Fail(CodeForPath(errno, f.TargetPath));
        Abandon(f);
        return;
    }
    std::string target = f.TargetPath;
    f.TempPath.clear();  // it is the target now: nothing to remove
    Abandon(f);
    SyncFolder(target);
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
