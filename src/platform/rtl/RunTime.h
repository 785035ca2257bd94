// Stand-in for the old run-time library: text and byte data files with its
// line rules, its number syntax and its error codes and messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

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

// A text file variable. Reading keeps the file open; writing goes to a
// temporary file beside the target which CloseDataFile flushes to disk and
// renames over it, so an interrupted save never leaves a torn file.
struct TTextFile {
    std::FILE* Handle = nullptr;
    bool Writing = false;
    std::string TargetPath;  // host path of the file being written
    std::string TempPath;    // host path of the temporary file
    bool SawCtrlZ = false;   // a Ctrl-Z byte ends the file for reading
    TTextFile() = default;
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;
    ~TTextFile();  // closes without renaming when still open (an abandoned save)
};

// A file of single bytes, opened for reading.
struct TByteFile {
    std::FILE* Handle = nullptr;
    TByteFile() = default;
    TByteFile(const TByteFile&) = delete;
    TByteFile& operator=(const TByteFile&) = delete;
    ~TByteFile();
};

// Each operation records its outcome in a pending result instead of raising,
// as the old run-time did; CheckIoResult raises EInOutError for a pending
// failure and clears it. While a failure is pending, operations do nothing.
void OpenTextForRead(TTextFile& f, const std::string& gamePath);
void OpenTextForWrite(TTextFile& f, const std::string& gamePath);
// Opens an existing byte file for reading only: loading a level never writes.
void OpenByteFile(TByteFile& f, const std::string& gamePath);
bool TextAtEnd(TTextFile& f);                        // no byte left, or the next byte is Ctrl-Z
bool ByteFileAtEnd(TByteFile& f);                    // position at or past the file's size
void ReadTextLine(TTextFile& f, std::string& line);  // to LF, CRs dropped
void WriteTextLine(TTextFile& f, const std::string& text);  // text + CR LF
void ReadFileByte(TByteFile& f, uint8_t& value);            // code 100 at the end
void CloseDataFile(TTextFile& f);
void CloseDataFile(TByteFile& f);
void CheckIoResult();
int IoResult();  // the pending code without raising or clearing (tests)

// Leading blanks, one sign, "$"/"x"/"X"/"0x"/"0X" hex of at most 8 digits as
// a 32-bit pattern, else decimal within 32 bits; anything else raises
// EConvertError("'" + text + "' is not a valid integer value").
int32_t ParseInteger(const std::string& text);
std::string FormatDecimal(int32_t value);
// Whole, case-sensitive comparison of two short texts.
bool SameShortText(const std::string& a, const std::string& b);

}  // namespace rtl
