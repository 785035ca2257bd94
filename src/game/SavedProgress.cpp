// The player's progress, the level names and the banked treasure total.
#include "game/TextLines.h"
#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using namespace rtl;

namespace {

// The progress and the bank are saved as one: a crash never leaves a level
// booked as won without its treasures, nor the other way round.
const TSaveFiles& SavedTogether() {
    static const TSaveFiles files{"maps\\log.dat", "maps\\misc.dat"};
    return files;
}

}  // namespace

void TForm1::ReadProgressFiles() {
    // A save that a crash cut short before its commit is undone, and what
    // a save leaves is removed, before anything of it is read.
    SettleSavedFiles(SavedTogether());
    CheckIoResult();

    // One buffer carries every line from the files to the tables, and on
    // from one file to the next: a short file repeats its last line.
    std::string line;
    {
        TTextFile f;
        OpenTextForRead(f, "maps\\log.dat");
        CheckIoResult();
        for (int w = 1; w <= 4; ++w) {
            for (int l = 1; l <= LevelsPerWorld; ++l) {
                ReadLineOrKeepLast(f, line);
                LevelLog[w][l] = ParseInteger(line);
            }
        }
        CloseDataFile(f);
        CheckIoResult();
    }
    {
        TTextFile f;
        OpenTextForRead(f, "maps\\names.dat");
        CheckIoResult();
        for (int w = 1; w <= 4; ++w) {
            for (int l = 1; l <= LevelsPerWorld; ++l) {
                ReadLineOrKeepLast(f, line);
                LevelNames[w][l] = line;
            }
        }
        CloseDataFile(f);
        CheckIoResult();
    }
    {
        TTextFile f;
        OpenTextForRead(f, "maps\\misc.dat");
        CheckIoResult();
        // No end test here: an empty treasure file converts an empty text.
        ReadTextLine(f, line);
        CheckIoResult();
        TotalTreasure = ParseInteger(line);
        CloseDataFile(f);
        CheckIoResult();
    }
}

void TForm1::WriteProgressFiles() {
    // Both files are written in full before either takes its place; a
    // failure anywhere leaves both as they were (the save undoes itself).
    TSave save(SavedTogether());
    BeginSave(save);
    CheckIoResult();
    {
        TTextFile f;
        OpenTextForWrite(f, save, "maps\\log.dat");
        CheckIoResult();
        for (int w = 1; w <= 4; ++w) {
            for (int l = 1; l <= LevelsPerWorld; ++l) {
                WriteTextLine(f, FormatDecimal(LevelLog[w][l]));
                CheckIoResult();
            }
        }
        CloseDataFile(f);
        CheckIoResult();
    }
    {
        TTextFile f;
        OpenTextForWrite(f, save, "maps\\misc.dat");
        CheckIoResult();
        WriteTextLine(f, FormatDecimal(WrapAdd(TotalTreasure, LevelTreasure)));
        CheckIoResult();
        CloseDataFile(f);
        CheckIoResult();
    }
    CommitSave(save);
    CheckIoResult();
}
