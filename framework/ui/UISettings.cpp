/*
 * Reads the UI settings from a data asset, checks them, and builds the object tree that a UI frame
 * lives on. Read fills the struct field by field and reports what is wrong without changing it,
 * while OnValidate repairs repeated screens by emptying them. BuildUIFrame takes the values as
 * they stand and returns a frame that is constructed but not initialised, so the caller still has
 * to call Initialize on it.
 */
#include "framework/ui/UISettings.h"

#include "framework/log/GameLog.h"
#include "framework/ui/SortingLayers.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/LayerNames.h"
#include "platform/ui/Canvas.h"

#include <array>
#include <set>

namespace Corvane::UIFramework {

using platform::resources::EnumName;
using platform::resources::FieldReader;
using platform::ui::CanvasScaler;

namespace {

// The strings are the spellings used in the data, so an enumerator can be renamed without touching
// the data as long as its string stays.
constexpr std::array<EnumName<LayerType>, 2> kLayerTypes{
    {{"Panel", LayerType::Panel}, {"Popup", LayerType::Popup}}};
constexpr std::array<EnumName<CanvasRenderMode>, 3> kRenderModes{{
    {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
    {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
    {"WorldSpace", CanvasRenderMode::WorldSpace},
}};
constexpr std::array<EnumName<ScreenMatchMode>, 3> kMatchModes{{
    {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
    {"Expand", ScreenMatchMode::Expand},
    {"Shrink", ScreenMatchMode::Shrink},
}};

CanvasScaler::Match ToScalerMatch(ScreenMatchMode mode) {
    switch (mode) {
    case ScreenMatchMode::MatchWidthOrHeight:
        return CanvasScaler::Match::WidthOrHeight;
    case ScreenMatchMode::Shrink:
        return CanvasScaler::Match::Shrink;
    // Expand leaves the switch for the shared return, which also answers a value outside the enum.
    // With no default label, a compiler that warns about unhandled enumerators will point here
    // when one is added.
    case ScreenMatchMode::Expand:
        break;
    }
    return CanvasScaler::Match::Expand;
}

void ReadScreenInfo(ScreenInfo& info, FieldReader& f) {
    f.Read("Template", info.Template);
    f.Read("LoadOnDemand", info.LoadOnDemand);
    f.Read("DestroyOnClose", info.DestroyOnClose);
    f.Read("CloseWithEscape", info.CloseWithEscape);
    f.Read("CloseWithBgClick", info.CloseWithBgClick);
}

void ReadLayerInfo(LayerInfo& layer, FieldReader& f) {
    f.Read("Name", layer.Name);
    f.Read("LayerType", layer.LayerType, kLayerTypes);
    f.Read("BackgroundBlockerColor", layer.BackgroundBlockerColor);
    f.ReadStructs("Screens", layer.Screens, ReadScreenInfo);
}

} // namespace

UIFrame* UISettings::BuildUIFrame(platform::Object* parent) const {
    platform::Engine& engine = platform::Engine::Get();
    platform::Object* root = engine.CreateObject("[UIFrame]", parent);
    // Without a layer of this name the root stays on the layer it was created with.
    if (std::optional<int> uiLayer = platform::resources::LayerNames::Instance().Find("UI"))
        root->SetLayer(*uiLayer);
    // Pointer events come from the UI service's event system; the object keeps the tree's shape
    // (layers start at child 1) and names the place for readers of the hierarchy.
    engine.CreateObject("EventSystem", root);

    auto* canvas = root->AddComponent<platform::ui::Canvas>();
    canvas->SetRenderMode(DrawsInWorld() ? platform::ui::Canvas::RenderMode::WorldSpace
                                         : platform::ui::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortOrder(CanvasSortOrder());
    // At 100 pixels per unit the scale is 0.01. The guard avoids a division by zero for settings
    // filled in by code, which have not been through the checks in Read.
    if (referencePixelsPerUnit > 0) canvas->SetWorldScale(1 / referencePixelsPerUnit);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetMode(CanvasScaler::Mode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetMatch(ToScalerMatch(screenMatchMode));
    scaler->SetMatchWidthOrHeight(matchWidthOrHeight);

    // Comes after the canvas and scaler are set up, because Construct is handed the canvas.
    auto* frame = root->AddComponent<UIFrame>();
    frame->Construct(*this, *canvas);
    return frame;
}

// The lookup gives no value for an unknown layer name. orderInLayer counts in the fallback too, so
// canvases that share a wrong name still sort among themselves, and the error is logged at each
// call.
int UISettings::CanvasSortOrder() const {
    if (std::optional<int> order = SortingLayers::SortOrderOf(sortingLayerName, orderInLayer)) return *order;
    Utility::LogWrapper::GameLog::LogError(kUiLogTag, "UISettings: no sorting layer named '" +
                                                          sortingLayerName +
                                                          "'; the canvas sorts on Default");
    return SortingLayers::SortOrder(SortingLayers::kDefault, orderInLayer);
}

// One set spans all layers, so the first listing in layer order wins. If layer A holds X and Y and
// layer B holds X again, B's entry is emptied and the result is 1. A second run skips the empty
// entry and returns 0.
int UISettings::OnValidate() {
    std::set<std::string, std::less<>> seen;
    int emptied = 0;
    for (LayerInfo& layer : layers)
        for (ScreenInfo& screen : layer.Screens) {
            if (screen.Template.empty()) continue;
            if (seen.insert(screen.Template).second) continue;
            // Resets the flags along with the path but keeps the slot, so the screens after it
            // hold their index.
            screen = ScreenInfo{};
            ++emptied;
        }
    return emptied;
}

void UISettings::Read(UISettings& settings, FieldReader& f) {
    f.Read("renderMode", settings.renderMode, kRenderModes);
    f.Read("sortingLayerName", settings.sortingLayerName);
    f.Read("orderInLayer", settings.orderInLayer);
    f.Read("screenMatchMode", settings.screenMatchMode, kMatchModes);
    f.Read("referenceResolution", settings.referenceResolution);
    f.Read("referencePixelsPerUnit", settings.referencePixelsPerUnit);
    f.Read("matchWidthOrHeight", settings.matchWidthOrHeight);
    f.Read("backgroundBlockerColor", settings.backgroundBlockerColor);
    f.ReadStructs("layers", settings.layers, ReadLayerInfo);

    // The range checks negate a comparison instead of testing for the bad range, so that NaN,
    // which compares false with everything, is refused as well.
    if (!(settings.referenceResolution.x > 0 && settings.referenceResolution.y > 0))
        f.Error("referenceResolution", "both sides must be positive");
    if (!(settings.matchWidthOrHeight >= 0 && settings.matchWidthOrHeight <= 1))
        f.Error("matchWidthOrHeight", "must lie in 0..1");
    if (!(settings.referencePixelsPerUnit > 0)) f.Error("referencePixelsPerUnit", "must be positive");
    if (!SortingLayers::Find(settings.sortingLayerName)) {
        std::string known;
        for (std::string_view name : SortingLayers::kNames)
            known += (known.empty() ? "" : ", ") + std::string(name);
        f.Error("sortingLayerName",
                "'" + settings.sortingLayerName + "' is no sorting layer (" + known + ")");
    }
    // The frame refuses these only at start-up, with an exception: name them here, at the file.
    std::set<std::string, std::less<>> names;
    // Declared outside the loop so that a path is also caught when a different layer lists it.
    // Nothing is emptied here; each listing after the first is reported.
    std::set<std::string, std::less<>> templates;
    // Positions in the messages count from 0: if the first two layers are both named 'Panels', the
    // report is that layer 1 repeats the name. An empty name never enters the set, so two nameless
    // layers are reported as nameless, not as repeats.
    for (size_t i = 0; i < settings.layers.size(); ++i) {
        const LayerInfo& layer = settings.layers[i];
        if (layer.Name.empty())
            f.Error("layers", platform::Format("layer {} has no Name", i));
        else if (!names.insert(layer.Name).second)
            f.Error("layers", platform::Format("layer {} repeats the name '{}'", i, layer.Name));
        for (size_t s = 0; s < layer.Screens.size(); ++s) {
            const std::string& path = layer.Screens[s].Template;
            if (path.empty())
                f.Error("layers", platform::Format("layer '{}' screen {} has no Template", layer.Name, s));
            else if (!templates.insert(path).second)
                f.Error("layers",
                        platform::Format("layer '{}' screen {} lists '{}' again: a screen lives in one "
                                         "layer, once",
                                         layer.Name, s, path));
        }
    }
}

} // namespace Corvane::UIFramework
