// Content can set up a doober panel, its icon template and the small UI helpers.
#include "framework/toolbox/DooberTypes.h"
#include "framework/toolbox/DooberElement.h"
#include "framework/toolbox/DooberPanel.h"
#include "framework/toolbox/RotateOverTime.h"
#include "framework/toolbox/TemplateInstantiation.h"
#include "framework/toolbox/UIMeshModifiers.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiContentTypes.h"
#include "tests/support/ContentTest.h"

#include <string>

using namespace Qor::UI;

namespace {

class DooberTypesTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        // Content names its components by type, so both groups must be registered before anything
        // is instantiated: RectTransform and Image come with the UI types, the panel, icon and
        // helpers with the doober types.
        platform::ui::RegisterUiTypes(registry);
        RegisterDooberTypes(registry);
    }
    void TearDown() override {
        Qor::Toolbox::TemplateInstantiation::Set({}); // the hook may point into this fixture
        ContentTest::TearDown();
    }
};

TEST_F(DooberTypesTest, TemplateReadsPanelIconAndHelpers) {
    // The panel names "Coin", a child declared after it, and the icon names "Glyph" in the same
    // way. Such references can be resolved only once the children exist.
    Write("templates/Doobers.json", R"({"name": "Doobers",
        "components": [{"type": "RectTransform"},
            {"type": "DooberPanel", "_defaultDooberTemplate": "Coin",
             "_tweenCurve": [{"time": 0, "value": 0}, {"time": 0.8, "value": 1, "inTangent": 2}]}],
        "children": [
            {"name": "Coin", "active": false,
             "components": [{"type": "RectTransform"},
                 {"type": "DooberElement", "AnimIn": "Pop", "AnimOut": "Burst", "_images": ["Glyph"]}],
             "children": [{"name": "Glyph", "components": [{"type": "Image"}]}]},
            {"name": "Ring", "components": [{"type": "Image"},
                {"type": "RotateOverTime", "_axis": [1, 0, 0], "_speed": 45, "_useUnscaledTime": true},
                {"type": "UIRotate", "_rotation": "TwoSeventy", "_usePivot": false},
                {"type": "UIFlip", "_flipY": true}]}]})");
    platform::Object* root = resources->Instantiate("Doobers");
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<DooberPanel>();
    ASSERT_NE(panel, nullptr);
    // The end time is that of the last key, 0.8. The tangent is given for that key alone, at index
    // 1.
    EXPECT_FLOAT_EQ(panel->TweenCurve().EndTime(), 0.8f);
    EXPECT_FLOAT_EQ(panel->TweenCurve().Keys()[1].inTangent, 2);
    DooberElement* coin = panel->DefaultDooberTemplate();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetObject().Name(), "Coin"); // the content's template, none made in its place
    // "Doober" is the name of the template a panel makes for itself when it has none, so its
    // absence shows that the one from the content was taken.
    EXPECT_EQ(root->Find("Doober"), nullptr);
    EXPECT_EQ(coin->AnimIn, "Pop");
    EXPECT_EQ(coin->AnimOut, "Burst");
    ASSERT_EQ(coin->Images().size(), 1u);
    // Compared by address: the reference must lead to the very component on the child, not to an
    // equal one.
    EXPECT_EQ(coin->Images().front().Get(), root->Find("Coin/Glyph")->GetComponent<platform::ui::Image>());

    platform::Object* ring = root->Find("Ring");
    auto* spin = ring->GetComponent<RotateOverTime>();
    EXPECT_EQ(spin->Axis().x, 1);
    EXPECT_EQ(spin->Speed(), 45);
    EXPECT_TRUE(spin->UseUnscaledTime());
    auto* rotate = ring->GetComponent<UIRotate>();
    EXPECT_EQ(rotate->GetRotation(), UIRotate::Rotation::TwoSeventy);
    EXPECT_FALSE(rotate->UsePivot());
    EXPECT_TRUE(ring->GetComponent<UIFlip>()->FlipY());
    // The content sets only _flipY, so the other axis has to keep its default.
    EXPECT_FALSE(ring->GetComponent<UIFlip>()->FlipX());
}

TEST_F(DooberTypesTest, IconsAreCopiedFromTheTemplatePathAndAMissingOneIsLogged) {
    // Two objects are called Gem. This one is the content that icons are copied from; the inactive
    // child in the panel below is the template, which only points here through its
    // _copyTemplatePath.
    Write("templates/Icons/Gem.json", R"({"name": "Gem", "components": [{"type": "RectTransform"},
        {"type": "DooberElement", "_images": ["Shine"]}],
        "children": [{"name": "Shine", "components": [{"type": "Image"}]}]})");
    Write("templates/Panel.json", R"({"components": [{"type": "RectTransform"},
            {"type": "DooberPanel", "_defaultDooberTemplate": "Gem"}],
        "children": [{"name": "Gem", "active": false, "components": [{"type": "RectTransform"},
            {"type": "DooberElement", "_copyTemplatePath": "Icons/Gem"}]}]})");
    // Connects the toolbox, which knows only a path and a parent, with this fixture's resources.
    // Without the hook the path could not be turned into an object.
    Qor::Toolbox::TemplateInstantiation::Set([this](std::string_view path, platform::Object* parent) {
        return resources->Instantiate(path, parent);
    });
    platform::Object* root = resources->Instantiate("Panel");
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<DooberPanel>();
    int completed = 0;
    DooberPayload payload({}, {8, 8}, platform::Vec2{0, 0}, platform::Vec2{10, 10});
    payload.DooberCompleted = [&] { ++completed; };
    panel->PlayDoober(payload);
    // A new icon is put in front of the panel's other children, so it is child 0 and the template
    // has moved back.
    platform::Object* icon = root->Child(0);
    EXPECT_EQ(icon->Name(), "Gem");
    EXPECT_TRUE(icon->ActiveSelf());
    // The name cannot tell the icon from its template, as both are Gem, so the addresses are
    // compared.
    EXPECT_NE(icon, &panel->DefaultDooberTemplate()->GetObject());
    StepSeconds(2);
    EXPECT_EQ(completed, 1);

    // Made in code with a path that no content file answers, so making a copy of it has to fail.
    DooberElement* other = DooberElement::Create(*root);
    other->SetCopyTemplatePath("Icons/Missing");
    // SetTemplate is applied to a copy and leaves the first payload as it was. The copy keeps the
    // completion callback, so both bursts count into the same variable.
    panel->PlayDoober(DooberPayload(payload).SetTemplate(other));
    EXPECT_TRUE(logs.Contains("no template answers 'Icons/Missing'", platform::log::Level::Error));
    // No frame has been stepped since the call, so the burst ended inside PlayDoober.
    EXPECT_EQ(completed, 2); // no icon could be made, and the burst still ends
}

TEST_F(DooberTypesTest, UnknownRotationNameIsAnError) {
    Write("templates/Bad.json",
          R"({"components": [{"type": "Image"}, {"type": "UIRotate", "_rotation": "Ninty"}]})");
    // An unrecognised name fails the whole instantiation instead of falling back to a default
    // rotation. The log repeats the bad name, so it can be found in the content.
    EXPECT_EQ(resources->Instantiate("Bad"), nullptr);
    EXPECT_TRUE(logs.Contains("Ninty", platform::log::Level::Error));
}

} // namespace
