// The game form as stored: its components' settings, its key table and the
// two handlers of the display's events.
#include "game/Unit1.h"

namespace {

// Windows virtual-key codes of the key table.
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_NUMPAD1 = 0x61;
constexpr uint32_t VK_F2 = 0x71;

}  // namespace

TForm1::TForm1(vcl::TApplication& app) : vcl::TForm(app), DX(app), SD(), Game(app), Player1(app) {
    SetCaption(GameTitle);
    Left = 192;
    Top = 133;

    DX.ImageList = &SD;
    DX.OnInitialize = [this] { DXInitialize(); };
    DX.OnFinalize = [this] { DXFinalize(); };

    // Stored disabled: nothing ticks until the display has set itself up.
    Game.SetEnabled(false);
    Game.Interval = 10;
    Game.ActiveOnly = true;
    Game.OnTimer = [this](int32_t lag) { GameTimer(lag); };

    Player1.ActiveOnly = true;
    Player1.DeadZone = 50;
    Player1.Range = 1000;
    Player1.KeyAssigns[dx::isUp] = {'W', VK_UP, 0};
    Player1.KeyAssigns[dx::isDown] = {'S', VK_DOWN, 0};
    Player1.KeyAssigns[dx::isLeft] = {'A', VK_LEFT, 0};
    Player1.KeyAssigns[dx::isRight] = {'D', VK_RIGHT, 0};
    Player1.KeyAssigns[dx::isButton1] = {VK_SHIFT, VK_NUMPAD1, VK_RETURN};
    Player1.KeyAssigns[dx::isButton2] = {VK_SPACE, 0, 0};
    Player1.KeyAssigns[dx::isButton3] = {'X', 0, 0};
    Player1.KeyAssigns[dx::isButton9] = {VK_F2, 0, 0};

    WorldNames[1] = "Crazy Christmas World";
    WorldNames[2] = "Dark New Year World";
}

void TForm1::DXInitialize() {
    World = 1;
    Level = 1;
    ReadProgressFiles();
    ChooserRow = 1;
    Game.SetEnabled(true);
}

void TForm1::DXFinalize() { Game.SetEnabled(false); }

void BootGame(vcl::TApplication& app, std::unique_ptr<TForm1>& form) {
    app.InitApplication();
    app.ApplicationTitle(GameTitle);
    app.CreateMainForm(form);
}
