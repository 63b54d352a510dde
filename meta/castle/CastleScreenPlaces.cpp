/*
 * Places ten castle screens into named layers of a UI frame, each as a template loaded on demand.
 * Place does the work for one screen type, and EnsureCastleScreensPlaced runs it over the list. A
 * type the frame already has is skipped, so the call may be repeated on the same frame.
 */
#include "meta/castle/CastleScreenPlaces.h"

#include "framework/ui/UIFrame.h"
#include "meta/castle/BuildingTooltips.h"
#include "meta/castle/CastleHud.h"
#include "meta/castle/CastlePopups.h"
#include "meta/castle/CastleScreens.h"
#include "meta/castle/Markers.h"
#include "platform/log/Log.h"

namespace Castle {

namespace {
template <class T>
void Place(Corvane::UIFramework::UIFrame& frame, const char* layerName, const char* path, bool popup) {
    if (frame.GetLayerByScreenType(Corvane::UIFramework::ScreenTypeOf<T>())) return;
    Corvane::UIFramework::UILayer* layer = frame.GetLayerByName(layerName);
    // Nothing is added without the layer, so a later call tries this screen again; the other
    // screens are still placed.
    if (!layer) {
        platform::log::Errorf("Castle: the UI frame has no layer '{}' for {}", layerName, path);
        return;
    }
    Corvane::UIFramework::ScreenInfo info;
    info.Template = path;
    info.LoadOnDemand = true;
    info.CloseWithEscape = popup;
    info.CloseWithBgClick = popup;
    frame.AddScreenInfo(layer, info);
}
} // namespace

void EnsureCastleScreensPlaced(Corvane::UIFramework::UIFrame& frame) {
    Place<BuildingTooltipScreen>(frame, "Panels", "UI/Castle/BuildingTooltipScreen", false);
    Place<UpgradeNotificationScreen>(frame, "Panels", "UI/Castle/UpgradeNotificationScreen", false);
    Place<RepairNotificationScreen>(frame, "Panels", "UI/Castle/RepairNotificationScreen", false);
    Place<CastleOnboardingScreen>(frame, "Panels", "UI/Castle/CastleOnboardingScreen", false);
    Place<CastleHudScreen>(frame, "Hud", "UI/Castle/CastleHudScreen", false);
    Place<BuyBuildingScreen>(frame, "Popups", "UI/Castle/BuyBuildingScreen", true);
    Place<UpgradeBuildingScreen>(frame, "Popups", "UI/Castle/UpgradeBuildingScreen", true);
    // Passes false although it sits with the popups, so neither escape nor a click on the
    // background is set to close it.
    Place<IncomingUnitScreen>(frame, "Popups", "UI/Castle/IncomingUnitScreen", false);
    Place<RaidedCastleScreen>(frame, "Popups", "UI/Castle/RaidedCastleScreen", true);
    Place<NotEnoughCurrencyScreen>(frame, "TopPopups", "UI/Castle/NotEnoughCurrencyScreen", true);
}

} // namespace Castle
