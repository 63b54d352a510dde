// The window's event pump: SDL events become the Input service's pointer and keys, the
// renderer's and input's screen size, and the engine's quit.
#include "platform/input/Input.h"
#include "tests/platform/render/GlTestSupport.h"

#include <SDL.h>

using namespace render_test;

namespace {

// The helpers only put events in SDL's queue; nothing reaches the input until the window pumps
// them, which the tests bring about with Draw or PumpEvents.
class WindowTest : public GlTest {
protected:
    void Push(Uint32 type, int x, int y) {
        // Zeroed, so `which` is not SDL_TOUCH_MOUSEID and the event counts as a real mouse.
        SDL_Event e{};
        e.type = type;
        Uint32 id = SDL_GetWindowID(m_Window->SdlWindow());
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Sends the key going down and no release.
    static void Key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    input::Input& GetInput() { return Engine().Service<input::Input>(); }
};

TEST_F(WindowTest, MouseBecomesTheTouchInPixelsFromTheBottomLeft) {
    input::Input& in = GetInput();
    Push(SDL_MOUSEBUTTONDOWN, 10, 20);
    Draw();
    EXPECT_TRUE(in.GetMouseButtonDown());
    // SDL counts y from the top and the input from the bottom, so 20 becomes kHeight - 20.
    EXPECT_EQ(in.MousePosition(), (Vec2{10, static_cast<float>(kHeight - 20)}));
    Push(SDL_MOUSEMOTION, 30, 40);
    Draw();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, input::TouchPhase::Moved);
    // From (10, 20) to (30, 40) is 20 right and 20 down in SDL, and down is negative once y is
    // flipped.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{20, -20}));
    Push(SDL_MOUSEBUTTONUP, 30, 40);
    Draw();
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_EQ(in.GetTouch(0).phase, input::TouchPhase::Ended);
    // Touches also come as mouse events marked as such: only the finger events count.
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&synthetic);
    Draw();
    // The real button was released above, so a button held here could only come from the marked
    // event.
    EXPECT_FALSE(in.GetMouseButton());
}

TEST_F(WindowTest, TheFirstFingerDownIsTheTouchUntilItLifts) {
    input::Input& in = GetInput();
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, and not as
    // pixels.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f); // a second finger is ignored
    Draw();
    EXPECT_TRUE(in.GetMouseButtonDown());
    // A finger 0.75 down from the top is 0.25 up from the bottom, so both coordinates come out as
    // a quarter.
    EXPECT_EQ(in.MousePosition(), (Vec2{0.25f * kWidth, 0.25f * kHeight}));
    // Finger 8 moves and lifts while finger 7 is down; the touch must neither follow it nor end
    // with it.
    finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    Draw();
    EXPECT_TRUE(in.GetMouseButton());
    EXPECT_EQ(in.GetTouch(0).phase, input::TouchPhase::Stationary);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Draw();
    EXPECT_TRUE(in.GetMouseButtonUp());
    // The lift carries a position of its own, which the pointer takes even though no motion event
    // came before it.
    EXPECT_EQ(in.MousePosition(), (Vec2{0.5f * kWidth, 0.5f * kHeight}));
}

TEST_F(WindowTest, EscapeIsBackAndF1TheDebugPanelUnlessAHandlerTakesThem) {
    input::Input& in = GetInput();
    Key(SDLK_ESCAPE);
    Draw();
    EXPECT_TRUE(in.BackPressed());
    Key(SDLK_F1);
    Draw();
    EXPECT_TRUE(in.GetKeyDown(input::Key::DebugPanel));
    // A press lasts one frame: Escape's is gone by now, and F1 does not count as back.
    EXPECT_FALSE(in.BackPressed());

    // A handler that takes the keyboard (the debug panel) keeps keys from the game.
    int seen = 0;
    int handler = m_Window->AddEventHandler([&](const SDL_Event& e) {
        ++seen;
        // True keeps the event from the game. Other events return false and go on as usual.
        return e.type == SDL_KEYDOWN;
    });
    Key(SDLK_ESCAPE);
    Draw();
    EXPECT_FALSE(in.BackPressed());
    // At least one and not exactly one, because the handler sees every kind of event and the
    // window may send others in that frame.
    EXPECT_GE(seen, 1);
    // The handler refers to the local `seen`, so it must be gone before the test returns.
    m_Window->RemoveEventHandler(handler);
    Key(SDLK_ESCAPE);
    Draw();
    EXPECT_TRUE(in.BackPressed());
}

TEST_F(WindowTest, ResizeReachesRendererAndInputAndCloseQuits) {
    SDL_SetWindowSize(m_Window->SdlWindow(), 60, 120);
    Draw();
    EXPECT_EQ(GetRenderer().ScreenWidth(), 60);
    EXPECT_EQ(GetInput().ScreenHeight(), 120);
    EXPECT_EQ(m_W, 60) << "the capture follows the drawable";

    EXPECT_FALSE(Engine().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The queue is pumped without drawing a frame: handling the event is enough to request the
    // quit.
    m_Window->PumpEvents();
    EXPECT_TRUE(Engine().QuitRequested());
}

} // namespace
