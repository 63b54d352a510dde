// Content can describe tweens and tween animations.
#include "framework/tween/TweenTypes.h"
#include "framework/tween/MBTweenAnimation.h"
#include "framework/tween/RenderTweens.h"
#include "framework/tween/TransformTweens.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/support/ContentTest.h"

using namespace MBTweens;

namespace {

// Makes the framework's tween kinds known to the process-wide component registry before each test,
// so a written template can name them by type.
class TweenTypesTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterFrameworkTweenTypes(platform::resources::ComponentRegistry::Instance());
    }
};

// One template holds both the animation and the tweens it drives, so this checks links between
// objects of the same load. Paths start at the object that carries the animation: "Body/Icon" is
// the grandchild of Popup.
TEST_F(TweenTypesTest, TemplateWiresAnAnimationToItsTweens) {
    Write("templates/Popup.json", R"({"name": "Popup", "components": [
        {"type": "MBTweenAnimation", "rootToDeactivate": "Body", "durationScale": 2,
         "tweens": [{"tween": "Body", "delay": 0.25}, {"tween": "Body/Icon", "isForwardOnlyTween": true}]}],
      "children": [
        {"name": "Body", "components": [
            {"type": "MBTweenScale", "duration": 0.4, "startScale": [0, 0, 0], "endScale": [1, 1, 1],
             "easingMethod": "EaseOut", "easingType": "Cubic", "looping": "None"}],
         "children": [
            {"name": "Icon", "components": [
                {"type": "MBTweenRotationEulers", "endRotation": [0, 0, 90],
                 "easingMethod": "Curve",
                 "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 2}]}]}]}]})");
    // The load gives a null object on failure. The asserts stop the test there, since the lines
    // below dereference what they find.
    platform::Object* popup = resources->Instantiate("Popup");
    ASSERT_NE(popup, nullptr);
    auto* animation = popup->GetComponent<MBTweenAnimation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->tweens.size(), 2u);
    auto* scale = popup->Find("Body")->GetComponent<MBTweenScale>();
    // The template path names an object, yet the entry holds the MBTweenScale found on it. The
    // same path in rootToDeactivate gives the object itself.
    EXPECT_EQ(animation->tweens[0].tween.Get(), scale);
    EXPECT_FLOAT_EQ(animation->tweens[0].delay, 0.25f);
    EXPECT_TRUE(animation->tweens[1].isForwardOnlyTween);
    EXPECT_EQ(animation->rootToDeactivate.Get(), popup->Find("Body"));
    EXPECT_FLOAT_EQ(scale->duration, 0.4f);
    EXPECT_EQ(scale->easingMethod, EasingMethod::EaseOut);
    EXPECT_EQ(scale->easingType, EasingType::Cubic);
    // Body's own entry sets no durationScale, so the 2 can only have come from the animation on
    // the parent. The tween's duration stays 0.4, as checked above: the scale is kept beside it,
    // not multiplied in.
    EXPECT_FLOAT_EQ(scale->durationScale, 2) << "the animation's scale reaches its tweens at wake";
    auto* turn = popup->Find("Body/Icon")->GetComponent<MBTweenRotationEulers>();
    EXPECT_EQ(turn->curve.Length(), 2u);
    // The template gives this tween no target, so it falls back to the object it sits on.
    EXPECT_EQ(turn->target.Get(), popup->Find("Body/Icon")) << "own node";
}

TEST_F(TweenTypesTest, ShaderTweenNamesItsRenderersAndParameter) {
    // The set-up registers only the tween kinds, and this template also uses MeshRenderer.
    platform::render::RegisterRenderTypes(platform::resources::ComponentRegistry::Instance());
    Write("templates/Flash.json", R"({"name": "Flash", "components": [
        {"type": "MBTweenShaderFloat", "renderers": ["Body", "Body/Head"], "propertyName": "_Glow",
         "startParam": 0.5, "endParam": 3, "duration": 0.2}],
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}],
                    "children": [{"name": "Head", "components": [{"type": "MeshRenderer"}]}]}]})");
    platform::Object* flash = resources->Instantiate("Flash");
    ASSERT_NE(flash, nullptr);
    auto* glow = flash->GetComponent<MBTweenShaderFloat>();
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->renderers.size(), 2u);
    // The second path reaches a nested child, and the list keeps the template's order.
    EXPECT_EQ(glow->renderers[1].Get(),
              flash->Find("Body/Head")->GetComponent<platform::render::MeshRenderer>());
    EXPECT_EQ(glow->propertyName(), "_Glow");
    EXPECT_FLOAT_EQ(glow->endParam, 3);
}

// Four kinds of mistake: an unknown enum name, a number out of range, a misspelled key and an
// empty required name. A misspelled key must fail the load instead of leaving the field quietly at
// its default.
TEST_F(TweenTypesTest, BadValuesAreLoadErrors) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "MBTweenScale", "easingType": "Bouncy"})", "Bouncy"},
        {R"({"type": "MBTweenScale", "duration": -1})", "negative"},
        {R"({"type": "MBTweenCanvasGroup", "startAlfa": 0})", "startAlfa"},
        {R"({"type": "MBTweenShaderColor", "propertyName": ""})", "parameter it drives"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The log is not cleared between cases, so each one gets its own file name, Bad0 to Bad3.
        // With a shared name, an earlier case's error would satisfy the last check below.
        std::string name = "Bad" + std::to_string(n++);
        Write("templates/" + name + ".json",
              std::string(R"({"name": "X", "components": [)") + c.component + "]}");
        EXPECT_EQ(resources->Instantiate(name), nullptr) << c.component;
        EXPECT_TRUE(logs.Contains(c.expected, platform::log::Level::Error)) << c.component;
        // The object inside the template is called X, so a match on Bad0 can only come from the
        // name of the template.
        EXPECT_TRUE(logs.Contains(name, platform::log::Level::Error)) << "names the file";
    }
}

} // namespace
