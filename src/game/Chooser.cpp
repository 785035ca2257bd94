// The chooser screen: the current world's nine rows, the world arrows, the
// secret-level hint, and the two ways into a level.
#include <string>

#include "game/Unit1.h"
#include "platform/rtl/RunTime.h"

using rtl::FormatDecimal;

namespace {

constexpr dx::TColor Silver = dx::RGBColor(192, 192, 192);
constexpr dx::TColor Yellow = dx::RGBColor(255, 255, 0);
constexpr dx::TColor White = dx::RGBColor(255, 255, 255);

// All nine levels of a world at the highest mark (3) sum to this.
constexpr int32_t AllMarksSum = 27;

int RowTop(int r) { return 20 + 22 * (r - 1); }

}  // namespace

void TForm1::ChooserStep() {
    dx::TDirectDrawSurface& surface = DX.BackSurface;

    // The logo, bottom right.
    SD.Items.FindImage("Logo").DrawPattern(surface, 230, 218, 0);

    // The world's header, and the secret-level hint once every level of it
    // bears the highest mark.
    {
        int64_t sum = 0;
        for (int l = 1; l <= LevelsPerWorld; ++l) sum += LevelLog[World][l];
        dx::TCanvas& canvas = TextCanvas(Silver);
        canvas.DrawCanvasText(80, 3, "World " + FormatDecimal(World) + ": " + WorldNames[World]);
        if (sum == AllMarksSum) {
            canvas.Font.Color = Yellow;
            canvas.DrawCanvasText(10, 221, "Press X to play secret level!");
        }
        surface.ReleaseCanvas();
    }

    // The rows as they stand before this step's moves: open, closed or
    // chosen, with a gem for each special treasure found.
    for (int r = 1; r <= LevelsPerWorld; ++r) {
        const int32_t mark = LevelLog[World][r];
        if (mark > 0) {
            SD.Items.FindImage("Chooser").DrawPattern(surface, 3, RowTop(r),
                                                      ChooserRow == r ? 1 : 0);
        } else if (mark == 0) {
            SD.Items.FindImage("Chooser").DrawPattern(surface, 3, RowTop(r),
                                                      ChooserRow == r ? 3 : 2);
        }
        if (mark > 1) SD.Items.FindImage("Icons").DrawPattern(surface, 279, RowTop(r) + 1, 1);
        if (mark > 2) SD.Items.FindImage("Icons").DrawPattern(surface, 298, RowTop(r) + 1, 1);
        if (mark > 0) {
            dx::TCanvas& canvas = TextCanvas(White);
            canvas.DrawCanvasText(15, RowTop(r) + 3, LevelNames[World][r]);
            surface.ReleaseCanvas();
        }
    }

    const dx::TInputStates& pressed = Player1.PressedStates;

    // Down and up move the choice; a held key acts once.
    if (pressed.Contains(dx::isDown)) ChooserRow = WrapAdd(ChooserRow, 1);
    if (pressed.Contains(dx::isUp)) ChooserRow = WrapAdd(ChooserRow, -1);

    // The arrows' bands run one pattern every five ticks.
    if (Tick % 5 == 0) ArrowFrame = WrapAdd(ArrowFrame, 1);
    if (ArrowFrame > 3) ArrowFrame = 0;

    // The next world, once this world's last level is open.
    if (World != 2 && LevelLog[World][9] > 0) {
        SD.Items.FindImage("Arrow").DrawPattern(surface, 260, 3, ArrowFrame);
        if (pressed.Contains(dx::isRight)) {
            ChooserRow = 1;
            World = uint8_t(World + 1);
        }
    }

    // The previous world.
    if (World > 1) {
        SD.Items.FindImage("Arrow").DrawPatternMirrored(surface, 50, 3, ArrowFrame);
        if (pressed.Contains(dx::isLeft)) {
            ChooserRow = 1;
            World = uint8_t(World - 1);
        }
    }

    // The choice wraps round the nine rows.
    if (ChooserRow > 9) ChooserRow = 1;
    if (ChooserRow < 1) ChooserRow = 9;

    // Back from a level, the title shows again.
    SetCaption(GameTitle);

    if (pressed.Contains(dx::isButton3)) StartLevel(true);
    if (pressed.Contains(dx::isButton1) && LevelLog[World][ChooserRow] > 0) StartLevel(false);

    // On the chooser every press acts once.
    for (dx::TInputState s :
         {dx::isUp, dx::isDown, dx::isLeft, dx::isRight, dx::isButton1, dx::isButton2}) {
        Player1.PressedStates.Exclude(s);
    }
}

void TForm1::StartLevel(bool Secret) {
    const std::string world = FormatDecimal(World);
    const std::string place = Secret ? std::string("X") : FormatDecimal(ChooserRow);
    SpecialCount = 0;
    ClearActors();
    if (!Secret) Level = uint8_t(ChooserRow);
    // A start that fails leaves the chooser showing, even when a start
    // earlier in this step had already switched to play: play must never
    // run on a table that nothing can end.
    try {
        LoadLevel("maps\\" + world + "_" + place + ".map");
    } catch (...) {
        GameMode = 0;
        throw;
    }
    SetCaption(std::string(GameTitle) + " " + world + "-" + place);
    if (Secret) Level = 1;
    GameMode = 1;
}
