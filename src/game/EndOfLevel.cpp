// The end of a level: a won level is booked and saved, a lost one is not;
// either way the table is emptied and the chooser comes back.
#include <exception>

#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

void TForm1::EndLevel() {
    Tick = 0;

    std::exception_ptr saveFailure;
    if (Actors[1].Alive > 0 && rtl::SameShortText(Actors[1].Kind, "Skarvo")) {
        // The next level opens, after level 9 the next world's first.
        if (Level != 9) {
            if (LevelLog[World][Level + 1] == 0) LevelLog[World][Level + 1] = 1;
        } else {
            if (LevelLog[World + 1][1] == 0) LevelLog[World + 1][1] = 1;
        }
        // A mark never falls.
        int32_t& mark = LevelLog[World][Level];
        if (SpecialCount == 1 && mark < 2) mark = 2;
        if (SpecialCount == 2 && mark < 3) mark = 3;

        // A save that fails still ends the level as won in memory, banking
        // the treasures once; the files keep their previous contents and the
        // next won level writes everything.
        try {
            WriteProgressFiles();
        } catch (...) {
            saveFailure = std::current_exception();
        }
        TotalTreasure = WrapAdd(TotalTreasure, LevelTreasure);
    }

    ClearActors();
    LevelTreasure = 0;
    GameMode = 0;

    if (saveFailure) std::rethrow_exception(saveFailure);
}
