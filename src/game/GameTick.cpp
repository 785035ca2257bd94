// One tick of the game: poll, clear, the chooser step and/or the play step,
// present, and the removal of the one-shot buttons.
#include "game/Unit1.h"

void TForm1::GameTimer(int32_t /*LagCount: one call is one step, however late*/) { RunTick(true); }

void TForm1::RunTick(bool Drawing) {
    Player1.PollInput();
    if (Drawing) DX.BackSurface.FillSurface(0);

    if (GameMode == 0) {
        Tick = WrapAdd(Tick, 1);
        ToggleBigView();
        ChooserStep();
        if (Drawing) StretchToBigView();
    }
    // Tested again: a level that the chooser has just started plays at once.
    if (GameMode == 1) {
        Tick = WrapAdd(Tick, 1);
        ToggleBigView();
        PlayStep(Drawing);
        if (Drawing) StretchToBigView();
    }

    if (Drawing) DX.PresentFrame();
    Player1.PressedStates.Exclude(dx::isButton1);
    Player1.PressedStates.Exclude(dx::isButton2);
}

void TForm1::ToggleBigView() {
    if (!Player1.PressedStates.Contains(dx::isButton2)) return;
    BigView = BigView == 0 ? 1 : 0;
    if (BigView == 0) {
        DX.SetHeight(ViewHeight);
        DX.SetWidth(ViewWidth);
    } else {
        DX.SetHeight(2 * ViewHeight);
        DX.SetWidth(2 * ViewWidth);
    }
}

void TForm1::StretchToBigView() {
    if (BigView != 1) return;
    dx::TCanvas& canvas = DX.BackSurface.SurfaceCanvas();
    canvas.StretchCanvasRect(0, 0, 2 * ViewWidth, 2 * ViewHeight, canvas, 0, 0, ViewWidth,
                             ViewHeight);
    DX.BackSurface.ReleaseCanvas();
}

dx::TCanvas& TForm1::TextCanvas(dx::TColor Color) {
    dx::TCanvas& canvas = DX.BackSurface.SurfaceCanvas();
    canvas.Brush.Style = dx::bsClear;
    canvas.Font.Color = Color;
    canvas.Font.Size = 8;
    return canvas;
}
