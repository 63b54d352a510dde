// Screens can describe their visuals in templates.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContentTypes.h"

#include <fstream>

using namespace platform::ui;

// Each test writes templates into a temporary folder that serves as the content root, then
// instantiates them by file name without the extension.
class UiContentTypesTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        // The base class must go first: it starts the engine and fills in `ui`, which the next
        // lines use.
        UiTest::SetUp();
        // Templates name components by strings such as 'VerticalLayoutGroup', which can be
        // resolved only once the types are registered. The icons added next supply the sprite
        // 'star'.
        RegisterUiTypes(platform::resources::ComponentRegistry::Instance());
        AddDefaultIcons(ui->Sprites());
        std::filesystem::create_directories(dir.Path() / "templates");
        resources = &Engine().Service<platform::resources::Resources>();
        resources->SetContentRoot(dir.Path());
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the template can be read straight after.
        std::ofstream(dir.Path() / "templates" / (name + ".json")) << text;
    }
    testing_support::TempDir dir;
    platform::resources::Resources* resources = nullptr;
};

TEST_F(UiContentTypesTest, ScreenFromATemplate) {
    Write("Panel", R"({"components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 3},
        {"type": "VerticalLayoutGroup", "spacing": 12, "padding": [1, 2, 3, 4], "childAlignment": "UpperCenter"}],
      "children": [
        {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
            {"type": "Text", "text": "<b>Shop</b>", "fontSize": 48, "alignment": "MiddleCenter", "color": "#FFCC00"}]},
        {"name": "Buy", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0]},
            {"type": "Image", "cornerRadius": 20, "sprite": "star", "imageType": "Filled", "fillAmount": 0.5},
            {"type": "Button", "interactable": false}]}]})");
    platform::Object* panel = resources->Instantiate("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<Canvas>()->SortOrder(), 3);
    auto* group = panel->GetComponent<VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(group->Spacing(), 12);
    // The last of the four padding numbers, [1, 2, 3, 4], is the bottom one.
    EXPECT_FLOAT_EQ(group->GetPadding().bottom, 4);
    auto* title = panel->Find("Title")->GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "<b>Shop</b>");
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    auto* image = panel->Find("Buy")->GetComponent<Image>();
    // The template gives only the name 'star'; a set sprite shows that it was looked up among the
    // added icons.
    EXPECT_TRUE(image->GetSprite().IsSet());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FALSE(panel->Find("Buy")->GetComponent<Button>()->Interactable());
}

// One bad value refuses the whole template: Instantiate gives null and the logged error contains
// the text that leads to the mistake.
TEST_F(UiContentTypesTest, BadValuesNameTheirPlace) {
    struct Case {
        const char* json;
        const char* needle;
    };
    // In turn: a sprite name nobody added, a word that is no alignment, a padding of two numbers,
    // and a misspelt key, which is refused and not silently skipped.
    const Case cases[] = {
        {R"({"components": [{"type": "Image", "sprite": "nope"}]})", "no sprite named 'nope'"},
        {R"({"components": [{"type": "Text", "alignment": "Middle"}]})", "alignment"},
        {R"({"components": [{"type": "VerticalLayoutGroup", "padding": [1, 2]}]})", "padding"},
        {R"({"components": [{"type": "RectTransform", "pivott": [0, 0]}]})", "pivott"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own name, Bad0 to Bad3, so none can meet the template of an earlier
        // one.
        std::string name = "Bad" + std::to_string(n++);
        Write(name, c.json);
        // Without this, an error left by an earlier case could satisfy the check.
        logs.Clear();
        EXPECT_EQ(resources->Instantiate(name), nullptr) << c.json;
        EXPECT_TRUE(logs.Contains(c.needle, platform::log::Level::Error)) << c.json;
    }
}
