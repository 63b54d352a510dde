/*
 * Ties the type names that templates use to C++ classes, each with a reader that copies the
 * template's fields into the component. RegisterHomeTypes is the single entry: it runs the three
 * group helpers, installs the currency art, hands the level HUD a callback that reopens the
 * survival tab, and maps flow screens to screen classes. That mapping and the tab list read by
 * ReadNavBar meet later in NavBarScreen::Open, which finds a tab by comparing the class mapped to
 * its Screen with the class asked for. The registered names and field names are data keys, so
 * renaming a C++ class or member does not require changing them, while changing a key does require
 * changing the templates.
 */
#include "meta/home/HomeTypes.h"

#include "framework/di/ProjectContext.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "level/hud/LevelViews.h"
#include "meta/home/CurrencyArt.h"
#include "meta/home/HomeRecords.h"
#include "meta/home/HomeScope.h"
#include "meta/home/HomeScreens.h"
#include "meta/home/NavBarButton.h"
#include "meta/home/NavBarScreen.h"
#include "meta/home/NavBarTabRules.h"
#include "meta/home/SettingsScreenZun.h"
#include "meta/home/ShopScreen.h"
#include "meta/home/TabScreens.h"
#include "meta/home/WorldTargetPin.h"
#include "meta/league/LeagueWidgets.h"
#include "original/upgrades/UpgradeUnitsButtons.h"
#include "original/widgets/LevelProgressScript.h"
#include "platform/render/Camera.h"
#include "platform/resources/FieldReader.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/feedback/QvNotificationManager.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/monetization/purchases/ShopCells.h"
#include "shell/player/CurrencyData.h"

#include <array>

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace Home {

namespace {

// The state names a tab may carry in a template. The size is written out: a seventh row does not
// compile until it is raised, while a removed row would leave an entry with an empty name. A new
// state also needs a branch in NavBarScreen::EnterState.
constexpr std::array<EnumName<NavBarState>, 6> kStates = {{
    {"Shop", NavBarState::Shop},
    {"OriginalCastle", NavBarState::OriginalCastle},
    {"OriginalPlayTab", NavBarState::OriginalPlayTab},
    {"ZunMeta", NavBarState::ZunMeta},
    {"Heroes", NavBarState::Heroes},
    {"Survival", NavBarState::Survival},
}};

// Tries each enum value and compares its ToString text with the name, so there is no second name
// table to keep in step with the enum. The match is exact, and a name that fits no value gives an
// empty result.
std::optional<Game::Flow::FlowScreen> FlowScreenNamed(std::string_view name) {
    using Game::Flow::FlowScreen;
    // The scan assumes values that run upward from 0 and stops at LeagueLeaderboardScreen, which
    // is included. A screen placed after it in the enum is not found until this bound moves.
    for (int i = 0; i <= static_cast<int>(FlowScreen::LeagueLeaderboardScreen); ++i)
        if (Game::Flow::ToString(static_cast<FlowScreen>(i)) == name) return static_cast<FlowScreen>(i);
    return std::nullopt;
}

// Takes the base class, so the same reader serves NavBarScreen and NavBarScreenZun; a field added
// here reaches both bars.
void ReadNavBar(NavBarScreen& c, FieldReader& f) {
    f.ReadRef("root", c.root);
    f.ReadStructs("navBarInfos", c.navBarInfos, [](NavBarInfo& info, FieldReader& e) {
        std::string screen;
        e.Read("Screen", screen);
        // An empty name is allowed and leaves Screen unset: such a tab works by tap but cannot be
        // found by screen class. A name that is given but unknown also leaves Screen unset, and is
        // reported so that a typing slip does not pass for a tab without a screen.
        if (!screen.empty()) {
            info.Screen = FlowScreenNamed(screen);
            if (!info.Screen) e.Error("Screen", "names no screen of the game flow");
        }
        e.ReadRef("Button", info.Button);
        e.Read("StateName", info.StateName, kStates);
    });
    // Should point at one of the buttons listed in navBarInfos. OnOpening compares it with them,
    // and falls back to the first tab when none is the same button.
    f.ReadRef("defaultSelected", c.defaultSelected);
    f.ReadRef("_unitDooberTarget", c._unitDooberTarget);
}

// The fields both badge controllers share. BadgeControllerHeroes needs nothing more and is
// registered with this function directly; BadgeControllerCastle calls it first and then reads its
// own two assets.
void ReadBadge(NavBarButtonBadgeController& c, FieldReader& f) {
    f.ReadRef("badge", c.badge);
    f.ReadRef("button", c.button);
}

void RegisterNavBar(platform::resources::ComponentRegistry& registry) {
    using namespace Corvane::UIFramework;
    registry.Register<NavBarButton>("Home.NavBarButton", [](NavBarButton& c, FieldReader& f) {
        f.ReadRef("button", c.button);
        f.ReadRef("animator", c.animator);
        f.ReadRef("lockText", c.lockText);
        f.ReadRef("selectedMark", c.selectedMark);
        f.ReadRef("lockedMark", c.lockedMark);
    });
    // The three locks read no fields here. Each finds its NavBarButton on its own object in Awake,
    // so a lock has to sit on the same object as the button it locks.
    registry.Register<NavBarButtonLockCity>("Home.NavBarButtonLockCity");
    registry.Register<NavBarButtonLockHeroes>("Home.NavBarButtonLockHeroes");
    registry.Register<NavBarButtonLockSurvival>("Home.NavBarButtonLockSurvival");
    registry.Register<BadgeControllerCastle>("Home.BadgeControllerCastle",
                                             [](BadgeControllerCastle& c, FieldReader& f) {
                                                 ReadBadge(c, f);
                                                 // Both assets are read into a local pointer that
                                                 // starts as null and is then stored. If either is
                                                 // still null, Evaluate keeps the badge hidden
                                                 // instead of comparing amounts.
                                                 Data::CurrencyData* unit = nullptr;
                                                 f.ReadAsset("unitCurrency", unit);
                                                 c.unitCurrency = unit;
                                                 Raid::RaidConfigData* raid = nullptr;
                                                 f.ReadAsset("raidConfigData", raid);
                                                 c.raidConfigData = raid;
                                             });
    registry.Register<BadgeControllerHeroes>("Home.BadgeControllerHeroes", &ReadBadge);
    registry.Register<HeroNavBarButtonValidation>("Home.HeroNavBarButtonValidation");
    registry.Register<ButtonFeedback>("Home.ButtonFeedback", [](ButtonFeedback& c, FieldReader& f) {
        f.ReadAsset("onClickFeedback", c.onClickFeedback);
        // May be left out of a template: OnEnable then takes the Button on the component's own
        // object.
        f.ReadRef("button", c.button);
    });
    // Two registered names with one reader: the bars differ in class, which is how the frame tells
    // them apart, and in the tabs their templates list.
    RegisterScreen<NavBarScreen>(registry, "Home.NavBarScreen", &ReadNavBar);
    RegisterScreen<NavBarScreenZun>(registry, "Home.NavBarScreenZun", &ReadNavBar);
}

void RegisterHomeScreens(platform::resources::ComponentRegistry& registry) {
    using namespace Corvane::UIFramework;
    // The leading :: picks the class at global scope, and its key has no "Home." prefix. The key
    // need not mirror the namespace, but it must match the text in the templates exactly.
    RegisterScreen<::HomeScreen>(registry, "HomeScreen", [](::HomeScreen& c, FieldReader& f) {
        f.ReadRef("_playButton", c._playButton);
        f.ReadRef("_levelProgress", c._levelProgress);
        f.ReadRef("_upgrades", c._upgrades);
        f.ReadRef("_avatarButton", c._avatarButton);
    });
    // Screens registered without a reader take no fields from a template here.
    RegisterScreen<CastleScreen>(registry, "Home.CastleScreen");
    RegisterScreen<SurvivalHomeScreen>(registry, "Home.SurvivalHomeScreen");
    RegisterScreen<PlayScreen>(registry, "Home.PlayScreen");
    RegisterScreen<PowersScreen>(registry, "Home.PowersScreen");
    RegisterScreen<UpgradeScreen>(registry, "Home.UpgradeScreen");
    RegisterScreen<RaidScreen>(registry, "Home.RaidScreen");
    RegisterScreen<HomeHudScreen>(registry, "Home.HomeHudScreen");
    RegisterScreen<::QuestsScreen>(registry, "QuestsScreen");
    RegisterScreen<Heroes::HeroesUnlockScreen>(
        registry, "Heroes.HeroesUnlockScreen",
        [](Heroes::HeroesUnlockScreen& c, FieldReader& f) { f.ReadRef("continueButton", c.continueButton); });
    RegisterScreen<SettingsScreenZun>(registry, "SettingsScreenZun",
                                      [](SettingsScreenZun& c, FieldReader& f) {
                                          f.ReadRef("musicIcon", c.musicIcon);
                                          f.ReadRef("soundIcon", c.soundIcon);
                                          f.ReadRef("vibrateIcon", c.vibrateIcon);
                                          f.ReadRef("gdprButton", c.gdprButton);
                                          // restoreButton and restorePurchasesButton are separate
                                          // fields, as are gdprButton and privacyButton, so
                                          // filling one of a pair leaves the other unset.
                                          f.ReadRef("restoreButton", c.restoreButton);
                                          f.ReadRef("noAdsButton", c.noAdsButton);
                                          f.ReadRef("backButton", c.backButton);
                                          f.ReadRef("soundButton", c.soundButton);
                                          f.ReadRef("musicButton", c.musicButton);
                                          f.ReadRef("hapticButton", c.hapticButton);
                                          f.ReadRef("privacyButton", c.privacyButton);
                                          f.ReadRef("restorePurchasesButton", c.restorePurchasesButton);
                                          f.Read("musicOnSprite", c.musicOnSprite);
                                          f.Read("musicOffSprite", c.musicOffSprite);
                                          f.Read("soundOnSprite", c.soundOnSprite);
                                          f.Read("soundOffSprite", c.soundOffSprite);
                                          f.Read("vibrateOnSprite", c.vibrateOnSprite);
                                          f.Read("vibrateOffSprite", c.vibrateOffSprite);
                                          f.ReadRef("noAdsLabel", c.noAdsLabel);
                                          f.ReadRef("versionLabel", c.versionLabel);
                                      });
    // Goes through plain Register, unlike its neighbours, so it does not receive whatever
    // RegisterScreen adds for a frame screen.
    registry.Register<PurchaseConfirmationScreen>("PurchaseConfirmationScreen",
                                                  [](PurchaseConfirmationScreen& c, FieldReader& f) {
                                                      f.ReadRef("_pack", c._pack);
                                                      f.ReadRef("_closeButton", c._closeButton);
                                                  });
    RegisterScreen<ShopScreen>(registry, "ShopScreen", [](ShopScreen& c, FieldReader& f) {
        f.ReadRefs("_shopPacks", c._shopPacks);
        f.ReadRefs("_shopBundles", c._shopBundles);
        f.ReadRef("_confirmation", c._confirmation);
        f.Read("_maxDooberCount", c._maxDooberCount);
        f.Read("_dooberBurstDuration", c._dooberBurstDuration);
        // The spelling is the key looked up in the template, so it has to change in the code and
        // in the data together or not at all.
        f.ReadAsset("_purchaseSucceededFeeback", c._purchaseSucceededFeeback);
    });
    registry.Register<LevelLabel>(
        "LevelLabel", [](LevelLabel& c, FieldReader& f) { f.ReadRef("_levelLabel", c._levelLabel); });
    registry.Register<HomeHudCounter>("Home.HomeHudCounter", [](HomeHudCounter& c, FieldReader& f) {
        f.ReadRefs("texts", c.texts);
        f.ReadRef("fillTarget", c.fillTarget);
        f.ReadRef("dooberTarget", c.dooberTarget);
        f.Read("updateClip", c.updateClip);
        f.Read("fillTime", c.fillTime);
        // Zero passes and a value such as -0.5 is reported. The check only reports: it does not
        // replace the value in the counter.
        if (c.fillTime < 0) f.Error("fillTime", "must not be negative");
    });
}

void RegisterHomeScope(platform::resources::ComponentRegistry& registry) {
    registry.Register<HomeInstaller>("Home.HomeInstaller", [](HomeInstaller& c, FieldReader& f) {
        f.ReadRef("_homeManager", c._homeManager);
        f.ReadRef("notificationManager", c.notificationManager);
    });
    registry.Register<HomeManager>("Home.HomeManager");
    registry.Register<HomeScene>("Home.HomeScene", [](HomeScene& c, FieldReader& f) {
        f.ReadRef("homeShowcase", c.homeShowcase);
        f.ReadRef("heroShowcase", c.heroShowcase);
    });
    // Registered as an asset rather than a component, since other data refers to it by asset and
    // it sits on no scene object.
    registry.RegisterAsset<HomeSettingsData>(
        "Home.HomeSettingsData", [](HomeSettingsData& d, FieldReader& f) {
            f.Read("DelayBetweenCoinAndXpDoober", d.DelayBetweenCoinAndXpDoober);
            f.Read("DelayBetweenXpAndLevelUp", d.DelayBetweenXpAndLevelUp);
        });
}

// A restarted survival run goes back to the survival tab of the bar of the mode played.
void OpenSurvivalTab(bool preserveOriginalGame) {
    // The container is asked on each call instead of being kept, because this function is
    // installed during registration and runs much later, when a run is restarted.
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    // Without a UI frame there is no bar to move, so the request is dropped quietly.
    if (!container.Has<Corvane::UIFramework::UIFrame>()) return;
    auto& frame = container.Get<Corvane::UIFramework::UIFrame>();
    // True picks NavBarScreen and false NavBarScreenZun. Both are handled through the base class,
    // where Open is defined.
    NavBarScreen* bar = preserveOriginalGame ? frame.GetScreen<NavBarScreen>()
                                             : static_cast<NavBarScreen*>(frame.GetScreen<NavBarScreenZun>());
    // Does nothing when the bar has no tab mapped to SurvivalHomeScreen, or when that tab is
    // already the current one, because SetState returns early.
    if (bar) bar->Open<SurvivalHomeScreen>();
}

} // namespace

// Has to run before a template that uses these names is built, and before a bar is asked to open a
// tab by screen class, since that lookup relies on the mapping made at the end.
void RegisterHomeTypes(platform::resources::ComponentRegistry& registry) {
    RegisterHomeScope(registry);
    InstallCurrencyArt();
    // A plain function with no captured state, so it stays valid for the life of the program. The
    // level HUD can call it without knowing the bar classes.
    Level::Hud::LevelViews::SetSurvivalTabOpener(&OpenSurvivalTab);
    registry.Register<WorldTargetPin>("WorldTargetPin", [](WorldTargetPin& c, FieldReader& f) {
        f.ReadRef("canvas", c.canvas);
        f.ReadRef("rectTransform", c.rectTransform);
        f.ReadRef("guiElement", c.guiElement);
        f.Read("smoothFactor", c.smoothFactor);
        f.ReadRef("overrideTarget", c.overrideTarget);
        f.Read("offset", c.offset);
        f.ReadRef("activeCamera", c.activeCamera);
        f.ReadRef("currentTarget", c.currentTarget);
    });
    RegisterNavBar(registry);
    RegisterHomeScreens(registry);

    using Corvane::UIFramework::ScreenTypeOf;
    using Game::Flow::FlowScreen;
    using Game::Flow::UIFrameFlowScreens;
    // NavBarScreen::Open depends on these rows. For example, a tab whose Screen is
    // FlowScreen::SurvivalHomeScreen is found by Open<SurvivalHomeScreen>() because MappedType
    // gives back the class stored here. A tab naming a screen with no mapping would not match its
    // class.
    UIFrameFlowScreens::MapScreen(FlowScreen::NavBarScreen, ScreenTypeOf<NavBarScreen>());
    UIFrameFlowScreens::MapScreen(FlowScreen::NavBarScreenZun, ScreenTypeOf<NavBarScreenZun>());
    UIFrameFlowScreens::MapScreen(FlowScreen::HomeScreen, ScreenTypeOf<::HomeScreen>());
    UIFrameFlowScreens::MapScreen(FlowScreen::CastleScreen, ScreenTypeOf<CastleScreen>());
    UIFrameFlowScreens::MapScreen(FlowScreen::SurvivalHomeScreen, ScreenTypeOf<SurvivalHomeScreen>());
    UIFrameFlowScreens::MapScreen(FlowScreen::SettingsScreenZun, ScreenTypeOf<SettingsScreenZun>());
    UIFrameFlowScreens::MapScreen(FlowScreen::ShopScreen, ScreenTypeOf<ShopScreen>());
    // The extra argument is a function rather than a value, so WasDisplayed is asked when the flow
    // calls it and not once at registration, when the answer could still change.
    UIFrameFlowScreens::MapScreen(FlowScreen::HeroesUnlockScreen, ScreenTypeOf<Heroes::HeroesUnlockScreen>(),
                                  [] { return Heroes::HeroesUnlockScreen::WasDisplayed(); });
}

} // namespace Home
