// Stand-in for the old run-time library: text and byte data files with its
// line rules, its number syntax and its error codes and messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace rtl {

// Base of every error the game can raise; the application shows Message().
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A failed file operation, carrying the old system's error code.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode;
};

// A text that is not a whole number: "'%s' is not a valid integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The message for an I/O error code: 2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of
// file", 101 "Disk full", 106 "Invalid numeric input", else "I/O error %d".
std::string IoErrorMessage(int code);

// Maps an errno value onto the old system's codes (ENOENT 2, ENOTDIR 3, ...).
int IoCodeFromErrno(int err);

// The game's own path texts use backslashes ("maps\log.dat"); this turns them
// into a path for the host.
std::string HostPath(const std::string& gamePath);

class TSave;

// A text file variable. Reading keeps the file open; writing goes into a
// save (TSave below), which puts the file in place only when it commits.
struct TTextFile {
    std::FILE* Handle = nullptr;
    bool Writing = false;
    TSave* Save = nullptr;  // the save that a file being written belongs to
    size_t Target = 0;      // which of the save's files it is
    bool SawCtrlZ = false;  // a Ctrl-Z byte ends the file for reading
    TTextFile() = default;
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;
    ~TTextFile();  // closes; a file of a save that is not committed stays out of place
};

// A file of single bytes, opened for reading.
struct TByteFile {
    std::FILE* Handle = nullptr;
    TByteFile() = default;
    TByteFile(const TByteFile&) = delete;
    TByteFile& operator=(const TByteFile&) = delete;
    ~TByteFile();
};

// The data files that one save writes, as game paths ("maps\log.dat").
// They are put in place as one commit: a kill at any moment leaves either
// all of them as they were or all of them new.
//
// Each file is first written in full beside its target, as
// "<target>.tmp.new", flushed and synced. The commit then moves each target
// but the last aside, as "<target>.tmp.old" (or marks a target that did not
// exist with an empty "<target>.tmp.none"), puts those new files in place,
// and ends by renaming the last new file over its target: that rename is
// the commit. Until it, the old versions let the save be undone, and a
// failure anywhere undoes it. The old version left after it goes at the
// next save or start, so that no operation after the commit can fail the
// save. A start that finds the last new file still waiting while an earlier
// target was moved aside puts the old versions back; in every other case it
// only removes these files.
using TSaveFiles = std::vector<std::string>;

class TSave {
public:
    explicit TSave(TSaveFiles gamePaths);
    ~TSave();  // a save that began and did not commit is undone here
    TSave(const TSave&) = delete;
    TSave& operator=(const TSave&) = delete;

    struct TTarget {
        std::string Path;  // host path of the file itself, past a link
        std::string New;   // "<Path>.tmp.new"
        std::string Old;   // "<Path>.tmp.old"
        std::string None;  // "<Path>.tmp.none"
        bool Staged = false;
    };
    const std::vector<TTarget>& Targets() const { return targets_; }

private:
    friend void BeginSave(TSave&);
    friend void OpenTextForWrite(TTextFile&, TSave&, const std::string&);
    friend void CloseDataFile(TTextFile&);
    friend void CommitSave(TSave&);
    TSaveFiles gamePaths_;
    std::vector<TTarget> targets_;
    bool begun_ = false;
    bool committed_ = false;
};

// Each operation records its outcome in a pending result instead of raising,
// as the old run-time did; CheckIoResult raises EInOutError for a pending
// failure and clears it. While a failure is pending, operations do nothing.
// Only regular files are read: a folder, FIFO, device or socket is refused
// at once with code 5, "File access denied".
void OpenTextForRead(TTextFile& f, const std::string& gamePath);
// Opens an existing byte file for reading only: loading a level never writes.
void OpenByteFile(TByteFile& f, const std::string& gamePath);
bool TextAtEnd(TTextFile& f);      // no byte left, or the next byte is Ctrl-Z
bool ByteFileAtEnd(TByteFile& f);  // position at or past the file's size
// To LF, CRs dropped; a line longer than MaxLineLength is cut there and the
// rest of it skipped, so that no file can swamp the game's texts.
constexpr size_t MaxLineLength = 4096;
void ReadTextLine(TTextFile& f, std::string& line);
void ReadFileByte(TByteFile& f, uint8_t& value);  // code 100 at the end
void CloseDataFile(TByteFile& f);

// A save: BeginSave removes what the last save left (see TSave); then
// every file of the save is opened for writing, written and closed, which
// stages it; CommitSave puts them all in place.
void BeginSave(TSave& save);
void OpenTextForWrite(TTextFile& f, TSave& save, const std::string& gamePath);
void WriteTextLine(TTextFile& f, const std::string& text);  // text + CR LF
// Reading: closes. Writing: flushes, syncs and closes the staged file.
void CloseDataFile(TTextFile& f);
void CommitSave(TSave& save);

// At start, before these files are read: undoes a save of them that a crash
// cut short before its commit, and removes our leftovers beside them (also the
// "<target>.tmp.XXXXXX" files of earlier versions of the game). A file that
// cannot be put back is a pending failure; a leftover that cannot be removed
// is left for the next start.
void SettleSavedFiles(const TSaveFiles& gamePaths);

void CheckIoResult();
int IoResult();  // the pending code without raising or clearing (tests)

// Test seam: every operation that changes a file (an open for writing, a line
// written, a flush, a sync, a close of a written file, a rename, a removal)
// asks the hook first; a nonzero result fails the operation with that errno.
enum class TFileOp { Open, Write, Flush, Sync, Close, Rename, Remove };
const char* FileOpName(TFileOp op);
using TFileOpHook = std::function<int(TFileOp op, const std::string& hostPath)>;
void SetFileOpHook(TFileOpHook hook);  // an empty hook removes it

// The text of a file as a message quotes it: bytes that are not printable
// ASCII shown as "?", at most 64 characters, longer cut with "..." after it.
std::string QuotedText(const std::string& text);

// Leading blanks, one sign, "$"/"x"/"X"/"0x"/"0X" hex of at most 8 digits as
// a 32-bit pattern, else decimal within 32 bits; anything else raises
// EConvertError("'" + QuotedText(text) + "' is not a valid integer value").
int32_t ParseInteger(const std::string& text);
std::string FormatDecimal(int32_t value);
// Whole, case-sensitive comparison of two short texts.
bool SameShortText(const std::string& a, const std::string& b);

}  // namespace rtl
