/*
 * Tells the component registry how to fill the HUD classes from stored data: a registration pairs
 * a type name with, where there are fields to load, a reader that copies them into the object. Two
 * helpers share the counter layout between the HUD screens and the single panel. The last step
 * ties flow screen values to the screen classes, so the flow can refer to them by value.
 */
#include "shell/player/hud/ShellHudTypes.h"

#include "framework/toolbox/DooberTypes.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/hud/ClickThroughButton.h"
#include "shell/player/hud/CurrencyHudScreen.h"
#include "shell/player/hud/CurrencyPanel.h"
#include "shell/player/hud/DooberScreen.h"

using platform::resources::FieldReader;
using Project::Screens::CurrencyInfo;

namespace {

void ReadCounter(CurrencyInfo& info, FieldReader& f) {
    // Read through a local because the counter's own field points to const, while the asset is
    // read into a non-const pointer.
    Data::CurrencyData* currency = nullptr;
    f.ReadAsset("CurrencyData", currency);
    info.CurrencyData = currency;
    // Reading goes on after the error and leaves the currency null; FindCounter never matches such
    // a counter and the balance updates skip it.
    if (!currency) f.Error("CurrencyData", "a counter needs its currency");
    f.ReadRef("DooberTarget", info.DooberTarget);
    f.ReadRef("CurrencyText", info.CurrencyText);
}

void ReadCounters(std::vector<CurrencyInfo>& out, FieldReader& f) {
    f.ReadStructs("_currencyInfos", out, &ReadCounter);
}

} // namespace

void RegisterShellHudTypes(platform::resources::ComponentRegistry& registry) {
    using namespace Corvane::UIFramework;
    Qor::UI::RegisterDooberTypes(registry);
    RegisterScreen<Castle::DooberScreen>(registry, "Castle.DooberScreen",
                                         [](Castle::DooberScreen& c, FieldReader& f) {
                                             f.ReadRef("_dooberPanel", c._dooberPanel);
                                             f.ReadRef("_defaultTemplate", c._defaultTemplate);
                                         });
    RegisterScreen<Project::Screens::CurrencyHudScreen>(
        registry, "Project.Screens.CurrencyHudScreen",
        [](Project::Screens::CurrencyHudScreen& c, FieldReader& f) { ReadCounters(c._currencyInfos, f); });
    // The derived screen's reader repeats the counter list, which its base class owns, before
    // adding its three buttons.
    RegisterScreen<Project::Screens::CurrencyHudScreenZun>(
        registry, "Project.Screens.CurrencyHudScreenZun",
        [](Project::Screens::CurrencyHudScreenZun& c, FieldReader& f) {
            ReadCounters(c._currencyInfos, f);
            f.ReadRef("_noAdsButton", c._noAdsButton);
            f.ReadRef("_settingsButton", c._settingsButton);
            f.ReadRef("_leaderboardButton", c._leaderboardButton);
        });
    registry.Register<CurrencyPanel>("CurrencyPanel", [](CurrencyPanel& c, FieldReader& f) {
        // The same reader as for the strips, applied to one struct instead of a list.
        f.ReadStruct("_currencyInfo", c._currencyInfo, &ReadCounter);
        f.Read("_useTextFormat", c._useTextFormat);
    });
    // Neither this type nor the next declares fields, so no reader is passed.
    registry.Register<ClickThroughButton>("ClickThroughButton");
    registry.Register<BadgeController>("BadgeController");

    using Game::Flow::FlowScreen;
    using Game::Flow::UIFrameFlowScreens;
    UIFrameFlowScreens::MapScreen(FlowScreen::DooberScreen, ScreenTypeOf<Castle::DooberScreen>());
    UIFrameFlowScreens::MapScreen(FlowScreen::CurrencyHudScreen,
                                  ScreenTypeOf<Project::Screens::CurrencyHudScreen>());
    UIFrameFlowScreens::MapScreen(FlowScreen::CurrencyHudScreenZun,
                                  ScreenTypeOf<Project::Screens::CurrencyHudScreenZun>());
}
