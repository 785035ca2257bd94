// The platform stand-ins on the headless back end: input states, the timer,
// the display, the application's loop and its error box.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/dx/DXComponents.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/rtl/RunTime.h"
#include "platform/vcl/Application.h"

using testing_support::GameFixture;
using testing_support::ScratchDir;
using testing_support::WriteStartFiles;

namespace {

// The back end's clock and the timer's deadlines count in microseconds, so 10 * Ms is 10 ms.
constexpr int64_t Ms = 1000;  // microseconds

// A bare form with a display and a timer, for the loop without the game.
struct TTestForm : vcl::TForm {
    // Both components are given the same application as the form. The caption set here is what the
    // back end should report once the window is shown.
    explicit TTestForm(vcl::TApplication& app) : vcl::TForm(app), DX(app), Timer(app) {
        SetCaption("Test");
    }
    dx::TDXDraw DX;
    dx::TDXTimer Timer;
};

struct Components : ::testing::Test {
    // Declared before App because App holds on to it: members are built in this order and
    // destroyed in reverse. The framework makes a new fixture for each test, so clock, keys and
    // messages start afresh.
    plat::THeadlessBackend Backend;
    vcl::TApplication App{Backend};
};

// ---------------------------------------------------------------- input

struct InputTest : Components {
    dx::TDXInput Input{App};
    InputTest() {
        // A state has three key slots, any of which can hold it; 0 marks an unused slot.
        Input.KeyAssigns[dx::isUp] = {'W', 0x26, 0};
        Input.KeyAssigns[dx::isButton1] = {0x10, 0x61, 0x0D};
    }
    // Looks at PressedStates, the set the game reads and may take states out of. PolledStates is
    // the plain result of the last poll and is checked separately.
    bool Pressed(dx::TInputState s) const { return Input.PressedStates.Contains(s); }
};

TEST_F(InputTest, HeldKeyActsOnceAfterTheGameRemovesIt) {
    Backend.SetKeyDown(0x10, true);
    Input.PollInput();
    EXPECT_TRUE(Pressed(dx::isButton1));

    // Taking the state out is how a game uses up a press. From then on only a release followed by
    // a new press may bring it back, otherwise a held button would act again at every tick.
    Input.PressedStates.Exclude(dx::isButton1);  // as the game does at a tick's end
    for (int i = 0; i < 3; ++i) {
        Input.PollInput();
        EXPECT_FALSE(Pressed(dx::isButton1)) << "poll " << i;
    }
    // The key is still reported as held here although PressedStates no longer has it, so the two
    // sets must not be merged.
    EXPECT_TRUE(Input.PolledStates.Contains(dx::isButton1));

    // The release has to be seen by a poll of its own. A key let go and pressed again between two
    // polls looks the same as one held throughout.
    Backend.SetKeyDown(0x10, false);
    Input.PollInput();
    EXPECT_FALSE(Pressed(dx::isButton1));
    Backend.SetKeyDown(0x10, true);
    Input.PollInput();
    EXPECT_TRUE(Pressed(dx::isButton1));
}

TEST_F(InputTest, HeldStateStaysAndReleaseTakesItOut) {
    Backend.SetKeyDown('W', true);
    // Nothing removes the state this time, so it remains for as long as the key is down, as
    // movement needs.
    for (int i = 0; i < 5; ++i) {
        Input.PollInput();
        EXPECT_TRUE(Pressed(dx::isUp)) << "poll " << i;
    }
    Backend.SetKeyDown('W', false);
    Input.PollInput();
    EXPECT_FALSE(Pressed(dx::isUp));
    EXPECT_TRUE(Input.PressedStates.Empty());
}

TEST_F(InputTest, EitherKeyOfAStateHoldsIt) {
    // Cursor up held, W pressed and released: up stays down throughout.
    Backend.SetKeyDown(0x26, true);
    Input.PollInput();
    Backend.SetKeyDown('W', true);
    // The second key joins a state that is already down, and its release must not end it: a state
    // is let go when none of its keys is held.
    Input.PollInput();
    Backend.SetKeyDown('W', false);
    Input.PollInput();
    EXPECT_TRUE(Pressed(dx::isUp));
    Backend.SetKeyDown(0x26, false);
    Input.PollInput();
    EXPECT_FALSE(Pressed(dx::isUp));
}

TEST_F(InputTest, AwayFromTheForegroundEveryDeviceIsIdle) {
    Backend.SetKeyDown('W', true);
    plat::TJoystickReading stick;
    stick.Present = true;
    // 1000 lies beyond the dead zone and gives right, and bit 1 gives button 2, so one reading
    // tests an axis and a button along with the key.
    stick.X = 1000;
    stick.Buttons = 1u << 1;
    Backend.SetJoystick(stick);
    // Set before the first poll, so the held devices must not be seen even once.
    Backend.SetActive(false);
    Input.PollInput();
    EXPECT_TRUE(Input.PressedStates.Empty());
    EXPECT_TRUE(Input.PolledStates.Empty());

    // Back in the foreground the held devices count as fresh presses.
    Backend.SetActive(true);
    Input.PollInput();
    EXPECT_TRUE(Pressed(dx::isUp));
    EXPECT_TRUE(Pressed(dx::isRight));
    EXPECT_TRUE(Pressed(dx::isButton2));

    // Losing the foreground while held releases them.
    Backend.SetActive(false);
    Input.PollInput();
    EXPECT_TRUE(Input.PressedStates.Empty());

    // Without ActiveOnly the devices are read whatever the foreground.
    Input.ActiveOnly = false;
    Input.PollInput();
    EXPECT_TRUE(Pressed(dx::isUp));
}

TEST_F(InputTest, JoystickAxesBeyondTheDeadZoneGiveDirections) {
    struct Case {
        int X, Y;
        bool Left, Right, Up, Down;
    };
    // The dead zone includes its limits: 500 and -500 give nothing, 501 and -501 give a direction.
    // Negative X is left and negative Y is up, and the two axes are judged separately, so a
    // diagonal gives two states.
    const Case cases[] = {
        {0, 0, false, false, false, false},      {-500, 0, false, false, false, false},
        {-501, 0, true, false, false, false},    {500, 0, false, false, false, false},
        {501, 0, false, true, false, false},     {0, -500, false, false, false, false},
        {0, -501, false, false, true, false},    {0, 500, false, false, false, false},
        {0, 501, false, false, false, true},     {-1000, 1000, true, false, false, true},
        {1000, -1000, false, true, true, false},
    };
    for (const Case& c : cases) {
        plat::TJoystickReading stick;
        stick.Present = true;
        stick.X = c.X;
        stick.Y = c.Y;
        Backend.SetJoystick(stick);
        Input.PollInput();
        SCOPED_TRACE("X " + std::to_string(c.X) + " Y " + std::to_string(c.Y));
        EXPECT_EQ(Pressed(dx::isLeft), c.Left);
        EXPECT_EQ(Pressed(dx::isRight), c.Right);
        EXPECT_EQ(Pressed(dx::isUp), c.Up);
        EXPECT_EQ(Pressed(dx::isDown), c.Down);
        // Returns the stick to its default reading and polls, so that each case starts with no
        // direction held over from the one before.
        Backend.SetJoystick({});
        Input.PollInput();
    }
}

TEST_F(InputTest, JoystickButtonsAreTheNumberedButtons) {
    plat::TJoystickReading stick;
    stick.Present = true;
    // Bit n stands for button n + 1, so bits 0, 2, 8 and 31 are buttons 1, 3, 9 and 32. Bit 31
    // needs the unsigned literal.
    stick.Buttons = (1u << 0) | (1u << 2) | (1u << 8) | (1u << 31);
    Backend.SetJoystick(stick);
    Input.PollInput();
    // Runs over the whole range of states, so the directions and the other buttons are also shown
    // to stay up.
    for (int s = 0; s < dx::InputStateCount; ++s) {
        const auto state = dx::TInputState(s);
        const bool expected = state == dx::isButton1 || state == dx::isButton3 ||
                              state == dx::isButton9 || state == dx::isButton32;
        EXPECT_EQ(Pressed(state), expected) << "state " << s;
    }
    // A joystick that is not there reads nothing, whatever its last values.
    stick.Present = false;
    Backend.SetJoystick(stick);
    Input.PollInput();
    EXPECT_TRUE(Input.PressedStates.Empty());
}

TEST(InputKeyTable, EveryBoundKeyOfTheFormGivesItsState) {
    // Declared before the game fixture and so destroyed after it, which keeps the directory there
    // for as long as the game exists.
    ScratchDir dir;
    GameFixture g;
    struct Case {
        uint32_t Key;
        dx::TInputState State;
    };
    const Case cases[] = {
        {'W', dx::isUp},       {0x26, dx::isUp},      {'S', dx::isDown},     {0x28, dx::isDown},
        {'A', dx::isLeft},     {0x25, dx::isLeft},    {'D', dx::isRight},    {0x27, dx::isRight},
        {0x10, dx::isButton1}, {0x61, dx::isButton1}, {0x0D, dx::isButton1}, {0x20, dx::isButton2},
        {'X', dx::isButton3},  {0x71, dx::isButton9},
    };
    dx::TDXInput& input = g.F().Player1;
    for (const Case& c : cases) {
        g.Backend.SetKeyDown(c.Key, true);
        input.PollInput();
        // The whole set is compared, so a key that reached a second state besides its own would
        // fail.
        dx::TInputStates expected;
        expected.Include(c.State);
        EXPECT_TRUE(input.PressedStates == expected) << "key " << c.Key;
        // Releasing and polling empties the set again; without it the next key's result would
        // include this one.
        g.Backend.SetKeyDown(c.Key, false);
        input.PollInput();
        EXPECT_TRUE(input.PressedStates.Empty());
    }
    // Keys outside the table reach no state.
    for (uint32_t key : {uint32_t('Q'), uint32_t(0x1B), uint32_t(0x70), uint32_t(0x62)}) {
        g.Backend.SetKeyDown(key, true);
        input.PollInput();
        EXPECT_TRUE(input.PressedStates.Empty()) << "key " << key;
        g.Backend.SetKeyDown(key, false);
    }
}

// ---------------------------------------------------------------- timer

struct TimerTest : Components {
    dx::TDXTimer Timer{App};
    // One entry per tick, holding the number of whole 10 ms intervals since the tick before it or
    // since enabling.
    std::vector<int32_t> Lags;
    TimerTest() {
        Timer.OnTimer = [this](int32_t lag) { Lags.push_back(lag); };
    }
    int64_t Now() const { return Backend.NowMicroseconds(); }
};

TEST_F(TimerTest, NoTickBeforeTheInterval) {
    const int64_t t0 = Now();
    // Enabling starts the count at the back end's present time, which is t0. The test then hands
    // times to DoIdle directly and the back end's clock stands still.
    Timer.SetEnabled(true);
    // DoIdle returns the time of the next tick. One microsecond early it runs nothing and repeats
    // the same deadline; at exactly 10 ms it ticks and moves the deadline on by one interval.
    EXPECT_EQ(Timer.DoIdle(t0 + 9'999), t0 + 10 * Ms);
    EXPECT_TRUE(Lags.empty());
    EXPECT_EQ(Timer.DoIdle(t0 + 10 * Ms), t0 + 20 * Ms);
    EXPECT_EQ(Lags, std::vector<int32_t>{1});
    EXPECT_EQ(Timer.DoIdle(t0 + 19 * Ms), t0 + 20 * Ms);
    EXPECT_EQ(Lags.size(), 1u);
}

TEST_F(TimerTest, LateTickCountsItsLagAndIsNotMadeUp) {
    const int64_t t0 = Now();
    Timer.SetEnabled(true);
    // 65 ms late: one tick, lag 6, and the clock restarts from then.
    EXPECT_EQ(Timer.DoIdle(t0 + 65 * Ms), t0 + 75 * Ms);
    // Asking again at the same moment gives no further tick: the five missed intervals appear in
    // the lag only. The next deadline is 65 + 10 = 75 ms, not the 70 ms of the old rhythm.
    EXPECT_EQ(Timer.DoIdle(t0 + 65 * Ms), t0 + 75 * Ms);
    EXPECT_EQ(Timer.DoIdle(t0 + 74 * Ms), t0 + 75 * Ms);
    EXPECT_EQ(Lags, std::vector<int32_t>{6});
    Timer.DoIdle(t0 + 75 * Ms);   // on time: lag 1
    // The lag is rounded down: 104 - 75 = 29 ms is two whole intervals, and the remaining 9 ms are
    // dropped.
    Timer.DoIdle(t0 + 104 * Ms);  // 29 ms after the last: lag 2
    EXPECT_EQ(Lags, (std::vector<int32_t>{6, 1, 2}));
}

TEST_F(TimerTest, EnablingRestartsTheClockAndTheSameValueChangesNothing) {
    Timer.SetEnabled(true);
    Backend.AdvanceClock(50 * Ms);
    Timer.SetEnabled(false);
    // -1 says there is no deadline to wait for. The 50 ms that passed while the timer was enabled
    // give no late tick once it is off.
    EXPECT_EQ(Timer.DoIdle(Now()), -1);
    EXPECT_TRUE(Lags.empty());

    const int64_t t1 = Now();
    Timer.SetEnabled(true);
    // Counted from t1. Had the old start been kept, 59 ms would have passed and a tick would run
    // here.
    EXPECT_EQ(Timer.DoIdle(t1 + 9 * Ms), t1 + 10 * Ms);
    EXPECT_TRUE(Lags.empty());

    // Enabling again while enabled leaves the clock as it was.
    Backend.AdvanceClock(8 * Ms);
    // If this call restarted the clock, the next tick would fall at t1 + 18 ms and the call at t1
    // + 10 ms below would do nothing.
    Timer.SetEnabled(true);
    Timer.DoIdle(t1 + 10 * Ms);
    EXPECT_EQ(Lags, std::vector<int32_t>{1});
}

TEST_F(TimerTest, ActiveOnlyStopsTicksWhileInactive) {
    const int64_t t0 = Now();
    Timer.SetEnabled(true);
    Backend.SetActive(false);
    EXPECT_EQ(Timer.DoIdle(t0 + 30 * Ms), -1);
    EXPECT_TRUE(Lags.empty());
    // The refused call must not have moved the clock: the tick that now runs at the same moment
    // still counts the full 30 ms, a lag of 3.
    Timer.ActiveOnly = false;
    Timer.DoIdle(t0 + 30 * Ms);
    EXPECT_EQ(Lags, std::vector<int32_t>{3});
}

TEST_F(TimerTest, TickThatDisablesTheTimerGivesNoDeadline) {
    // The handler switches off its own timer, so the deadline has to be worked out after the
    // handler returns; otherwise the loop would be told to wake for a tick that cannot come.
    Timer.OnTimer = [this](int32_t) { Timer.SetEnabled(false); };
    const int64_t t0 = Now();
    Timer.SetEnabled(true);
    EXPECT_EQ(Timer.DoIdle(t0 + 10 * Ms), -1);
    EXPECT_FALSE(Timer.Enabled());
}

// ---------------------------------------------------------------- surface

uint32_t Pattern(int x, int y) { return uint32_t(0x10000 + y * 1000 + x); }

TEST(Surface, SetSizeAndFill) {
    dx::TDirectDrawSurface s;
    s.SetSize(4, 3);
    EXPECT_EQ(s.Width(), 4);
    EXPECT_EQ(s.Height(), 3);
    s.FillSurface(0x123456);
    EXPECT_EQ(s.Pixel(3, 2), 0x123456u);
    // Setting a size gives a black surface and does not carry over old pixels, whether it grows or
    // shrinks: here the width goes up and the height down.
    s.SetSize(5, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s.Pixel(x, y), 0u);
}

TEST(Surface, StretchOntoItselfMakesTwoByTwoBlocksOfTheOldPixels) {
    dx::TDirectDrawSurface s;
    s.SetSize(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            s.SetPixel(x, y, x < 320 && y < 240 ? Pattern(x, y) : 0xABCDEFu);
    dx::TCanvas& canvas = s.SurfaceCanvas();
    EXPECT_TRUE(s.CanvasTaken());
    // Source and target overlap. Copying in place from the left would put pixel 0 into column 1
    // and lose the old pixel 1, which columns 2 and 3 still need, so the result must come from the
    // pixels as they were before the call.
    canvas.StretchCanvasRect(0, 0, 640, 480, canvas, 0, 0, 320, 240);
    s.ReleaseCanvas();
    EXPECT_FALSE(s.CanvasTaken());
    // Counts the wrong pixels and checks once, because a failing check per pixel could print up to
    // 307200 messages.
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (s.Pixel(x, y) != Pattern(x / 2, y / 2)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(Surface, StretchBetweenSurfacesByNearestPixelAndClipped) {
    dx::TDirectDrawSurface src, dst;
    src.SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.SetPixel(x, y, Pattern(x, y));
    dst.SetSize(8, 5);
    dst.FillSurface(7);
    // 3 x 2 onto 6 x 4 at (4, 2): only columns 4..7 and rows 2..4 exist.
    dst.SurfaceCanvas().StretchCanvasRect(4, 2, 10, 6, src.SurfaceCanvas(), 0, 0, 3, 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t want = x >= 4 && y >= 2 ? Pattern((x - 4) / 2, (y - 2) / 2) : 7u;
            EXPECT_EQ(dst.Pixel(x, y), want) << x << "," << y;
        }
    // Shrinking takes every other pixel.
    dx::TDirectDrawSurface small;
    small.SetSize(2, 1);
    // The 4 x 2 source area holds two doubled pixels side by side. Halving it reads one column
    // from each pair, which brings back the values of source columns 0 and 1.
    small.SurfaceCanvas().StretchCanvasRect(0, 0, 2, 1, dst.SurfaceCanvas(), 4, 2, 8, 4);
    EXPECT_EQ(small.Pixel(0, 0), Pattern(0, 0));
    EXPECT_EQ(small.Pixel(1, 0), Pattern(1, 0));
}

// ---------------------------------------------------------------- display

struct DisplayTest : Components {
    // Owned by the fixture and destroyed before App, which the base class holds and the form
    // refers to.
    std::unique_ptr<TTestForm> Form;
    std::vector<std::string> Events;
    DisplayTest() {
        // Initialised first, then titled, and only then given its main form. The window is not
        // shown yet; tests that need it call ShowMainForm.
        App.InitApplication();
        App.ApplicationTitle("Virnalo");
        App.CreateMainForm(Form);
    }
    dx::TDXDraw& DX() { return Form->DX; }
};

TEST_F(DisplayTest, SizeChangesRecreateTheSurfaceBlackAndFitTheWindow) {
    App.ShowMainForm();
    EXPECT_EQ(DX().Width(), 320);
    EXPECT_EQ(DX().Height(), 240);
    EXPECT_EQ(Backend.ClientWidth, 320);
    EXPECT_EQ(Backend.ClientHeight, 240);

    // Filled white before each change so that any pixel carried over from the old surface would be
    // seen, since the new one must be black.
    DX().BackSurface.FillSurface(0xFFFFFF);
    DX().SetHeight(480);
    // Height and width are set one at a time, so a 320 x 480 surface exists in between and has to
    // be complete in itself.
    EXPECT_EQ(DX().BackSurface.Width(), 320);
    EXPECT_EQ(DX().BackSurface.Height(), 480);
    EXPECT_EQ(DX().BackSurface.Pixel(319, 479), 0u);
    DX().BackSurface.FillSurface(0xFFFFFF);
    DX().SetWidth(640);
    EXPECT_EQ(DX().BackSurface.Width(), 640);
    EXPECT_EQ(DX().BackSurface.Height(), 480);
    EXPECT_EQ(DX().BackSurface.Pixel(0, 0), 0u);
    EXPECT_EQ(DX().BackSurface.Pixel(639, 479), 0u);
    EXPECT_EQ(Backend.ClientWidth, 640);
    EXPECT_EQ(Backend.ClientHeight, 480);

    // Going back down must shrink the window as well, not only enlarge it when the surface grows.
    DX().SetHeight(240);
    DX().SetWidth(320);
    EXPECT_EQ(Backend.ClientWidth, 320);
    EXPECT_EQ(Backend.ClientHeight, 240);
}

TEST_F(DisplayTest, PresentShowsTheSurfaceAndRefusesWhileTheCanvasIsOut) {
    DX().BackSurface.FillSurface(0x00FF00);
    DX().PresentFrame();
    EXPECT_EQ(Backend.FramesPresented, 1);
    EXPECT_EQ(Backend.LastFrameWidth, 320);
    EXPECT_EQ(Backend.LastFrameHeight, 240);
    // The last pixel of the frame. at() throws when the frame is shorter than 320 x 240, where
    // plain indexing would read past its end.
    EXPECT_EQ(Backend.LastFrame.at(320 * 240 - 1), 0x00FF00u);

    // Called for its effect alone: it marks the canvas as taken. Until ReleaseCanvas, presenting
    // throws and the frame count stays at 1.
    DX().BackSurface.SurfaceCanvas();
    EXPECT_THROW(DX().PresentFrame(), std::logic_error);
    EXPECT_EQ(Backend.FramesPresented, 1);
    DX().BackSurface.ReleaseCanvas();
    DX().PresentFrame();
    EXPECT_EQ(Backend.FramesPresented, 2);
}

TEST_F(DisplayTest, FinalizeOnlyAfterInitializeAndPicturesFreedAfterTheEvent) {
    dx::TDXImageList images;
    ASSERT_FALSE(images.Items.Items.empty());
    DX().ImageList = &images;
    const auto built = [&] { return images.Items.Items.front().Built; };
    // The handlers note whether the pictures were built at the moment they ran, so the event list
    // shows the order of building, events and freeing.
    DX().OnInitialize = [&] { Events.push_back(built() ? "init, built" : "init, not built"); };
    DX().OnFinalize = [&] { Events.push_back(built() ? "final, built" : "final, not built"); };

    // Without an Initialize before it, Finalize must not raise the event.
    DX().Finalize();
    EXPECT_TRUE(Events.empty());

    DX().Initialize();
    EXPECT_TRUE(DX().Initialized());
    DX().Finalize();
    EXPECT_FALSE(built());
    EXPECT_FALSE(DX().Initialized());
    // The second Finalize in a row does nothing, so the event runs once for each Initialize and a
    // handler may release things without checking.
    DX().Finalize();
    // Pictures are built before OnInitialize and freed after OnFinalize, so both handlers can
    // still draw with them.
    EXPECT_EQ(Events, (std::vector<std::string>{"init, built", "final, built"}));
}

TEST_F(DisplayTest, FailedInitializeIsShownOnceAndStillFinalized) {
    int finalized = 0;
    // Error 2 is the one whose text is "File not found"; the message box adds the full stop.
    DX().OnInitialize = [] { throw rtl::EInOutError(2); };
    DX().OnFinalize = [&] { ++finalized; };
    App.ShowMainForm();
    EXPECT_TRUE(Backend.WindowShown);
    EXPECT_EQ(Backend.Caption, "Test");
    EXPECT_EQ(Backend.Messages, std::vector<std::string>{"File not found."});
    // The display counts as initialised although its handler threw. That is what lets closing the
    // form run OnFinalize and clean up whatever the handler had managed to set up.
    EXPECT_TRUE(DX().Initialized());
    // A second call must not run the failing handler again, which would put up a second box.
    App.ShowMainForm();  // the window shows once
    EXPECT_EQ(Backend.Messages.size(), 1u);
    App.CloseMainForm();
    EXPECT_EQ(finalized, 1);
}

// ---------------------------------------------------------------- application

TEST(MessageBoxText, FullStopWhenTheLastCharacterComesAfterIt) {
    struct Case {
        const char* Message;
        const char* Shown;
    };
    // A full stop is added when the last byte is greater than '.', which is 46. So '/' (47),
    // digits and letters get one, while a blank (32), '!' (33) and '-' (45) do not. The last byte
    // of the accented word is 0xA9, 169 as an unsigned value; compared as a signed char it would
    // be negative and get none.
    const Case cases[] = {
        {"File not found", "File not found."},
        {"x.", "x."},
        {"a!", "a!"},
        {"a-", "a-"},
        {"a/", "a/."},
        {"I/O error 5", "I/O error 5."},
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"Image 'Foo' not found", "Image 'Foo' not found."},
        {"ends in a blank ", "ends in a blank "},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9."},  // bytes above 127 come after "."
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::TApplication::MessageBoxText(c.Message), c.Shown) << c.Message;
}

TEST_F(Components, AHandlersErrorBecomesExactlyOneMessageBox) {
    App.ApplicationTitle("Virnalo");
    // RunHandler catches what the handler throws and returns normally, so the calls after it still
    // run. The second handler throws a plain standard exception, which must be shown just like the
    // run-time library's own, and the third shows nothing.
    App.RunHandler([] { throw rtl::EConvertError("'' is not a valid integer value"); });
    App.RunHandler([] { throw std::runtime_error("bad thing"); });
    App.RunHandler([] {});
    EXPECT_EQ(Backend.Messages,
              (std::vector<std::string>{"'' is not a valid integer value.", "bad thing."}));
}

TEST_F(Components, CaptionReachesTheWindowOnlyWhenItChanges) {
    vcl::TForm form(App);
    form.SetCaption("Virnalo");
    form.SetCaption("Virnalo");
    form.SetCaption("Virnalo 1-1");
    form.SetCaption("Virnalo 1-1");
    // Going back to an earlier caption is a change and must reach the window. The comparison is
    // with the present caption, not with all those set before.
    form.SetCaption("Virnalo");
    EXPECT_EQ(Backend.CaptionHistory,
              (std::vector<std::string>{"Virnalo", "Virnalo 1-1", "Virnalo"}));
    EXPECT_EQ(form.Caption(), "Virnalo");
}

struct LoopTest : DisplayTest {
    int Ticks = 0;
    LoopTest() {
        // The form already exists, since the base fixture's constructor has run. The timer starts
        // when the display is initialised, so its first deadline counts from the showing of the
        // window.
        DX().OnInitialize = [this] { Form->Timer.SetEnabled(true); };
        DX().OnFinalize = [this] {
            Events.push_back("final");
            Form->Timer.SetEnabled(false);
        };
    }
};

TEST_F(LoopTest, RunApplicationTicksOncePerIntervalUntilTheWindowCloses) {
    const int64_t t0 = Backend.NowMicroseconds();
    std::vector<int64_t> at;
    Form->Timer.OnTimer = [&](int32_t lag) {
        EXPECT_EQ(lag, 1);
        at.push_back(Backend.NowMicroseconds() - t0);
        // Requested from inside a tick: the loop must finish that tick, then stop before a sixth.
        if (++Ticks == 5) Backend.RequestClose();
    };
    App.RunApplication();
    EXPECT_EQ(Ticks, 5);
    // The loop slept to each deadline: one tick every 10 ms, none early.
    EXPECT_EQ(at, (std::vector<int64_t>{10 * Ms, 20 * Ms, 30 * Ms, 40 * Ms, 50 * Ms}));
    // Closing the window finalises the display once. After that HandleMessages answers false,
    // which tells a caller that the application is over.
    EXPECT_EQ(Events, std::vector<std::string>{"final"});
    EXPECT_FALSE(App.HandleMessages());
}

TEST_F(LoopTest, IdleTicksOnlyWhileActiveAndGoesOnAfterAFailedTick) {
    App.ShowMainForm();
    Form->Timer.OnTimer = [this](int32_t) { ++Ticks; };
    Backend.AdvanceClock(10 * Ms);
    // The tick is already due when the window becomes inactive, so it is the missing foreground
    // and not the clock that holds it back.
    Backend.SetActive(false);
    EXPECT_EQ(App.Idle(), -1);
    EXPECT_EQ(Ticks, 0);
    Backend.SetActive(true);
    // The waiting tick runs as soon as the window is active again, with no further time passing.
    App.Idle();
    EXPECT_EQ(Ticks, 1);

    // A tick that fails: one box; the timer stays on and ticks resume.
    Form->Timer.OnTimer = [&](int32_t) {
        ++Ticks;
        if (Ticks == 2) {
            // Stands for a handler that works for 30 ms before it fails. Although three more
            // intervals have gone by, the same Idle call must not run another tick.
            Backend.AdvanceClock(30 * Ms);
            throw rtl::EInOutError(2);
        }
    };
    Backend.AdvanceClock(10 * Ms);
    App.Idle();
    EXPECT_EQ(Ticks, 2);
    EXPECT_EQ(Backend.Messages, std::vector<std::string>{"File not found."});
    EXPECT_TRUE(Form->Timer.Enabled());
    Backend.AdvanceClock(10 * Ms);
    App.Idle();
    EXPECT_EQ(Ticks, 3);
}

// A back end whose message box runs the application's idle processing, as
// a window system could while the box is open.
struct ReentrantBackend : plat::THeadlessBackend {
    // Set after construction: the application needs its back end first, so the pointer back can
    // only follow. It must be in place before any box is shown.
    vcl::TApplication* App = nullptr;
    void ShowErrorBox(const std::string& caption, const std::string& text) override {
        // The base class records the message first, so Messages is complete even while Idle runs
        // inside the box.
        plat::THeadlessBackend::ShowErrorBox(caption, text);
        // Ten intervals pass while the box is open, so a tick is certainly due and only the
        // application's own guard can hold it back.
        AdvanceClock(100 * 1000);
        App->Idle();
    }
};

TEST(ApplicationLoop, NoTickRunsWhileTheMessageBoxIsOpen) {
    ReentrantBackend backend;
    vcl::TApplication app(backend);
    backend.App = &app;
    std::unique_ptr<TTestForm> form;
    app.CreateMainForm(form);
    int ticks = 0;
    form->Timer.OnTimer = [&](int32_t) {
        // Only the first tick throws. If Idle let a tick through while the box was open, the count
        // would already be 2 at the first check.
        if (++ticks == 1) throw rtl::EInOutError(100);
    };
    form->Timer.SetEnabled(true);
    backend.AdvanceClock(10 * Ms);
    app.Idle();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(backend.Messages, std::vector<std::string>{"Read beyond end of file."});
    // Once it is closed the ticks go on.
    backend.AdvanceClock(10 * Ms);
    app.Idle();
    EXPECT_EQ(ticks, 2);
}

// ---------------------------------------------------------------- headless driver

#ifdef VIRNALO_HEADLESS_BIN
std::string RunDriver(const std::string& args, int* status) {
    // The shell splits the command, so args may hold several words. Error output is joined to
    // normal output, which lets the tests find messages and usage text wherever the driver prints
    // them.
    const std::string command = std::string(VIRNALO_HEADLESS_BIN) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    // When the driver cannot be started, the text is empty and *status keeps the caller's value,
    // so a test must look at the text as well as the status.
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // Called only after the output has been read to its end, since it waits for the driver to
    // finish. The value it returns is a wait status and has to be unpacked; a driver that did not
    // exit normally gives -1.
    const int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

TEST(HeadlessDriver, RunsTicksFromTheInputAndPrintsState) {
    ScratchDir dir;
    WriteStartFiles(dir);
    // Space held for 3 ticks toggles once; released, then pressed again.
    dir.Write("input.txt", "3 Button2\n2 -\n1 Button2\n");
    // The script lasts 3 + 2 + 1 = 6 ticks, so state 3 is taken after the long press and state 6
    // after the second one. BigView goes from 0 to 1 and back to 0; if a held button counted at
    // every tick, it would have changed three times by tick 3.
    int status = 0;
    const std::string out = RunDriver(
        "--dir " + dir.Path().string() + " --input " + (dir.Path() / "input.txt").string() +
            " --state 0 --state 3 --state 6 --frame 6:" + (dir.Path() / "f.png").string(),
        &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("{\"tick\":0,\"GameMode\":0,\"World\":1,\"Level\":1,\"ChooserRow\":1,"
                       "\"Tick\":0,"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("{\"tick\":3,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Tick\":3,\"CameraX\":0,\"CameraY\":0,\"BigView\":1,"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"Tick\":6,\"CameraX\":0,\"CameraY\":0,\"BigView\":0,"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"caption\":\"Virnalo\""), std::string::npos) << out;
    EXPECT_EQ(out.find("message:"), std::string::npos) << out;
    // A PNG file starts with a byte that is not text, followed by these three letters.
    EXPECT_EQ(dir.Read("f.png").substr(1, 3), "PNG");
}

TEST(HeadlessDriver, FailedStartShowsItsMessageAndRunsNoTick) {
    ScratchDir dir;
    WriteStartFiles(dir);
    // The name is relative, so the test relies on the scratch directory being the current one. The
    // file has to go after WriteStartFiles has created it.
    std::remove("maps/misc.dat");
    int status = 0;
    const std::string out =
        RunDriver("--dir " + dir.Path().string() + " --ticks 5 --state 0 --state 5", &status);
    // A failed start is still a normal end for the driver: it shows the message, prints state 0
    // and exits with 0, but tick 5 is not reached.
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("message: File not found.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"tick\":0,"), std::string::npos) << out;
    EXPECT_EQ(out.find("{\"tick\":5,"), std::string::npos) << out;
}

TEST(HeadlessDriver, ACountBeyond32BitsIsRefusedWithStatusTwo) {
    ScratchDir dir;
    WriteStartFiles(dir);
    struct Case {
        const char* Script;
        int Status;
        const char* Output;
    };
    const Case cases[] = {
        {"4294967296 Right\n", 2, "input.txt:1: count does not fit in 32 bits: 4294967296"},
        {"1 -\n9223372036854775807 -\n9223372036854775807 -\n", 2,
         "input.txt:2: count does not fit in 32 bits: 9223372036854775807"},
        {"99999999999999999999999 Up\n", 2,
         "input.txt:1: count does not fit in 32 bits: 99999999999999999999999"},
        {"4294967295 Right\n4294967295 Left\n", 0, "{\"tick\":2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        dir.Write("input.txt", c.Script);
        int status = 0;
        const std::string out =
            RunDriver("--dir " + dir.Path().string() + " --input " +
                          (dir.Path() / "input.txt").string() + " --ticks 2 --state 2",
                      &status);
        EXPECT_EQ(status, c.Status) << out;
        EXPECT_NE(out.find(c.Output), std::string::npos) << out;
    }
}

TEST(HeadlessDriver, BadArgumentsGiveUsageAndStatusTwo) {
    // An unknown option, a missing value, a value that is no number, a frame without its file
    // name, and a negative tick. No start files are written, so the arguments must be refused
    // before the game needs any.
    for (const char* args : {"--bogus", "--ticks", "--ticks x", "--frame 3", "--state -1"}) {
        int status = 0;
        const std::string out = RunDriver(args, &status);
        EXPECT_EQ(status, 2) << args;
        EXPECT_NE(out.find("usage:"), std::string::npos) << args;
    }
}
#endif

}  // namespace
