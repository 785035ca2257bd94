// The joystick through the real SDL back end and the game form. SDL's
// virtual joystick stands in for a device, so no hardware is needed, only a
// display on which our window gets the focus (input counts only in the
// foreground): ctest runs this under its own Xvfb, see under-xvfb.sh.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "game/Unit1.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/vcl/Application.h"

namespace {

using testing_support::ScratchDir;
using Clock = std::chrono::steady_clock;

constexpr Sint16 kAxisMin = -32768;
constexpr Sint16 kAxisMax = 32767;

// Windows virtual-key codes of the keys that the joystick's buttons stand for.
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_X = 'X';

// A virtual stick with two axes and four buttons, unplugged at the end.
class VirtualStick {
public:
    VirtualStick() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        // Our own handle, so that the values can be set; the game opens its
        // own one when it sees the device arrive.
        if (index_ >= 0) handle_ = SDL_JoystickOpen(index_);
    }
    ~VirtualStick() { Unplug(); }
    bool Ok() const { return handle_ != nullptr; }
    void Axes(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(handle_, 0, x);
        SDL_JoystickSetVirtualAxis(handle_, 1, y);
    }
    // Button 1 is SDL's button 0.
    void Button(int number, bool down) {
        SDL_JoystickSetVirtualButton(handle_, number - 1, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Unplug() {
        if (!handle_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle_);
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        // The device index of a virtual stick moves as others go: find ours.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    int index_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

// The program as its main block builds it, on the SDL back end, in a
// scratch folder holding a copy of the built maps folder. The back end, and
// with it the window, is made once for all the tests, as the program opens
// its window once; each test builds a fresh application and game form on it.
class SdlGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = CreateSdlBackend(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        std::filesystem::copy(VIRNALO_MAPS_DIR, dir_.Path() / "maps",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        app_ = std::make_unique<vcl::TApplication>(*backend_);
        app_->InitApplication();
        app_->ApplicationTitle("Virnalo");
        app_->CreateMainForm(form_);
        auto gameTimer = form_->Game.OnTimer;
        form_->Game.OnTimer = [this, gameTimer](int32_t lag) {
            ++ticks_;
            gameTimer(lag);
        };
        app_->ShowMainForm();
        // With no window manager SDL gives a window the focus as it maps;
        // should that not arrive, we give it the focus as a user's click would.
        if (!PumpUntil([&] { return backend_->IsActive(); }, 1)) {
            if (SDL_Window* window = FindWindow("Virnalo")) SDL_SetWindowInputFocus(window);
        }
        ASSERT_TRUE(PumpUntil([&] { return backend_->IsActive(); }))
            << "the window never got the focus: run this on an X server without a window "
               "manager (tests/sdl/under-xvfb.sh)";
    }
    void TearDown() override {
        app_->CloseMainForm();
        form_.reset();
        app_.reset();
    }

    // Our back end keeps its window to itself; SDL numbers windows from 1.
    static SDL_Window* FindWindow(const std::string& title) {
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (w && title == SDL_GetWindowTitle(w)) return w;
        }
        return nullptr;
    }

    TForm1& F() { return *form_; }

    // Runs the message loop without ticks until the condition holds (at
    // most `seconds`).
    bool PumpUntil(const std::function<bool()>& done, int seconds = 5) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            app_->HandleMessages();
            if (done()) return true;
            SDL_Delay(1);
        }
        return false;
    }
    // Runs the real loop (messages and timer) for n game ticks.
    void RunTicks(int n) {
        const long long target = ticks_ + n;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (ticks_ < target && Clock::now() < end) {
            app_->HandleMessages();
            app_->Idle();
            SDL_Delay(1);
        }
        ASSERT_GE(ticks_, target) << "the game stopped ticking";
    }
    // Pumps once and polls, as a tick does, without running a step.
    dx::TInputStates Poll() {
        app_->HandleMessages();
        F().Player1.PollInput();
        return F().Player1.PolledStates;
    }
    // The input state that the form's key table binds a key to.
    dx::TInputState StateOfKey(uint32_t vk) {
        for (int s = 0; s < dx::InputStateCount; ++s)
            for (uint32_t key : F().Player1.KeyAssigns[size_t(s)])
                if (key == vk) return dx::TInputState(s);
        ADD_FAILURE() << "no state has key " << vk;
        return dx::isButton32;
    }
    bool StickSeen() { return backend_->ReadJoystick().Present; }

    static inline std::unique_ptr<plat::TBackend> backend_;
    ScratchDir dir_;
    std::unique_ptr<vcl::TApplication> app_;
    std::unique_ptr<TForm1> form_;
    long long ticks_ = 0;
};

dx::TInputStates States(std::initializer_list<dx::TInputState> list) {
    dx::TInputStates s;
    for (dx::TInputState x : list) s.Include(x);
    return s;
}

std::string Describe(const dx::TInputStates& s) {
    static const char* names[] = {"Up", "Down", "Left", "Right"};
    std::string out;
    for (int i = 0; i < dx::InputStateCount; ++i)
        if (s.Contains(dx::TInputState(i)))
            out += (i < 4 ? std::string(names[i]) : "Button" + std::to_string(i - 3)) + " ";
    return out.empty() ? "(none)" : out;
}

TEST_F(SdlGame, StickBeyondHalfWayGivesTheFourDirections) {
    VirtualStick stick;
    ASSERT_TRUE(stick.Ok()) << SDL_GetError();
    ASSERT_TRUE(PumpUntil([&] { return StickSeen(); })) << "the game did not open the stick";
    using dx::isDown, dx::isLeft, dx::isRight, dx::isUp;
    struct Case {
        Sint16 X, Y;
        dx::TInputStates Expected;
    };
    // Half-way is 16383.5 towards the positive end and 16384 towards the
    // negative one, whose end is -32768.
    const Case cases[] = {
        {0, 0, {}},
        {16383, 0, {}},
        {16384, 0, States({isRight})},
        {kAxisMax, 0, States({isRight})},
        {-16384, 0, {}},
        {-16385, 0, States({isLeft})},
        {kAxisMin, 0, States({isLeft})},
        {0, -16384, {}},
        {0, -16385, States({isUp})},
        {0, kAxisMin, States({isUp})},
        {0, 16383, {}},
        {0, 16384, States({isDown})},
        {0, kAxisMax, States({isDown})},
        {kAxisMax, kAxisMax, States({isRight, isDown})},
        {kAxisMin, kAxisMin, States({isLeft, isUp})},
        {12000, -12000, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        stick.Axes(c.X, c.Y);
        const dx::TInputStates got = Poll();
        EXPECT_EQ(got, c.Expected) << "stick at (" << c.X << ", " << c.Y << ") gave "
                                   << Describe(got) << ", expected " << Describe(c.Expected);
    }
}

TEST_F(SdlGame, ButtonsOneToThreeAreTheStatesOfEnterSpaceAndX) {
    VirtualStick stick;
    ASSERT_TRUE(stick.Ok()) << SDL_GetError();
    ASSERT_TRUE(PumpUntil([&] { return StickSeen(); }));
    const uint32_t keys[] = {VK_RETURN, VK_SPACE, VK_X};
    for (int b = 1; b <= 3; ++b) {
        stick.Button(b, true);
        const dx::TInputStates held = Poll();
        EXPECT_EQ(held, States({StateOfKey(keys[b - 1])}))
            << "button " << b << " gave " << Describe(held);
        stick.Button(b, false);
        EXPECT_TRUE(Poll().Empty()) << "button " << b << " still reads after its release";
    }
}

TEST_F(SdlGame, ButtonsDriveTheChooserAsTheirKeysDo) {
    VirtualStick stick;
    ASSERT_TRUE(stick.Ok()) << SDL_GetError();
    RunTicks(3);
    ASSERT_EQ(F().GameMode, 0);
    // Button 2: the doubled view and back, a press each.
    for (int want : {640, 320}) {
        stick.Button(2, true);
        RunTicks(3);
        stick.Button(2, false);
        RunTicks(2);
        EXPECT_EQ(F().DX.Width(), want);
        EXPECT_EQ(F().BigView, want == 640 ? 1 : 0);
    }
    // The stick moves the selection once per push, as the cursor keys do.
    stick.Axes(0, kAxisMax);
    RunTicks(4);
    stick.Axes(0, 0);
    RunTicks(2);
    EXPECT_EQ(F().ChooserRow, 2);
    stick.Axes(0, kAxisMin);
    RunTicks(4);
    stick.Axes(0, 0);
    RunTicks(2);
    EXPECT_EQ(F().ChooserRow, 1);
    // Button 1 starts the selected level.
    stick.Button(1, true);
    RunTicks(2);
    stick.Button(1, false);
    EXPECT_EQ(F().GameMode, 1);
    EXPECT_EQ(F().Caption(), "Virnalo 1-1");
}

TEST_F(SdlGame, ButtonThreeStartsTheSecretLevel) {
    VirtualStick stick;
    ASSERT_TRUE(stick.Ok()) << SDL_GetError();
    RunTicks(3);
    ASSERT_EQ(F().GameMode, 0);
    stick.Button(3, true);
    RunTicks(2);
    EXPECT_EQ(F().GameMode, 1);
    EXPECT_EQ(F().Caption(), "Virnalo 1-X");
}

TEST_F(SdlGame, StickPluggedInWhileRunningIsPickedUpAndOnePulledOutReadsNothing) {
    RunTicks(3);
    EXPECT_FALSE(StickSeen());
    auto stick = std::make_unique<VirtualStick>();
    ASSERT_TRUE(stick->Ok()) << SDL_GetError();
    stick->Axes(0, kAxisMax);
    RunTicks(3);
    EXPECT_TRUE(StickSeen());
    EXPECT_EQ(F().Player1.PolledStates, States({dx::isDown}));
    EXPECT_EQ(F().ChooserRow, 2) << "a held push acts once on the chooser";

    // Pulled out while pushed and with a button down: nothing reads.
    stick->Button(2, true);
    RunTicks(1);
    EXPECT_EQ(F().Player1.PolledStates, States({dx::isDown, dx::isButton2}));
    stick->Unplug();
    RunTicks(2);
    EXPECT_FALSE(StickSeen());
    EXPECT_TRUE(F().Player1.PolledStates.Empty()) << Describe(F().Player1.PolledStates);

    // Plugged in again: picked up again.
    stick = std::make_unique<VirtualStick>();
    ASSERT_TRUE(stick->Ok()) << SDL_GetError();
    stick->Axes(kAxisMin, 0);
    RunTicks(3);
    EXPECT_EQ(F().Player1.PolledStates, States({dx::isLeft}));
}

TEST_F(SdlGame, SecondStickTakesOverWhenTheFirstIsPulledOut) {
    VirtualStick first;
    VirtualStick second;
    ASSERT_TRUE(first.Ok() && second.Ok()) << SDL_GetError();
    second.Axes(kAxisMax, 0);
    first.Axes(0, kAxisMin);
    ASSERT_TRUE(PumpUntil([&] { return StickSeen(); }));
    EXPECT_EQ(Poll(), States({dx::isUp})) << "the first stick is the one read";
    first.Unplug();
    EXPECT_TRUE(PumpUntil([&] { return Poll() == States({dx::isRight}); }))
        << "the stick still plugged in did not take over: " << Describe(Poll());
}

}  // namespace
