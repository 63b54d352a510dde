// The ImGui drawer on a real GL context (SDL's offscreen driver): it draws the registry while
// open, costs nothing while closed, and passes touch fingers to the registry.
#include "platform/services/DebugPanelImGui.h"
#include "platform/services/DebugOptions.h"

#include "tests/support/Headless.h"

#include <SDL.h>

using namespace platform::services;

namespace {

class DebugPanelImGuiTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Video and the GL library stay loaded for the whole program: LeakSanitizer can name
        // only modules still loaded at exit, and its suppressions for Mesa match by name.
        static const bool videoUp = [] {
            return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        }();
        if (!videoUp) GTEST_SKIP() << "no SDL video or GL: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_Window =
            SDL_CreateWindow("debug panel test", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_Window) GTEST_SKIP() << "no window: " << SDL_GetError();
        m_Context = SDL_GL_CreateContext(m_Window);
        if (!m_Context) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    }
    void TearDown() override {
        panel.Shutdown(); // before the context
        if (m_Context) SDL_GL_DeleteContext(m_Context);
        if (m_Window) SDL_DestroyWindow(m_Window);
        HeadlessTest::TearDown();
    }
    void Frame() {
        panel.NewFrame();
        panel.Render();
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    DebugPanelImGui panel;
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
};

// (This ImGui's SDL backend polls SDL's own mouse state, so where the pointer is cannot be
// faked with events here; the window code's real events are what it sees.)
TEST_F(DebugPanelImGuiTest, DrawsTheRegistryOnlyWhileOpen) {
    ASSERT_TRUE(panel.Init(m_Window, m_Context));
    DebugOptions& options = Engine().Service<DebugOptions>();
    int reads = 0;
    bool toggle = false;
    options.AddReadout("Stats", "Frame", [&] { return std::to_string(++reads); });
    options.AddToggle(
        "Cheats", "God mode", [&] { return toggle; }, [&](bool v) { toggle = v; });
    options.AddFloat(
        "Cheats", "Speed", [] { return 1.0f; }, [](float) {}, 0, 2);
    options.AddInt(
        "Cheats", "Level", [] { return 3; }, [](int) {}, 1, 9);
    options.AddButton("Cheats", "Win", [] {});

    Frame();
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(panel.ProcessEvent(Mouse(SDL_MOUSEBUTTONDOWN, 60, 120))); // closed: the game's
    options.SetOpen(true);
    Frame();
    Frame();
    EXPECT_EQ(reads, 2);
    options.SetOpen(false);
    Frame();
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(panel.ProcessEvent(Mouse(SDL_MOUSEMOTION, 60, 120)));
    panel.Shutdown();
    EXPECT_FALSE(panel.IsInitialized());
    options.SetOpen(true);
    Frame(); // after shutdown: nothing, and no crash
    EXPECT_EQ(reads, 2);
}

TEST_F(DebugPanelImGuiTest, FingersReachTheRegistryAndASecondPanelIsRefused) {
    ASSERT_TRUE(panel.Init(m_Window, m_Context));
    DebugOptions& options = Engine().Service<DebugOptions>();
    for (SDL_FingerID finger : {1, 2, 3}) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = finger;
        panel.ProcessEvent(e);
    }
    EXPECT_TRUE(options.IsOpen());
    Frame();

    DebugPanelImGui second;
    EXPECT_FALSE(second.Init(m_Window, m_Context));
    EXPECT_TRUE(logs.Contains("another ImGui context is in use", platform::log::Level::Error));
}

} // namespace
