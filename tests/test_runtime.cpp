// The data-file layer: line rules, number syntax, error codes, safe saving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/rtl/RunTime.h"

using namespace rtl;
namespace fs = std::filesystem;

namespace {

// Runs CheckIoResult and gives the code that it raised, 0 when it raised
// nothing; the raised error must carry the message of its code.
int RaisedCode() {
    // Raising a code also clears it, so a second call gives 0 unless another operation has failed
    // in between. The fixture and the loops below rely on this to start the next step with nothing
    // pending.
    try {
        CheckIoResult();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), IoErrorMessage(e.ErrorCode));
        return e.ErrorCode;
    }
    return 0;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order. Sorting lets the tests compare against
    // literal lists, which must therefore be written in byte order: log.dat, log.dat.tmp.old,
    // misc.dat.
    std::sort(names.begin(), names.end());
    return names;
}

// The pending result is shared by all file variables, and operations do nothing while a code is
// pending. A code left by one test would therefore make the next test's calls skip their work, so
// both ends of a test clear it.
class RunTimeFiles : public ::testing::Test {
protected:
    void SetUp() override { RaisedCode(); }     // start with nothing pending
    void TearDown() override { RaisedCode(); }  // and leave nothing behind
    testing_support::ScratchDir Dir;
};

// ---- numbers ------------------------------------------------------------

struct Accepted {
    const char* Text;
    int32_t Value;
};

// The syntax is leading spaces, at most one sign, then decimal digits, or hex digits after $, x or
// 0x in either case. Hex text is read as a 32-bit pattern and negated afterwards: $FFFFFFFF is -1,
// so -$FFFFFFFF is 1, while -$80000000 wraps back to INT32_MIN. Decimal text must fit the signed
// range.
TEST(ParseInteger, AcceptsTheOldSyntax) {
    const Accepted cases[] = {
        {"0", 0},
        {"2", 2},
        {"+2", 2},
        {"  2", 2},
        {"-3", -3},
        {"-0", 0},
        {"007", 7},
        {"0000000000000000012", 12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"+2147483647", INT32_MAX},
        {"$A", 10},
        {"$a", 10},
        {"x1F", 31},
        {"X1f", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"  -x10", -16},
        {"+$7FFFFFFF", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"-$1", -1},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN},
        {"-$FFFFFFFF", 1},
        {"$00000001", 1},
        {"0x0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.Text), c.Value) << "text: '" << c.Text << "'";
    }
}

// Only spaces may lead, so a tab is refused, and nothing may follow the digits, not even a blank
// or a NUL. Hex takes at most eight digits with zeros counted: $00000001 passes above and
// $000000001 fails here, although decimal text may carry more leading zeros than that.
TEST(ParseInteger, RefusesAnythingElseQuotingTheText) {
    const std::string cases[] = {
        "\t7",
        "",
        " ",
        "\t",
        "+",
        "-",
        "2 ",
        " 2 ",
        "2\t",
        "+ 2",
        "--2",
        "+-2",
        "2a",
        "a",
        "1.5",
        "1,000",
        "\n2",
        "2\r",
        std::string("1\0", 2),
        "2147483648",
        "-2147483649",
        "99999999999",
        "$",
        "x",
        "X",
        "0x",
        "-$",
        "$123456789",
        "$000000001",
        "$G",
        "$ 1",
        "0x$1",
        "$-1",
        "1x1",
        "0$1",
    };
    for (const auto& text : cases) {
        try {
            ParseInteger(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            // The expected text is built with QuotedText because several cases hold control bytes.
            // The next test pins down what QuotedText itself makes of such bytes, with literal
            // results.
            EXPECT_EQ(e.Message(), "'" + QuotedText(text) + "' is not a valid integer value");
        }
    }
    // A conversion is not a file operation: nothing is left pending.
    EXPECT_EQ(IoResult(), 0);
}

// The message always shows whole: no control byte, no NUL cutting it short,
// no line that fills the box.
TEST(ParseInteger, MessageQuotesAtMost64PrintableCharacters) {
    // This is the longest text that shows uncut. One more character, as in sixtyFour + "1", gives
    // the first 64 followed by three dots.
    const std::string sixtyFour(64, '7');
    // Replacement goes byte by byte, so the two UTF-8 bytes of an accented letter give two
    // question marks. The literal with a NUL is split in two because "\02" would be read as a
    // single octal escape, and its length is passed since a plain C string would end at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"2 ", "'2 ' is not a valid integer value"},
        {"\t7", "'?7' is not a valid integer value"},
        {std::string("1\0"
                     "2",
                     3),
         "'1?2' is not a valid integer value"},
        {"\x1b[31m", "'?[31m' is not a valid integer value"},
        {"t\xc3\xa9t", "'t??t' is not a valid integer value"},
        {"\x7f", "'?' is not a valid integer value"},
        {sixtyFour + "1", "'" + sixtyFour + "...' is not a valid integer value"},
        {std::string(4096, 'x'), "'" + std::string(64, 'x') + "...' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseInteger(text);
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    // Exactly 64 characters are not cut.
    EXPECT_EQ(QuotedText(std::string(63, 'a') + "b"), std::string(63, 'a') + "b");
    EXPECT_EQ(QuotedText(""), "");
}

struct Formatted {
    int32_t Value;
    const char* Text;
};

TEST(FormatDecimal, PlainDecimalText) {
    const Formatted cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {1000000, "1000000"},
        {-1, "-1"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
        {INT32_MIN + 1, "-2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDecimal(c.Value), c.Text);
        EXPECT_EQ(ParseInteger(FormatDecimal(c.Value)), c.Value);
    }
}

// A common prefix is not enough, so Walker must not match WalkerShot, and a trailing blank counts
// as a difference.
TEST(SameShortText, WholeAndCaseSensitive) {
    EXPECT_TRUE(SameShortText("Skarvo", "Skarvo"));
    EXPECT_TRUE(SameShortText("", ""));
    EXPECT_FALSE(SameShortText("Skarvo", "skarvo"));
    EXPECT_FALSE(SameShortText("Walker", "WalkerShot"));
    EXPECT_FALSE(SameShortText("Walker ", "Walker"));
}

// ---- errors -------------------------------------------------------------

TEST(IoErrorMessage, ByCode) {
    // Seven codes have a text of their own. The others fall back to the number, including 0 and
    // negative values, so an unexpected code still shows which one it was.
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {0, "I/O error 0"},
        {1, "I/O error 1"},
        {27, "I/O error 27"},
        {103, "I/O error 103"},
        {-1, "I/O error -1"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(IoErrorMessage(code), message) << "code " << code;
    }
    EInOutError e(5);
    EXPECT_EQ(e.ErrorCode, 5);
    EXPECT_EQ(e.Message(), "File access denied");
    EXPECT_STREQ(e.what(), "File access denied");
    // Handlers may catch the base type, so the message has to be the same through a base reference
    // as through the error itself.
    const Exception& base = e;
    EXPECT_EQ(base.Message(), "File access denied");
}

TEST(IoCodeFromErrno, MapsOntoTheOldCodes) {
    // An errno without an old counterpart keeps its own number, as EFBIG and ELOOP do. EIO becomes
    // 29, and so does 0: a failure that left no errno must still give a nonzero code, because 0
    // stands for no error at all.
    const std::pair<int, int> cases[] = {
        {ENOENT, 2},   {ENOTDIR, 3},   {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},
        {EACCES, 5},   {EPERM, 5},     {EROFS, 5},        {EISDIR, 5}, {ENOSPC, 101},
        {EDQUOT, 101}, {EFBIG, EFBIG}, {ELOOP, ELOOP},    {EIO, 29},   {0, 29},
    };
    for (const auto& [err, code] : cases) {
        EXPECT_EQ(IoCodeFromErrno(err), code) << "errno " << err;
    }
}

// Just the separators change. Letter case stays as written, which matters on a host whose file
// names are case-sensitive.
TEST(HostPath, BackslashesBecomeSlashes) {
    EXPECT_EQ(HostPath("maps\\log.dat"), "maps/log.dat");
    EXPECT_EQ(HostPath("maps\\1_X.map"), "maps/1_X.map");
    EXPECT_EQ(HostPath("a\\b\\c"), "a/b/c");
    EXPECT_EQ(HostPath("plain.dat"), "plain.dat");
    EXPECT_EQ(HostPath(""), "");
}

// ---- reading text -------------------------------------------------------

struct LineCase {
    const char* Name;
    // A std::string rather than a C string, because one case holds a NUL in the middle of a line.
    std::string Bytes;
    std::vector<std::string> Lines;
};

TEST_F(RunTimeFiles, LineReaderSplitsAsTheOldRunTimeDid) {
    // Kept as a separate string so that the text after it cannot join the escape: "\x1A" followed
    // directly by "3" or "cd" in one literal would be read as a longer hex number.
    const std::string ctrlZ = "\x1A";
    const std::string cut(MaxLineLength, 'x');
    const std::string longLine(100000, 'x');
    // LF ends a line, and CRs are dropped wherever they stand and do not count towards
    // MaxLineLength. Characters past that length are discarded up to the line end, not handed out
    // as a further line, so the 100000-character line is followed directly by "y". Ctrl-Z ends the
    // file even inside the discarded part; text before it on the same line still counts as a line,
    // but a Ctrl-Z at a line start adds none.
    const LineCase cases[] = {
        {"LF only", "1\n2\n3\n", {"1", "2", "3"}},
        {"CR LF", "1\r\n2\r\n", {"1", "2"}},
        {"stray CRs are dropped anywhere", "a\rb\r\n\rc\r\r\n", {"ab", "c"}},
        {"a line of CRs is empty", "\r\r\n", {""}},
        {"no final line end", "1\n2", {"1", "2"}},
        {"empty lines", "\n\n", {"", ""}},
        {"blanks are kept", "  a b  \r\n", {"  a b  "}},
        {"other bytes are kept", std::string("a\0b\xff\n", 5), {std::string("a\0b\xff", 4)}},
        {"Ctrl-Z mid-line", "ab" + ctrlZ + "cd\r\n", {"ab"}},
        {"Ctrl-Z at a line start", "1\r\n2\r\n" + ctrlZ + "3\r\n", {"1", "2"}},
        {"Ctrl-Z first", ctrlZ + "1\r\n", {}},
        {"empty file", "", {}},
        {"line at the cut", cut + "\r\ny", {cut, "y"}},
        {"long line is cut", longLine + "\r\ny", {cut, "y"}},
        {"CRs do not count", std::string(5000, '\r') + "a\r\n", {"a"}},
        {"Ctrl-Z past the cut ends the file", cut + "zz" + ctrlZ + "\r\ny\r\n", {cut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Dir.Write("maps/t.dat", c.Bytes);
        TTextFile f;
        OpenTextForRead(f, "maps\\t.dat");
        ASSERT_EQ(RaisedCode(), 0);
        std::vector<std::string> lines;
        std::string line;
        for (;;) {
            // The end test can fail like any other operation, so its answer is kept aside and used
            // only after the check has shown that nothing is pending.
            bool atEnd = TextAtEnd(f);
            ASSERT_EQ(RaisedCode(), 0);
            if (atEnd) break;
            ReadTextLine(f, line);
            // A read that is skipped because of a pending code leaves the line as it was. Without
            // this check such a read would add the previous line once more.
            ASSERT_EQ(RaisedCode(), 0);
            lines.push_back(line);
        }
        EXPECT_EQ(lines, c.Lines);
        // Past the end (or at a Ctrl-Z) a read empties the buffer and stays put.
        line = "old";
        ReadTextLine(f, line);
        EXPECT_EQ(RaisedCode(), 0);
        EXPECT_EQ(line, "");
        EXPECT_TRUE(TextAtEnd(f));
        CloseDataFile(f);
        EXPECT_EQ(RaisedCode(), 0);
        EXPECT_EQ(f.Handle, nullptr);
    }
}

TEST_F(RunTimeFiles, ReadWithoutEndTestOnEmptyFileGivesEmptyText) {
    Dir.Write("maps/misc.dat", "");
    TTextFile f;
    OpenTextForRead(f, "maps\\misc.dat");
    // The old content is a valid number on purpose. If the read left the buffer alone,
    // ParseInteger would quietly return 12 in place of raising an error.
    std::string line = "12";
    ReadTextLine(f, line);
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(line, "");
    // A missing number thus surfaces as a conversion error on empty text, not as a file error:
    // reading text past the end is allowed, unlike reading a byte past the end.
    EXPECT_THROW(ParseInteger(line), EConvertError);
}

// ---- saving -------------------------------------------------------------

// Writes lines to each file of a save and commits, stopping at the first
// failure; the code raised, 0 for none.
int Save(const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
    // A save has to know its full set of files before it begins, since it puts them in place
    // together. Their order matters too: in the two-file tests below, the first one is set aside
    // and the last one completes the commit.
    TSaveFiles paths;
    for (const auto& file : files) paths.push_back(file.first);
    TSave save(paths);
    BeginSave(save);
    // Nothing is checked inside the loop. Once a step fails, its code stays pending and the
    // remaining writes, closes and the commit do nothing, so the first failure is the one reported
    // and no target is touched.
    for (const auto& [path, lines] : files) {
        TTextFile f;
        OpenTextForWrite(f, save, path);
        for (const auto& line : lines) WriteTextLine(f, line);
        CloseDataFile(f);
    }
    CommitSave(save);
    // The code is taken before the local save is destroyed. After a failure, that destruction is
    // what removes the staged files, so a caller finds the folder already tidied.
    return RaisedCode();
}

TEST_F(RunTimeFiles, WritingEndsEachLineWithCrLfAndNothingAfter) {
    // The old content is longer than the new, so any of it that survived the save would show at
    // the end of the file.
    Dir.Write("maps/log.dat", "a much longer old content\r\n1\r\n2\r\n3\r\n");
    ASSERT_EQ(Save({{"maps\\log.dat", {"1", "", "-5"}}}), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "1\r\n\r\n-5\r\n");
    // A save of one file needs nothing beside it.
    EXPECT_EQ(FilesIn("maps"), std::vector<std::string>{"log.dat"});
}

TEST_F(RunTimeFiles, WrittenFileReadsBackToTheSameValues) {
    const int32_t values[] = {0, 1, 3, -3, INT32_MAX, INT32_MIN};
    std::vector<std::string> lines;
    for (int32_t v : values) lines.push_back(FormatDecimal(v));
    ASSERT_EQ(Save({{"maps\\new.dat", lines}}), 0);
    TTextFile f;
    OpenTextForRead(f, "maps\\new.dat");
    std::vector<int32_t> read;
    std::string line;
    // The CR LF after the last value must not count as the start of another, empty line. If it
    // did, the loop would read "" and ParseInteger would throw.
    while (!TextAtEnd(f)) {
        ReadTextLine(f, line);
        read.push_back(ParseInteger(line));
    }
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(read, std::vector<int32_t>(std::begin(values), std::end(values)));
}

TEST_F(RunTimeFiles, SaveKeepsTheFilesPermissions) {
    Dir.Write("maps/log.dat", "old\r\n");
    Dir.Write("maps/misc.dat", "old\r\n");
    // The two modes differ from each other and from the usual mode of a new file, so neither a
    // default nor one file's mode applied to both can pass.
    fs::permissions("maps/log.dat", fs::perms(0640));
    fs::permissions("maps/misc.dat", fs::perms(0604));
    ASSERT_EQ(Save({{"maps\\log.dat", {"new"}}, {"maps\\misc.dat", {"new"}}}), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "new\r\n");
    EXPECT_EQ(fs::status("maps/log.dat").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(fs::status("maps/misc.dat").permissions() & fs::perms::all, fs::perms(0604));
}

TEST_F(RunTimeFiles, SaveThroughALinkWritesTheLinkedFile) {
    fs::create_directory("elsewhere");
    Dir.Write("elsewhere/real.dat", "old\r\n");
    Dir.Write("maps/misc.dat", "old\r\n");
    // A relative link target is resolved from the link's own folder, so from maps it has to climb
    // one level first.
    fs::create_symlink("../elsewhere/real.dat", "maps/log.dat");
    ASSERT_EQ(Save({{"maps\\log.dat", {"new"}}, {"maps\\misc.dat", {"new"}}}), 0);
    EXPECT_TRUE(fs::is_symlink("maps/log.dat"));
    EXPECT_EQ(Dir.Read("elsewhere/real.dat"), "new\r\n");
    EXPECT_EQ(Dir.Read("maps/misc.dat"), "new\r\n");
    // The old version went aside beside the file that the link names.
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "misc.dat"}));
    EXPECT_EQ(FilesIn("elsewhere"), (std::vector<std::string>{"real.dat", "real.dat.tmp.old"}));
    // Settling has to follow the link as the save did. Looking beside the link in maps would miss
    // the aside file, which lies in elsewhere.
    SettleSavedFiles({"maps\\log.dat", "maps\\misc.dat"});
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(FilesIn("elsewhere"), std::vector<std::string>{"real.dat"});
}

// Both files are written in full under their own names, and only the
// commit puts them in place.
TEST_F(RunTimeFiles, OldFilesStayWholeUntilTheCommit) {
    Dir.Write("maps/log.dat", "old log\r\n");
    Dir.Write("maps/misc.dat", "old misc\r\n");
    // The order decides which file gets an aside copy. log.dat comes first and its old version is
    // kept as log.dat.tmp.old; misc.dat comes last and is replaced without one.
    const TSaveFiles paths{"maps\\log.dat", "maps\\misc.dat"};
    TSave save(paths);
    BeginSave(save);
    for (const auto& path : paths) {
        TTextFile f;
        OpenTextForWrite(f, save, path);
        WriteTextLine(f, std::string(10000, 'n'));
        CloseDataFile(f);
    }
    ASSERT_EQ(RaisedCode(), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "old log\r\n");
    EXPECT_EQ(Dir.Read("maps/misc.dat"), "old misc\r\n");
    // Staged content lives under the target's name plus .tmp.new and is complete once the file is
    // closed, while the target itself still holds the old text.
    EXPECT_EQ(Dir.Read("maps/log.dat.tmp.new"), std::string(10000, 'n') + "\r\n");
    CommitSave(save);
    ASSERT_EQ(RaisedCode(), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat"), std::string(10000, 'n') + "\r\n");
    EXPECT_EQ(Dir.Read("maps/misc.dat"), std::string(10000, 'n') + "\r\n");
    // The previous progress stays aside until the next save or start.
    EXPECT_EQ(FilesIn("maps"),
              (std::vector<std::string>{"log.dat", "log.dat.tmp.old", "misc.dat"}));
    EXPECT_EQ(Dir.Read("maps/log.dat.tmp.old"), "old log\r\n");
    // A second save must first get rid of the aside copy of the first. Afterwards log.dat.tmp.old
    // holds the long line of the previous save, not the original "old log".
    ASSERT_EQ(Save({{"maps\\log.dat", {"2"}}, {"maps\\misc.dat", {"2"}}}), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat.tmp.old"), std::string(10000, 'n') + "\r\n");
    SettleSavedFiles(paths);
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "misc.dat"}));
}

TEST_F(RunTimeFiles, AbandonedSaveLeavesOldFilesAndNoTemporary) {
    Dir.Write("maps/log.dat", "old\r\n");
    Dir.Write("maps/misc.dat", "old\r\n");
    {
        // The inner scope ends with the text file still open and no commit made. Locals go in
        // reverse order, so f is destroyed before the save that staged it.
        TSave save({"maps\\log.dat", "maps\\misc.dat"});
        BeginSave(save);
        TTextFile f;
        OpenTextForWrite(f, save, "maps\\log.dat");
        WriteTextLine(f, "new");
        ASSERT_EQ(RaisedCode(), 0);
        // Three and not four: a staged file appears when its target is opened for writing, not for
        // each path when the save begins.
        EXPECT_EQ(FilesIn("maps").size(), 3u);  // the targets and one staged file
    }
    EXPECT_EQ(Dir.Read("maps/log.dat"), "old\r\n");
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "misc.dat"}));

    {
        // Here the target did not exist and its staged file was closed properly. Without a commit,
        // neither the target nor a marker for its absence may appear.
        TSave save({"maps\\fresh.dat"});
        BeginSave(save);
        TTextFile f;
        OpenTextForWrite(f, save, "maps\\fresh.dat");
        WriteTextLine(f, "new");
        CloseDataFile(f);
    }
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "misc.dat"}));
}

// A real failed write: the child process may not grow a file past a few
// bytes, so the write or the flush fails with EFBIG ("I/O error 27").
TEST_F(RunTimeFiles, FailedSaveLeavesOldFilesAndNoTemporary) {
    struct FailCase {
        const char* Name;
        size_t LineLength;  // long lines fail in the write, short ones at the close
    };
    const FailCase cases[] = {{"fails while writing", 100000}, {"fails at the close", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Dir.Write("maps/log.dat", "old\r\n");
        Dir.Write("maps/misc.dat", "old\r\n");
        // The limit is set in a child because an ordinary process cannot raise its hard limit
        // again, and it would hit the files of later tests as well.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Exceeding the file size limit sends SIGXFSZ, which ends the process by default. With
            // the signal ignored, the write fails with EFBIG and the code takes its normal error
            // path.
            std::signal(SIGXFSZ, SIG_IGN);
            // Sixteen bytes let log.dat through, whose line "1" takes 3 bytes with its CR LF, and
            // stop misc.dat, whose shorter case needs 102. The first file is thus fully staged
            // when the second one fails.
            rlimit limit{16, 16};
            setrlimit(RLIMIT_FSIZE, &limit);
            // The raised code travels as the exit status. _exit ends the child without running the
            // test framework's cleanup a second time; the save inside Save has already been
            // destroyed by then and has removed its staged files.
            _exit(Save(
                {{"maps\\log.dat", {"1"}}, {"maps\\misc.dat", {std::string(c.LineLength, 'n')}}}));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), EFBIG);
        EXPECT_EQ(Dir.Read("maps/log.dat"), "old\r\n");
        EXPECT_EQ(Dir.Read("maps/misc.dat"), "old\r\n");
        EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "misc.dat"}));
    }
}

// What a start makes of every state in which a kill can leave a save of
// log.dat and misc.dat: the old pair or the new pair, and none of our files.
TEST_F(RunTimeFiles, StartSettlesEveryStateOfASaveCutShort) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Files;  // name in maps, content
        std::string Log, Misc;                                   // afterwards; "-" for no file
    };
    const std::string O = "old\r\n", N = "new\r\n";
    // The staged misc.dat decides. While misc.dat.tmp.new exists, the commit is not complete:
    // log.dat.tmp.old goes back over log.dat, or, if log.dat.tmp.none marks that there was no
    // log.dat, the new one is removed. Once the staged misc.dat has become misc.dat, the new pair
    // stands and just the aside copy or the marker goes. Staged files are dropped in either case,
    // half written or whole.
    const Case cases[] = {
        {"nothing begun", {{"log.dat", O}, {"misc.dat", O}}, O, O},
        {"log half staged", {{"log.dat", O}, {"misc.dat", O}, {"log.dat.tmp.new", "ne"}}, O, O},
        {"misc half staged",
         {{"log.dat", O}, {"misc.dat", O}, {"log.dat.tmp.new", N}, {"misc.dat.tmp.new", "n"}},
         O,
         O},
        {"log moved aside",
         {{"log.dat.tmp.old", O}, {"misc.dat", O}, {"log.dat.tmp.new", N}, {"misc.dat.tmp.new", N}},
         O,
         O},
        {"log in place",
         {{"log.dat.tmp.old", O}, {"log.dat", N}, {"misc.dat", O}, {"misc.dat.tmp.new", N}},
         O,
         O},
        {"committed", {{"log.dat.tmp.old", O}, {"log.dat", N}, {"misc.dat", N}}, N, N},
        {"no log before, marked",
         {{"log.dat.tmp.none", ""},
          {"misc.dat", O},
          {"log.dat.tmp.new", N},
          {"misc.dat.tmp.new", N}},
         "-",
         O},
        {"no log before, in place",
         {{"log.dat.tmp.none", ""}, {"log.dat", N}, {"misc.dat", O}, {"misc.dat.tmp.new", N}},
         "-",
         O},
        {"no log before, committed",
         {{"log.dat.tmp.none", ""}, {"log.dat", N}, {"misc.dat", N}},
         N,
         N},
        {"no misc before",
         {{"log.dat.tmp.old", O}, {"log.dat", N}, {"misc.dat.tmp.new", N}},
         O,
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one folder, so what the previous case left is cleared first; a stray
        // log.dat would change the state under test.
        for (const auto& name : FilesIn("maps")) fs::remove(fs::path("maps") / name);
        for (const auto& [name, content] : c.Files) Dir.Write("maps/" + name, content);
        SettleSavedFiles({"maps\\log.dat", "maps\\misc.dat"});
        EXPECT_EQ(RaisedCode(), 0);
        EXPECT_EQ(fs::exists("maps/log.dat") ? Dir.Read("maps/log.dat") : "-", c.Log);
        EXPECT_EQ(fs::exists("maps/misc.dat") ? Dir.Read("maps/misc.dat") : "-", c.Misc);
        std::vector<std::string> expected;
        if (c.Log != "-") expected.push_back("log.dat");
        if (c.Misc != "-") expected.push_back("misc.dat");
        EXPECT_EQ(FilesIn("maps"), expected);
    }
}

// Temporary files of earlier versions go at the start, and nothing else
// that only looks like them.
TEST_F(RunTimeFiles, StartRemovesOnlyOurOwnLeftovers) {
    // An old temporary name is one of the two targets, then .tmp. and exactly six letters or
    // digits.
    const std::vector<std::string> ours = {"log.dat.tmp.AbC123", "misc.dat.tmp.x1Y2z3",
                                           "log.dat.tmp.000000"};
    // Most of these miss the pattern by one detail: five characters, seven, a hyphen among the
    // six, another file's name, or extra letters before log.dat. A looser match would delete files
    // that are not temporaries.
    const std::vector<std::string> kept = {"log.dat",
                                           "misc.dat",
                                           "log.dat.tmp.AbC12",
                                           "log.dat.tmp.AbC1234",
                                           "log.dat.tmp.AbC-2",
                                           "names.dat.tmp.AbC123",
                                           "mylog.dat.tmp.AbC123",
                                           "log.dat.old",
                                           "log.dat.bak"};
    for (const auto& name : ours) Dir.Write("maps/" + name, "x");
    for (const auto& name : kept) Dir.Write("maps/" + name, "x");
    // The name does fit the pattern, since "folder" has six letters, so it must be spared for
    // being a directory.
    fs::create_directory("maps/misc.dat.tmp.folder");  // not a file of ours
    SettleSavedFiles({"maps\\log.dat", "maps\\misc.dat"});
    EXPECT_EQ(RaisedCode(), 0);
    std::vector<std::string> expected = kept;
    expected.push_back("misc.dat.tmp.folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn("maps"), expected);
}

// A start that cannot put an old version back reports it and reads nothing
// of a split pair.
TEST_F(RunTimeFiles, StartThatCannotUndoFails) {
    Dir.Write("maps/log.dat.tmp.old", "old\r\n");
    Dir.Write("maps/log.dat", "new\r\n");
    Dir.Write("maps/misc.dat", "old\r\n");
    Dir.Write("maps/misc.dat.tmp.new", "new\r\n");
    // The hook is asked about each file operation, and a nonzero result makes that operation fail
    // with it as errno. Here renames alone fail, which blocks putting log.dat.tmp.old back, and
    // EIO arrives as code 29.
    SetFileOpHook([](TFileOp op, const std::string&) { return op == TFileOp::Rename ? EIO : 0; });
    SettleSavedFiles({"maps\\log.dat", "maps\\misc.dat"});
    // The hook stays set until it is replaced, so it has to go before the second settling below,
    // which needs working renames.
    SetFileOpHook(nullptr);
    EXPECT_EQ(RaisedCode(), 29);
    // Nothing was taken away: the next start can still undo it.
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "log.dat.tmp.old", "misc.dat",
                                                         "misc.dat.tmp.new"}));
    SettleSavedFiles({"maps\\log.dat", "maps\\misc.dat"});
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "old\r\n");
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"log.dat", "misc.dat"}));
}

// ---- opening failures ---------------------------------------------------

enum class Opening { TextRead, TextWrite, Bytes };

struct OpenFailure {
    const char* Name;
    Opening How;
    const char* Path;
    int Code;
};

TEST_F(RunTimeFiles, OpeningFailsWithTheOldCodes) {
    Dir.Write("maps/f.dat", "1\r\n");
    // A FIFO exists and has write permission, but it is not a regular file that a save could
    // replace, so opening it for writing must be refused with 5.
    ASSERT_EQ(mkfifo("maps/fifo", 0644), 0);
    // The system reports a missing file, a missing folder and an empty name alike as ENOENT, yet
    // the old codes are 2 for the first and 3 for the other two. The errno mapping alone cannot
    // tell them apart; the opening functions have to.
    const OpenFailure cases[] = {
        {"text: missing file", Opening::TextRead, "maps\\nope.dat", 2},
        {"text: missing folder", Opening::TextRead, "nofolder\\log.dat", 3},
        {"text: a file as folder", Opening::TextRead, "maps\\f.dat\\x", 3},
        {"text: a folder", Opening::TextRead, "maps", 5},
        {"text: no name", Opening::TextRead, "", 3},
        {"bytes: missing file", Opening::Bytes, "maps\\1_1.map", 2},
        {"bytes: missing folder", Opening::Bytes, "nofolder\\1_1.map", 3},
        {"bytes: a folder", Opening::Bytes, "maps", 5},
        {"write: missing folder", Opening::TextWrite, "nofolder\\log.dat", 3},
        {"write: a file as folder", Opening::TextWrite, "maps\\f.dat\\x", 3},
        {"write: a folder", Opening::TextWrite, "maps", 5},
        {"write: a FIFO", Opening::TextWrite, "maps\\fifo", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextFile t;
        TByteFile b;
        switch (c.How) {
            case Opening::TextRead:
                OpenTextForRead(t, c.Path);
                break;
            case Opening::TextWrite: {
                // The braces of this case are needed because a later case label may not jump past
                // the initialisation of save. They also end the save before the check, so its
                // destruction must leave the pending code in place.
                TSave save({c.Path});
                BeginSave(save);
                OpenTextForWrite(t, save, c.Path);
                break;
            }
            case Opening::Bytes:
                OpenByteFile(b, c.Path);
                break;
        }
        // IoResult looks without clearing, and RaisedCode then raises the same code and clears it.
        // In the reverse order IoResult would give 0.
        EXPECT_EQ(IoResult(), c.Code);
        EXPECT_EQ(RaisedCode(), c.Code);
        EXPECT_EQ(t.Handle, nullptr);
        EXPECT_EQ(b.Handle, nullptr);
    }
    EXPECT_EQ(FilesIn("maps"), (std::vector<std::string>{"f.dat", "fifo"}));
    EXPECT_FALSE(fs::exists("nofolder"));
}

TEST_F(RunTimeFiles, MissingFileRaisesFileNotFound) {
    TTextFile f;
    OpenTextForRead(f, "maps\\log.dat");
    try {
        CheckIoResult();
        FAIL() << "nothing raised";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
        EXPECT_EQ(e.Message(), "File not found");
    }
}

TEST_F(RunTimeFiles, ReadOnlyTargetIsNotReplaced) {
    Dir.Write("maps/log.dat", "1\r\n2\r\n");
    // Replacing a file by rename asks for write permission on the folder, not on the file, so the
    // system alone would let a commit through. OpenTextForWrite has to refuse on account of the
    // file's own mode, before anything is staged.
    fs::permissions("maps/log.dat", fs::perms(0444));
    TSave save({"maps\\log.dat"});
    BeginSave(save);
    TTextFile f;
    OpenTextForWrite(f, save, "maps\\log.dat");
    EXPECT_EQ(RaisedCode(), 5);
    EXPECT_EQ(f.Handle, nullptr);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "1\r\n2\r\n");
    EXPECT_EQ(fs::status("maps/log.dat").permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(FilesIn("maps"), std::vector<std::string>{"log.dat"});
}

// ---- byte files ---------------------------------------------------------

TEST_F(RunTimeFiles, MapStyleByteFileReadsEveryByteThenFailsAtTheEnd) {
    // Width 2, height 3, then cells that a text reader would treat specially.
    const std::string bytes("\x02\x03\x0D\x0A\x1A\x00\xFF\x09", 8);
    Dir.Write("maps/1_1.map", bytes);
    TByteFile m;
    OpenByteFile(m, "maps\\1_1.map");
    ASSERT_EQ(RaisedCode(), 0);
    uint8_t width = 0, height = 0;
    ReadFileByte(m, width);
    ReadFileByte(m, height);
    ASSERT_EQ(RaisedCode(), 0);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    std::vector<uint8_t> cells;
    // Two header bytes and 2 * 3 cells make up the 8 bytes. CR, LF, Ctrl-Z and NUL among the cells
    // must come through as plain values, and none of them may look like the end.
    for (int i = 0; i < width * height; ++i) {
        bool atEnd = ByteFileAtEnd(m);
        ASSERT_EQ(RaisedCode(), 0);
        ASSERT_FALSE(atEnd) << "cell " << i;
        uint8_t cell = 0;
        ReadFileByte(m, cell);
        ASSERT_EQ(RaisedCode(), 0);
        cells.push_back(cell);
    }
    EXPECT_EQ(cells, (std::vector<uint8_t>{0x0D, 0x0A, 0x1A, 0x00, 0xFF, 0x09}));
    EXPECT_TRUE(ByteFileAtEnd(m));
    // A value that is not in the file shows that a failed read leaves the variable untouched.
    uint8_t value = 77;
    ReadFileByte(m, value);
    EXPECT_EQ(RaisedCode(), 100);
    EXPECT_EQ(value, 77);
    // Once the read error has been checked, the file is still open and closes normally; a failed
    // read does not close it.
    CloseDataFile(m);
    EXPECT_EQ(RaisedCode(), 0);
}

TEST_F(RunTimeFiles, EmptyByteFileFailsAtTheFirstByte) {
    Dir.Write("maps/1_1.map", "");
    TByteFile m;
    OpenByteFile(m, "maps\\1_1.map");
    ASSERT_EQ(RaisedCode(), 0);
    // At the end of an empty file the end test is a plain answer, not an error. The code 100 comes
    // from the read that follows.
    EXPECT_TRUE(ByteFileAtEnd(m));
    uint8_t width = 9;
    ReadFileByte(m, width);
    try {
        CheckIoResult();
        FAIL() << "nothing raised";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 100);
        EXPECT_EQ(e.Message(), "Read beyond end of file");
    }
    EXPECT_EQ(width, 9);
}

TEST_F(RunTimeFiles, ReadOnlyMapOpensForReadingOnly) {
    Dir.Write("maps/1_1.map", std::string("\x01\x01\x09", 3));
    fs::permissions("maps/1_1.map", fs::perms(0444));
    TByteFile m;
    OpenByteFile(m, "maps\\1_1.map");
    ASSERT_EQ(RaisedCode(), 0);
    ASSERT_NE(m.Handle, nullptr);
    // Loading never writes, so the file is not even opened for writing.
    EXPECT_EQ(fcntl(fileno(m.Handle), F_GETFL) & O_ACCMODE, O_RDONLY);
    uint8_t b[3] = {};
    // One check after the loop is enough: a failed read would leave its code pending and stop the
    // reads after it.
    for (auto& v : b) ReadFileByte(m, v);
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(b[2], 9);
}

// ---- the pending result -------------------------------------------------

TEST_F(RunTimeFiles, AfterAFailureNothingHappensUntilChecked) {
    Dir.Write("maps/log.dat", "old\r\n");
    Dir.Write("maps/names.dat", "first\r\n");

    // This save is begun before the failure on purpose, so that the test can show it surviving the
    // pending code and completing afterwards.
    TSave save({"maps\\log.dat"});
    BeginSave(save);
    TTextFile saving;
    OpenTextForWrite(saving, save, "maps\\log.dat");
    WriteTextLine(saving, "new");
    ASSERT_EQ(IoResult(), 0);

    TTextFile missing;
    OpenTextForRead(missing, "maps\\nope.dat");
    ASSERT_EQ(IoResult(), 2);
    EXPECT_EQ(IoResult(), 2);  // asking does not clear it

    // None of these acts, and none replaces the pending code.
    TTextFile names;
    OpenTextForRead(names, "maps\\names.dat");
    EXPECT_EQ(names.Handle, nullptr);
    // On its own this open would give 3. The code staying at 2 shows that the first failure is
    // kept.
    OpenTextForRead(missing, "nofolder\\x.dat");
    TSave otherSave({"maps\\other.dat"});
    BeginSave(otherSave);
    TTextFile other;
    OpenTextForWrite(other, otherSave, "maps\\other.dat");
    EXPECT_EQ(other.Handle, nullptr);
    std::string line = "kept";
    // With nothing pending, reading this unopened file would give 103. Here the read is skipped
    // altogether, and the line keeps its old content.
    ReadTextLine(names, line);
    EXPECT_EQ(line, "kept");
    // The close is skipped too, so the handle must stay open for the real close after the check.
    // Dropping it here would lose the written text.
    CloseDataFile(saving);
    EXPECT_NE(saving.Handle, nullptr);
    CommitSave(save);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "old\r\n");
    EXPECT_FALSE(fs::exists("maps/other.dat.tmp.new"));
    EXPECT_EQ(IoResult(), 2);

    EXPECT_EQ(RaisedCode(), 2);
    EXPECT_EQ(IoResult(), 0);
    EXPECT_EQ(RaisedCode(), 0);  // raised once only

    // Checked, the same operations work again.
    CloseDataFile(saving);
    // The skipped commit did not use up the save. With the code cleared and the staged file
    // closed, the same object puts log.dat in place.
    CommitSave(save);
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(Dir.Read("maps/log.dat"), "new\r\n");
    OpenTextForRead(names, "maps\\names.dat");
    ReadTextLine(names, line);
    EXPECT_EQ(RaisedCode(), 0);
    EXPECT_EQ(line, "first");
}

TEST_F(RunTimeFiles, OperationsOnAClosedFileFail) {
    Dir.Write("maps/names.dat", "a\r\n");
    TTextFile f;
    std::string line;
    // A file variable that was never opened behaves like one already closed: both give 103, and so
    // do a second close, a write after closing and a read from an unopened byte file.
    ReadTextLine(f, line);
    EXPECT_EQ(RaisedCode(), 103);
    OpenTextForRead(f, "maps\\names.dat");
    CloseDataFile(f);
    EXPECT_EQ(RaisedCode(), 0);
    CloseDataFile(f);
    EXPECT_EQ(RaisedCode(), 103);
    WriteTextLine(f, "x");
    EXPECT_EQ(RaisedCode(), 103);
    TByteFile m;
    uint8_t value = 0;
    ReadFileByte(m, value);
    EXPECT_EQ(RaisedCode(), 103);
}

}  // namespace
