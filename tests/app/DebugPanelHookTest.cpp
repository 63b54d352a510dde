// The debug panel drawn over a real GL frame, and the frame unharmed once it closes.
#include "app/DebugPanelHook.h"
#include "platform/services/DebugOptions.h"
#include "tests/platform/render/GlTestSupport.h"

using namespace render_test;

namespace {

class DebugPanelHookTest : public GlTest {};

TEST_F(DebugPanelHookTest, OpenPanelDrawsOverTheFrameAndClosedLeavesItAsItWas) {
    FrontCamera({0, 0, 1, 1});
    AddRenderer(Cube(), Unlit("Red", {1, 0, 0, 1}), {})->GetTransform().SetLocalScale({2, 2, 2});
    // The hook is made after the scene's camera and cube, and its "Draw calls" entry must be
    // findable before the panel is ever opened.
    auto hook = std::make_unique<app::DebugPanelHook>(Engine(), *m_Window, GetRenderer());
    auto& options = services::DebugOptions::Instance();
    EXPECT_NE(options.Find("Render", "Draw calls"), nullptr);

    Draw();
    // A copy, because each later Draw replaces m_Pixels and both comparisons below need this
    // frame.
    std::vector<uint8_t> closed = m_Pixels;
    options.SetOpen(true);
    Draw();
    EXPECT_NE(m_Pixels, closed) << "the open panel shows";
    options.SetOpen(false);
    Draw();
    EXPECT_EQ(m_Pixels, closed) << "the scene draws the same after the panel has drawn";
    // Destroyed before the count, so an error logged by the hook's own teardown fails the test
    // too.
    hook.reset();
    EXPECT_EQ(logs.Count(log::Level::Error), 0);
}

} // namespace
