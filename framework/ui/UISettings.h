#pragma once
// The data asset the UI frame is built from (content/data/UISettings.json, type "UISettings"):
// the canvas settings and the layers, bottom first, each with the screens it holds.
#include "framework/ui/ScreenTypes.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace platform {
class Object;
}

namespace platform::resources {
class FieldReader;
}

namespace Corvane::UIFramework {

class UIFrame;

enum class LayerType { Panel = 0, Popup = 1 };
// A screen-space canvas fills its camera's screen, and our cameras all draw to the whole
// window, so "camera" draws as the overlay does; a world-space canvas stands in the level,
// facing its camera.
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// One screen of a layer. `Template` is the resource path of a template whose root carries a
// screen component; empty is no template.
struct ScreenInfo {
    std::string Template;
    bool LoadOnDemand = false;
    bool DestroyOnClose = false;
    bool CloseWithEscape = false;
    bool CloseWithBgClick = false;
};

struct LayerInfo {
    std::string Name;
    UIFramework::LayerType LayerType = UIFramework::LayerType::Panel;
    // Overwritten with the settings' colour when the frame is initialised.
    platform::Color BackgroundBlockerColor{0, 0, 0, 0.75f};
    std::vector<ScreenInfo> Screens;
};

struct UISettings {
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    std::string sortingLayerName = "UI";
    int orderInLayer = 10000;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    platform::Vec2 referenceResolution{1080, 1920};
    float referencePixelsPerUnit = 100;
    float matchWidthOrHeight = 0;
    platform::Color backgroundBlockerColor{0, 0, 0, 0.75f};
    std::vector<LayerInfo> layers;

    // Builds "[UIFrame]" with its canvas, scaler and frame (not yet initialised) under
    // `parent`, or at the root of the active scene: the canvas takes the render mode, the sort
    // order of `orderInLayer` on `sortingLayerName`, and (standing in the world) one reference
    // pixel per 1/referencePixelsPerUnit world units. The frame keeps its own copy of these
    // settings.
    UIFrame* BuildUIFrame(platform::Object* parent = nullptr) const;
    // The canvas sort order these settings give (see SortingLayers); a sorting layer the
    // project lacks is logged and taken as "Default".
    int CanvasSortOrder() const;
    // The settings' render mode as the platform canvas draws it.
    bool DrawsInWorld() const { return renderMode == CanvasRenderMode::WorldSpace; }

    // Empties every later entry naming a template already listed (in any layer): one screen
    // type lives in one place. Returns how many entries it emptied.
    int OnValidate();

    // The field reader of the data asset. It also refuses layers without a name and two layers
    // of one name, and runs OnValidate with a warning for each entry it empties.
    static void Read(UISettings& settings, platform::resources::FieldReader& fields);
};

} // namespace Corvane::UIFramework
