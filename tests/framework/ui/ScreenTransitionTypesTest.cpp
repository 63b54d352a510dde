// The transition kinds and the scroll snap read from templates: fields by name, eases and
// enums by their names, bad names a load error naming the key.
#include "tests/support/Headless.h"

#include "framework/ui/AnimatorTransition.h"
#include "framework/ui/ScreenTransitionTypes.h"
#include "framework/ui/TweenTransitions.h"
#include "framework/ui/UIScrollSnap.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiContentTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Corvane::UIFramework;
using platform::tween::Ease;

// Registers the UI and transition kinds, then loads templates from a temporary directory that
// belongs to the test.
class TransitionTypesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::ui::RegisterUiTypes(registry);
        RegisterScreenTransitionTypes(registry);
        resources = &Engine().Service<platform::resources::Resources>();
    }
    // Wraps the given component list in a minimal template and instantiates it. The text is pasted
    // in as it stands, so several components need commas between them. Each call overwrites the
    // same file, and a failed load answers null.
    platform::Object* Load(const std::string& components) {
        std::filesystem::create_directories(content.Path() / "templates" / "Test");
        // The stream is a temporary, closed at the end of this statement, so the whole template is
        // on disk before it is read below.
        std::ofstream(content.Path() / "templates" / "Test" / "T.json")
            << R"({"name": "T", "components": [)" << components << "]}";
        resources->SetContentRoot(content.Path());
        return resources->Instantiate("Test/T");
    }
    testing_support::TempDir content;
    platform::resources::Resources* resources = nullptr;
};

// Each component sets only some of its fields. The values checked that are not in the template are
// the defaults, which existing templates may rely on.
TEST_F(TransitionTypesTest, ReadsFieldsAndKeepsDefaultsForMissingOnes) {
    platform::Object* o = Load(R"({"type": "RectTransform"},
        {"type": "SimpleScaleTransition", "openDuration": 0.5, "openEase": "OutQuad"},
        {"type": "ScreenSlideTransition", "openDirection": "Right", "closeDirection": "Bottom"},
        {"type": "AnimatorTransition", "openAnimationStateName": "Enter"},
        {"type": "UIScrollSnap", "snapTarget": "Nearest", "contentItemSize": [300, 200], "infinitelyScroll": true})");
    // On failure, shows the first logged line as the reason; the empty check keeps front() off an
    // empty log.
    ASSERT_NE(o, nullptr) << (logs.Lines().empty() ? "" : logs.Lines().front().text);
    auto* scale = o->GetComponent<SimpleScaleTransition>();
    EXPECT_FLOAT_EQ(scale->openDuration, 0.5f);
    EXPECT_EQ(scale->openEase, Ease::OutQuad);
    // Both close fields are missing from the template, so the open values given beside them must
    // not spill over.
    EXPECT_FLOAT_EQ(scale->closeDuration, 0.15f);
    EXPECT_EQ(scale->closeEase, Ease::InBack);
    auto* slide = o->GetComponent<ScreenSlideTransition>();
    EXPECT_EQ(slide->openDirection, ScreenSlideTransition::Direction::Right);
    EXPECT_EQ(slide->closeDirection, ScreenSlideTransition::Direction::Bottom);
    // The ease defaults differ by kind: Linear here, while the scale closes with InBack.
    EXPECT_EQ(slide->openEase, Ease::Linear);
    auto* animator = o->GetComponent<AnimatorTransition>();
    EXPECT_EQ(animator->openAnimationStateName, "Enter");
    // Only the open state was renamed, so the close keeps its default name.
    EXPECT_EQ(animator->closeAnimationStateName, "Hide");
    auto* snap = o->GetComponent<UIScrollSnap>();
    EXPECT_EQ(snap->snapTarget, UIScrollSnap::SnapTarget::Nearest);
    EXPECT_EQ(snap->contentItemSize, (platform::Vec2{300, 200}));
    EXPECT_TRUE(snap->infinitelyScroll);
    EXPECT_FLOAT_EQ(snap->snappingSpeed, 10);
}

// An unknown ease, direction or snap target must fail the whole load, not fall back to a default.
// The error has to name the key, which tells a content author which field to correct.
TEST_F(TransitionTypesTest, BadNamesFailTheLoadNamingTheKey) {
    struct Case {
        const char* component;
        const char* key;
    };
    const Case cases[] = {
        {R"({"type": "SimpleFadeTransition", "closeEase": "Wobbly"})", "closeEase"},
        {R"({"type": "ScreenSlideTransition", "openDirection": "Sideways"})", "openDirection"},
        {R"({"type": "UIScrollSnap", "snapTarget": "Far"})", "snapTarget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops the lines of the previous case, so a match can only come from this load.
        logs.Clear();
        EXPECT_EQ(Load(c.component), nullptr);
        EXPECT_TRUE(logs.Contains(c.key, platform::log::Level::Error));
    }
}

} // namespace
