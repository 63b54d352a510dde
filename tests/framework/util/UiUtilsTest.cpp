// Pointer-over-UI and the children-first content-size update.
#include "framework/util/UiUtils.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "tests/support/Headless.h"

using namespace platform::ui;

// Tests two UI helpers on a 1080 by 1920 screen: whether the pointer is over a drawn graphic, and
// a content-size update that starts at a parent. The fixture creates the input and UI services and
// an empty canvas, under which each test builds its own objects. Pointer changes take effect
// through a frame step, while the size update is called directly and read without one.
class UiUtilsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        input = &Engine().Service<platform::input::Input>();
        input->SetScreenSize(1080, 1920);
        Engine().Service<UiService>();
        canvas = Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    platform::input::Input* input = nullptr;
    platform::Object* canvas = nullptr;
};

TEST_F(UiUtilsTest, PointerOverUiOnlyWhereAGraphicIs) {
    platform::Object* box = Create("Box", canvas);
    box->AddComponent<RectTransform>()->Place({0, 0}, {100, 100}, {200, 200});
    box->AddComponent<Image>();
    input->SetPointer(true, {150, 150});
    Step();
    EXPECT_TRUE(Utils::InputUtils::IsPointerOverUi());
    // This point is still on the canvas, but no graphic is there, so the canvas alone must not
    // count as UI.
    input->SetPointer(true, {900, 1500});
    Step();
    EXPECT_FALSE(Utils::InputUtils::IsPointerOverUi()); // also right after a true answer
}

TEST_F(UiUtilsTest, ChildFittersAreMeasuredBeforeTheirParent) {
    platform::Object* parent = Create("Parent", canvas);
    parent->AddComponent<RectTransform>();
    auto* parentFitter = parent->AddComponent<ContentSizeFitter>();
    parentFitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* parentUpdater = parent->AddComponent<Utils::ContentSizeFitterUpdater>();
    platform::Object* child = Create("Child", parent);
    auto* childRect = child->AddComponent<RectTransform>();
    auto* element = child->AddComponent<LayoutElement>();
    // The child's fitter takes its height from this preferred value, which makes 300 the number to
    // look for.
    element->SetPreferredHeight(300);
    auto* childFitter = child->AddComponent<ContentSizeFitter>();
    childFitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* childUpdater = child->AddComponent<Utils::ContentSizeFitterUpdater>();
    // The parent's updater reaches its children through this list, so the link is made by hand.
    parentUpdater->m_ChildContentSizeFittersUpdaters.push_back(childUpdater);
    // Only the parent is called, and no step runs before the check, so no frame's layout pass in
    // between can supply the child's height.
    parentUpdater->UpdateContentSizeFitters();
    EXPECT_FLOAT_EQ(childRect->SizeDelta().y, 300);
}
