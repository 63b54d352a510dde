// The "UISettings" data asset: defaults, the game's layer plan as it loads, and the errors
// its reader names at the file.
#include "tests/framework/ui/UiFrameTestSupport.h"

#include "framework/ui/SortingLayers.h"
#include "platform/render/Camera.h"

#include <fstream>

using namespace ui_frame_test;

namespace {

// Writes settings as JSON into a temporary content root, loads them through the resource system
// and checks the values or the logged errors. Valid settings go on to BuildUIFrame, which sets up
// the canvas, and then to Initialize, which creates the layers and takes the camera. Faults found
// while reading give a null asset and a message, so no frame is built from them. The last test
// fills a UISettings in code, which takes it past the reader's checks.
class SettingsTest : public UiFrameTest {
protected:
    // Returns null when loading fails. Tests that load several variants pass a different name for
    // each, so no case reads the file of another.
    const UISettings* LoadText(const std::string& json, const std::string& name = "Settings") {
        std::filesystem::create_directories(content.Path() / "data");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Load opens the file.
        std::ofstream(content.Path() / "data" / (name + ".json")) << json;
        resources->SetContentRoot(content.Path());
        return resources->Load<UISettings>(name);
    }
    testing_support::TempDir content;
};

// The JSON holds nothing but the type, so each value compared here must come from the defaults.
TEST_F(SettingsTest, DefaultsMatchTheCanvasTheGameIsDrawnFor) {
    const UISettings* s = LoadText(R"({"type": "UISettings"})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(s->sortingLayerName, "UI");
    EXPECT_EQ(s->orderInLayer, 10000);
    EXPECT_EQ(s->screenMatchMode, ScreenMatchMode::Expand);
    EXPECT_EQ(s->referenceResolution, (platform::Vec2{1080, 1920}));
    EXPECT_EQ(s->referencePixelsPerUnit, 100);
    EXPECT_EQ(s->matchWidthOrHeight, 0);
    EXPECT_EQ(s->backgroundBlockerColor, (platform::Color{0, 0, 0, 0.75f}));
    EXPECT_TRUE(s->layers.empty());
}

TEST_F(SettingsTest, ReadsLayersAndScreensAndEveryPopupTakesTheOneBackdropColour) {
    // The popup layer's own green backdrop colour is read without an error but does not take
    // effect; the colour at the top level is the one expected below.
    const UISettings* s = LoadText(R"({"type": "UISettings", "orderInLayer": 50, "screenMatchMode": "Shrink",
        "backgroundBlockerColor": "#FF000080",
        "layers": [
          {"Name": "Panels", "LayerType": "Panel", "Screens": [{"Template": "Test/PanelA"}]},
          {"Name": "Popups", "LayerType": "Popup", "BackgroundBlockerColor": [0, 1, 0, 1],
           "Screens": [{"Template": "Test/PopupA", "LoadOnDemand": true, "DestroyOnClose": true,
                        "CloseWithEscape": true, "CloseWithBgClick": true}]}]})");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->layers.size(), 2u);
    EXPECT_EQ(s->layers[1].LayerType, LayerType::Popup);
    const ScreenInfo& popup = s->layers[1].Screens.at(0);
    EXPECT_TRUE(popup.LoadOnDemand && popup.DestroyOnClose && popup.CloseWithEscape &&
                popup.CloseWithBgClick);
    // The flags are absent from this entry, and an absent flag means false, so PanelA is created
    // with the frame.
    EXPECT_FALSE(s->layers[0].Screens.at(0).LoadOnDemand);

    UIFrame* frame = s->BuildUIFrame();
    frame->Initialize();
    EXPECT_EQ(frame->MainCanvas()->SortOrder(), SortingLayers::SortOrder(SortingLayers::kUI, 50));
    auto* backdrop = frame->GetLayerByName("Popups")->BackgroundBlocker();
    // In #FF000080 the last pair is alpha: 0x80 is 128, and 128 / 255 is about 0.5.
    EXPECT_EQ(backdrop->GetComponent<platform::ui::Image>()->GetColor(),
              (platform::Color{1, 0, 0, 128.0f / 255}));
    // PanelA exists before this line, so both calls give the same instance whichever argument is
    // evaluated first.
    EXPECT_EQ(frame->Open<PanelA>(), frame->GetScreen<PanelA>());
}

// The canvas takes the settings: its render mode, its sorting (layer, then order in it), one
// reference pixel per 1/referencePixelsPerUnit world units, and the camera it is given.
TEST_F(SettingsTest, CanvasTakesRenderModeSortingPixelsPerUnitAndCamera) {
    struct Case {
        const char* json;
        bool world;
        int sortOrder;
        float worldScale;
    };
    // The scale is 1 / referencePixelsPerUnit: 1 / 100 = 0.01 by default and 1 / 50 = 0.02 in the
    // second row. In the Default sorting layer the order passes through unchanged, so -5 stays -5.
    const Case cases[] = {
        {R"({"type": "UISettings"})", false, SortingLayers::SortOrder(SortingLayers::kUI, 10000), 0.01f},
        {R"({"type": "UISettings", "renderMode": "WorldSpace", "referencePixelsPerUnit": 50})", true,
         SortingLayers::SortOrder(SortingLayers::kUI, 10000), 0.02f},
        {R"({"type": "UISettings", "renderMode": "ScreenSpaceCamera", "sortingLayerName": "Default",
             "orderInLayer": -5})",
         false, -5, 0.01f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const UISettings* s = LoadText(c.json, "Canvas" + std::to_string(n++));
        ASSERT_NE(s, nullptr);
        UIFrame* frame = s->BuildUIFrame();
        platform::ui::Canvas* canvas = frame->MainCanvas();
        // Checked before Initialize, because BuildUIFrame already applies the settings to the
        // canvas. Only the camera is still missing.
        EXPECT_EQ(canvas->IsWorldSpace(), c.world);
        EXPECT_EQ(canvas->SortOrder(), c.sortOrder);
        EXPECT_FLOAT_EQ(canvas->WorldScale(), c.worldScale);
        EXPECT_EQ(canvas->WorldCamera(), nullptr);
        platform::render::Camera* camera = Create("UICamera")->AddComponent<platform::render::Camera>();
        // Overwritten on purpose. Without this, the last check would pass even if Initialize left
        // the sort order alone.
        canvas->SetSortOrder(0);
        frame->Initialize(camera);
        EXPECT_EQ(frame->UICamera(), camera);
        EXPECT_EQ(canvas->WorldCamera(), camera);
        EXPECT_EQ(canvas->SortOrder(), c.sortOrder) << "set again with the camera";
    }
    // Orders within a layer keep to their range; a later layer draws above all of an earlier one.
    EXPECT_LT(SortingLayers::SortOrder(SortingLayers::kDefault, 1000000),
              SortingLayers::SortOrder(SortingLayers::kUI, -1000000));
    // A layer name that is not known gives no value instead of a default order, so the caller has
    // to handle it.
    EXPECT_EQ(SortingLayers::SortOrderOf("Nowhere", 1), std::nullopt);
}

TEST_F(SettingsTest, BadSettingsAreLoadErrorsNamingTheFileAndPlace) {
    struct Case {
        const char* name;
        std::string layers;
        std::string message;
    };
    // Positions in the messages count from 0. Repeated templates are refused across layers as well
    // as within one, and the template "T" need not exist, since these checks concern only the text
    // of the settings.
    const Case cases[] = {
        {"unknown layer type", R"([{"Name": "A", "LayerType": "Dialog"}])", "Dialog"},
        {"layer without a name", R"([{"LayerType": "Panel"}])", "layer 0 has no Name"},
        {"two layers of one name", R"([{"Name": "A"}, {"Name": "A"}])", "layer 1 repeats the name 'A'"},
        {"screen without a template", R"([{"Name": "A", "Screens": [{"LoadOnDemand": true}]}])",
         "layer 'A' screen 0 has no Template"},
        {"one template twice",
         R"([{"Name": "A", "Screens": [{"Template": "T"}]}, {"Name": "B", "Screens": [{"Template": "T"}]}])",
         "layer 'B' screen 0 lists 'T' again"},
        {"unknown field", R"([{"Name": "A", "Screens": [{"Template": "T", "CloseOnEscape": true}]}])",
         "unknown field 'CloseOnEscape'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, a message from an earlier case could satisfy the checks of this one.
        logs.Clear();
        std::string name = "Bad" + std::to_string(n++);
        EXPECT_EQ(LoadText(R"({"type": "UISettings", "layers": )" + c.layers + "}", name), nullptr);
        EXPECT_TRUE(Logged(c.message));
        EXPECT_TRUE(Logged(name + ".json")) << "names the file";
    }
}

TEST_F(SettingsTest, CanvasValuesTheProjectCannotDrawAreLoadErrors) {
    struct Case {
        const char* field;
        const char* message;
    };
    // The canvas scale divides by referencePixelsPerUnit, so 0 has no usable result and is stopped
    // at loading.
    const Case cases[] = {
        {R"("sortingLayerName": "Popups")", "'Popups' is no sorting layer (Default, UI)"},
        {R"("referencePixelsPerUnit": 0)", "referencePixelsPerUnit"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        logs.Clear();
        std::string name = "BadCanvas" + std::to_string(n++);
        EXPECT_EQ(LoadText(std::string(R"({"type": "UISettings", )") + c.field + "}", name), nullptr);
        EXPECT_TRUE(Logged(c.message));
    }
}

TEST_F(SettingsTest, OnValidateEmptiesLaterEntriesOfATemplateAlreadyListed) {
    UISettings s;
    // Layer B repeats PanelA with all flags set, so the test can see whether the whole entry is
    // reset or just its path. The empty entry in layer A was blank from the start.
    s.layers = {
        Layer("A", LayerType::Panel, {Info("Test/PanelA"), Info("")}),
        Layer("B", LayerType::Popup, {Info("Test/PanelA", true, true, true, true), Info("Test/PopupA")})};
    // Counts the entries emptied by this call. The one that was already blank is not included.
    EXPECT_EQ(s.OnValidate(), 1);
    EXPECT_EQ(s.layers[1].Screens[0].Template, "");
    // The flags go with the path, so nothing of the repeated entry remains. The entry keeps its
    // place, and PopupA stays at index 1.
    EXPECT_FALSE(s.layers[1].Screens[0].CloseWithEscape);
    EXPECT_EQ(s.layers[1].Screens[1].Template, "Test/PopupA");

    // At run time the emptied entry is a null reference, and the rest of the layer works.
    UIFrame* frame = s.BuildUIFrame();
    // An empty template does not make Initialize throw, unlike a type registered in two layers. It
    // is logged and skipped.
    frame->Initialize();
    EXPECT_TRUE(Logged("[UIFrame] Layer B has a null reference."));
    EXPECT_NE(frame->Open<PopupA>(), nullptr);
}

} // namespace
