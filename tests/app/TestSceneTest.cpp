// The scene the game shows for now, headless: what it draws and that its button answers.
#include "app/TestScene.h"
#include "app/TestUi.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Headless.h"

namespace {

using namespace platform;

class TestSceneTest : public testing_support::HeadlessTest {};

TEST_F(TestSceneTest, CrowdTrackAndPreviewDrawInAHandfulOfCalls) {
    app::TestScene scene = app::BuildTestScene(Engine(), 300);
    app::BuildTestUi(Engine(), scene);
    Step(2);
    const render::RenderStats& s = Engine().Service<render::Renderer>().Stats();
    EXPECT_EQ(s.cameras, 2); // the main camera and the preview's render texture
    EXPECT_GE(s.instances, 300);
    // With at least 300 instances drawn, a limit of 8 calls can hold only if the crowd is drawn in
    // batches; one call per unit would go far past it.
    EXPECT_LE(s.drawCalls, 8);
    EXPECT_GT(s.quads2D, 0);
    EXPECT_EQ(render::Camera::Main(), scene.camera.Get());
    EXPECT_EQ(logs.Count(log::Level::Error), 0);
}

TEST_F(TestSceneTest, ClickingTheButtonFiresTheBurst) {
    app::TestScene scene = app::BuildTestScene(Engine(), 30);
    app::BuildTestUi(Engine(), scene);
    Step(2);
    std::vector<ui::Button*> buttons;
    for (Object* root : Engine().Scenes().ActiveScene().RootObjects())
        root->GetComponentsInChildren(buttons);
    // Exactly one button may exist across all the root objects, so the click below cannot land on
    // a different one than intended.
    ASSERT_EQ(buttons.size(), 1u);
    render::Rect r = buttons[0]->GetComponent<ui::RectTransform>()->ScreenBounds();
    // The click point comes from the button's bounds on screen, so the test still works if the
    // layout moves or resizes it.
    Vec2 center{r.x + r.w / 2, r.y + r.h / 2};
    auto& input = Engine().Service<input::Input>();
    // A burst that was already playing would make the final check pass without a click.
    ASSERT_FALSE(scene.burst->IsAlive());
    // Press and release each get their own frame, at the same point, so the input is seen going
    // down and then up over the button.
    input.SetPointer(true, center);
    Step();
    input.SetPointer(false, center);
    Step();
    EXPECT_TRUE(scene.burst->IsAlive());
}

} // namespace
