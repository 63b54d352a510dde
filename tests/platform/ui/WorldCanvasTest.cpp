// World-space canvases: labels over things in the level, placed where the main camera sees
// them, sized by their distance, under the screen's canvases and out of the pointer's way.
#include "platform/render/Camera.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace ui_test;
using platform::Object;
using platform::Vec3;
using platform::render::Camera;
using platform::ui::Canvas;
using platform::ui::Image;

namespace {

class WorldCanvasTest : public UiTest {
protected:
    Camera* MainCamera(Vec3 eye) {
        Object* o = Create("Main Camera");
        o->SetTag(Camera::kMainCameraTag);
        o->GetTransform().SetPosition(eye); // looking down +z
        return o->AddComponent<Camera>();
    }
    // 300 x 100 canvas units at `worldScale` world units each.
    Object* Label(Vec3 at, float worldScale = 0.01f, platform::Color color = {1, 1, 1, 1}) {
        Object* o = Create("Label");
        o->GetTransform().SetPosition(at);
        o->AddComponent<platform::ui::RectTransform>()->SetSizeDelta({300, 100});
        auto* canvas = o->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->SetWorldScale(worldScale);
        o->AddComponent<Image>()->SetColor(color);
        return o;
    }
    // Pixels between two world points as the camera sees them.
    static float PixelsAcross(const Camera& camera, Vec3 a, Vec3 b) {
        return camera.WorldToScreenPoint(b).x - camera.WorldToScreenPoint(a).x;
    }
};

TEST_F(WorldCanvasTest, LabelsSitWhereTheCameraSeesThemAndShrinkWithDistance) {
    Camera* camera = MainCamera({0, 0, -10});
    Object* near = Label({0, 0, 0});
    Object* far = Label({2, 1, 10});
    Step();

    const Vec3 seen = camera->WorldToScreenPoint({2, 1, 10});
    EXPECT_NEAR(CenterOf(far).x, seen.x, 0.5f);
    EXPECT_NEAR(CenterOf(far).y, seen.y, 0.5f);
    // 300 canvas units of 0.01 are three world units wide, at either depth.
    EXPECT_NEAR(RectOf(near).ScreenBounds().w, PixelsAcross(*camera, {-1.5f, 0, 0}, {1.5f, 0, 0}), 0.5f);
    EXPECT_NEAR(RectOf(far).ScreenBounds().w, PixelsAcross(*camera, {0.5f, 1, 10}, {3.5f, 1, 10}), 0.5f);
    EXPECT_NEAR(RectOf(near).ScreenBounds().w / RectOf(far).ScreenBounds().w, 2.0f, 0.01f);

    // The camera moves: the label follows in the same frame's layout.
    camera->GetTransform().SetPosition({1, 0, -10});
    Step();
    EXPECT_NEAR(CenterOf(near).x, camera->WorldToScreenPoint({0, 0, 0}).x, 0.5f);

    // Behind the camera, or with no main camera, nothing is laid out or drawn.
    near->GetTransform().SetPosition({0, 0, -20});
    far->GetComponent<Canvas>()->SetWorldScale(-1); // refused with an error, the scale stays
    EXPECT_TRUE(logs.Contains("world scale -1 must be positive", platform::log::Level::Error));
    Step();
    EXPECT_FALSE(RectOf(near).IsLaidOut());
    EXPECT_EQ(ui->DrawList().Quads().size(), 1u);
    camera->GetObject().SetTag("Untagged");
    Step();
    EXPECT_FALSE(RectOf(far).IsLaidOut());
    EXPECT_TRUE(ui->DrawList().Quads().empty());
}

TEST_F(WorldCanvasTest, WorldLabelsDrawUnderScreenCanvasesAndTakeNoPointer) {
    Camera* camera = MainCamera({0, 0, -10});
    Object* screen = MakeCanvas("Hud", -10);
    Box("Bar", screen, {200, 100}, {0, -600})->SetColor({0, 0, 1, 1});
    Object* label = Label({0, 0, 0}, 0.01f, {1, 0, 0, 1});
    label->GetComponent<Canvas>()->SetSortOrder(10);
    Step();

    const auto quads = ui->DrawList().Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color.r, 1); // the label first, whatever the sort orders say
    EXPECT_EQ(quads[1].color.b, 1);
    const Vec3 at = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_EQ(ui->Events().Raycast({at.x, at.y}), nullptr);
}

} // namespace
