// SDL events of the window becoming the engine's input, focus and quit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/camera/Camera.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to PlatformEvents and checks what comes out in Input, in the focus
// callback, in the quit flag and in the camera's screen size. One hidden window serves the whole
// suite, while each test gets a fresh PlatformEvents on a reset process state. The static helpers
// fill in an SDL_Event, the test passes it to Handle, and Input::BeginFrame then starts the frame
// in which keys and fingers are read.
class PlatformEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        // The suite owns the window through a raw pointer until TearDownTestSuite deletes it. On
        // failure the pointer is null and openError holds the text for the skip message.
        window = Window::Open(options, openError).release();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        if (!window) GTEST_SKIP() << "No window: " << openError;
        ResetProcessState();
        events = std::make_unique<PlatformEvents>(*window);
        events->SetFocusCallback([this](bool focus) { focusCalls.push_back(focus); });
    }
    void TearDown() override { ResetProcessState(); }

    // A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the default 0
    // stands for a real mouse.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, with y growing downwards.
    // A device of SDL_MOUSE_TOUCHID marks a touch made from the mouse.
    static SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = static_cast<Uint8>(repeat);
        return e;
    }
    static SDL_Event WindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    }

    static inline Window* window = nullptr;
    static inline std::string openError;
    std::unique_ptr<PlatformEvents> events;
    // Keeps each callback value in order, so a test can check both how often and in what sequence
    // focus was told.
    std::vector<bool> focusCalls;
};

TEST_F(PlatformEventsTest, MouseClickBecomesAFingerInPixelsFromTheBottomLeft) {
    int downs = 0;
    Input::OnFingerDown.Subscribe([&](const TouchFinger&) { ++downs; });
    events->Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    Input::BeginFrame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    const TouchFinger& finger = Input::Fingers()[0];
    EXPECT_TRUE(finger.IsMouse());
    const Vec2 scale = window->PixelsPerPoint();
    EXPECT_FLOAT_EQ(finger.screenPosition.x, 100 * scale.x);
    // SDL counts y down from the top in points and the finger counts up from the bottom in pixels.
    // In a window 960 high at scale 1, y 200 becomes 760.
    EXPECT_FLOAT_EQ(finger.screenPosition.y, static_cast<float>(window->PixelSize().y) - 200 * scale.y);
    EXPECT_EQ(downs, 1);
    events->Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
}

TEST_F(PlatformEventsTest, TouchBecomesAFingerAndIsNotCountedTwice) {
    events->Handle(Touch(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    // SDL's mouse copy of the same touch, and a touch copy of a mouse press: both dropped.
    events->Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    events->Handle(Touch(SDL_FINGERDOWN, 8, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Input::BeginFrame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    const TouchFinger& finger = Input::Fingers()[0];
    EXPECT_EQ(finger.index, 7);
    const Vec2 size(window->PixelSize());
    EXPECT_FLOAT_EQ(finger.screenPosition.x, 0.25f * size.x);
    // A touch 0.75 of the way down lies 0.25 of the way up, hence the same factor as for x.
    EXPECT_FLOAT_EQ(finger.screenPosition.y, 0.25f * size.y);
    events->Handle(Touch(SDL_FINGERUP, 7, 0.25f, 0.75f));
    Input::BeginFrame();
    // A lifted finger stays in the list for the frame that reports it up.
    EXPECT_TRUE(Input::Fingers()[0].up);
}

TEST_F(PlatformEventsTest, KeysArePressedOnceAndRepeatsAndUnknownKeysAreIgnored) {
    events->Handle(KeyEvent(SDL_KEYDOWN, SDLK_f));
    // Caps Lock has no engine key, so Handle has to pass over it without disturbing F.
    events->Handle(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::F));
    // A repeat of a held key must not count as a new press: GetKeyDown turns false while GetKey
    // stays true.
    events->Handle(KeyEvent(SDL_KEYDOWN, SDLK_f, 1));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::F));
    EXPECT_TRUE(Input::GetKey(Key::F));
    events->Handle(KeyEvent(SDL_KEYUP, SDLK_f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::F));
}

TEST_F(PlatformEventsTest, KeyCodesMapOntoTheGamesKeys) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    // The mapping is not one to one: the main and the keypad Enter both give Key::Return.
    const Case cases[] = {
        {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return}, {SDLK_p, Key::P},          {SDLK_a, Key::A},
        {SDLK_z, Key::Z},           {SDLK_0, Key::Digit0},        {SDLK_9, Key::Digit9},     {SDLK_F12, Key::F12},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_LEFT, Key::Left},       {SDLK_RALT, Key::RightAlt}};
    for (const Case& c : cases) {
        auto key = PlatformEvents::MapKey(c.code);
        // Stops the test here on a missing mapping, since the next line dereferences the optional.
        ASSERT_TRUE(key.has_value()) << c.code;
        EXPECT_EQ(*key, c.key) << c.code;
    }
    EXPECT_FALSE(PlatformEvents::MapKey(SDLK_CAPSLOCK).has_value());
}

TEST_F(PlatformEventsTest, LosingFocusTellsOnceAndLetsGoOfEverything) {
    events->Handle(KeyEvent(SDL_KEYDOWN, SDLK_p));
    events->Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50));
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetKey(Key::P));
    events->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The second loss changes nothing, so the three focus events leave just false and true in
    // focusCalls.
    events->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Input::BeginFrame();
    // No key-up or button-up event was sent; losing focus alone has to release both.
    EXPECT_FALSE(Input::GetKey(Key::P));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(events->HasFocus());
    events->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(focusCalls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(events->HasFocus());
}

TEST_F(PlatformEventsTest, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(events->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events->Handle(quit);
    EXPECT_TRUE(events->QuitRequested());
}

TEST_F(PlatformEventsTest, ResizeTellsTheCamerasTheNewScreenSize) {
    // Starts from a size the window does not have, so a match below can only come from the resize
    // event.
    Camera::SetScreenSize(1, 1);
    // The event carries no size of its own, its data fields being zero, so the expected size is
    // the window's.
    events->Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(Camera::ScreenSize(), window->PixelSize());
}

TEST_F(PlatformEventsTest, WindowIsPortraitByDefault) {
    EXPECT_EQ(window->PointSize(), Int2(540, 960));
    EXPECT_GE(window->PixelsPerPoint().x, 1.0f);
}

}  // namespace
