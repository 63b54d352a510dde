/*
 * Teaches the component registry to fill the castle's components, its screens and one asset type
 * from authored data, and ties two screens to the game flow. RegisterCastleTypes is the way in: it
 * runs three groups of registrations and then the flow mapping. A registration pairs a type name
 * with a reader that copies named fields into members, using Read for plain values, ReadRef for
 * references and ReadAsset for assets. Fields that several types share go through small helpers.
 * What the purchase popups get by injection is left out of their readers.
 */
#include "meta/castle/CastleTypes.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "meta/castle/BuildingObjects.h"
#include "meta/castle/BuildingTooltips.h"
#include "meta/castle/CastleHud.h"
#include "meta/castle/CastleManager.h"
#include "meta/castle/CastlePopups.h"
#include "meta/castle/CastleScreens.h"
#include "meta/castle/CastleVillager.h"
#include "meta/castle/Markers.h"
#include "meta/castle/WorldPin.h"
#include "original/rewards/HoplitRV.h"
#include "platform/physics/LayerNumber.h"
#include "platform/render/Camera.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/boot/BuildingTypeNames.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/UIFrameFlowScreens.h"

#include <array>

namespace Castle {

namespace {

using Corvane::UIFramework::RegisterScreen;
using platform::resources::EnumName;
using platform::resources::FieldReader;

// A reference to the shared table and not a second list, so building kinds are spelled here as
// they are wherever else that table is used.
constexpr const auto& kTypes = Castle::kBuildingTypeNames;

// Reads the three icon burst fields under the same keys for two tooltips and for the incoming-unit
// and overflow screens. The members are passed singly, so these types need no common base for
// them.
void ReadBurst(FieldReader& f, platform::Handle<platform::ui::RectTransform>& origin, int& maxCount,
               float& duration) {
    f.ReadRef("dooberOrigin", origin);
    f.Read("maxDooberCount", maxCount);
    f.Read("dooberBurstDuration", duration);
}

// A tooltip's reader has to call this itself, because its lambda names only the fields the derived
// type adds. Without the call the pin, the button and the click feedback would stay unread.
void ReadTooltipBase(BaseBuildingTooltip& c, FieldReader& f) {
    f.ReadRef("worldTargetPin", c.worldTargetPin);
    f.ReadRef("tooltipButton", c.tooltipButton);
    f.ReadAsset("onClickFeedbackData", c.onClickFeedbackData);
}

// The same arrangement for the upgrade bodies. If a reader left it out,
// UpgradeBuildingContent::Start would find both level labels unset and write nothing.
void ReadContentBase(UpgradeBuildingContent& c, FieldReader& f) {
    f.ReadRef("currentLevelText", c.currentLevelText);
    f.ReadRef("nextLevelText", c.nextLevelText);
}

// The string in each registration is the name the registry knows the type by. It is independent of
// the C++ class name, so renaming a class should leave the string alone.
void RegisterBuildingTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<BuildingSlot>("Castle.BuildingSlot", [](BuildingSlot& c, FieldReader& f) {
        // The kind is authored by name and turned into the enum through kTypes. Key and member
        // differ in the case of their first letter, so don't align the key with the member.
        f.Read("BuildingType", c.buildingType, kTypes);
        f.ReadRef("EmptySlot", c.EmptySlot);
        f.ReadRef("LevelAnchor", c.LevelAnchor);
    });
    registry.Register<BuildingController>("Castle.BuildingController",
                                          [](BuildingController& c, FieldReader& f) {
                                              f.ReadRef("TooltipAnchor", c.TooltipAnchor);
                                              f.ReadRef("LevelAnchor", c.LevelAnchor);
                                              f.ReadRef("HpAnchor", c.HpAnchor);
                                              f.ReadRef("AvatarSprite", c.AvatarSprite);
                                              f.ReadRef("AvatarGroup", c.AvatarGroup);
                                          });
    registry.Register<RepairVfxController>(
        "Castle.RepairVfxController",
        [](RepairVfxController& c, FieldReader& f) { f.Read("duration", c.duration); });
    // Registered without the Castle prefix that the other names in this group carry. The string is
    // a lookup key, so adding the prefix would make it a different name.
    registry.Register<BuildingViewController>("BuildingViewController",
                                              [](BuildingViewController& c, FieldReader& f) {
                                                  f.ReadRef("controller", c.controller);
                                                  f.ReadRef("root", c.root);
                                                  f.ReadRef("fullHealthVisual", c.fullHealthVisual);
                                                  f.ReadRef("destroyedVisual", c.destroyedVisual);
                                                  f.ReadRef("downVisual", c.downVisual);
                                                  f.ReadRef("hitVfx", c.hitVfx);
                                                  f.ReadRef("upgradeVfx", c.upgradeVfx);
                                                  f.ReadRef("buildVfx", c.buildVfx);
                                                  f.ReadRef("repairVfx", c.repairVfx);
                                                  // The four feedbacks are assets and need ReadAsset,
                                                  // while the visuals and effects above are references
                                                  // to objects.
                                                  f.ReadAsset("buildFeedback", c.buildFeedback);
                                                  f.ReadAsset("upgradeFeedback", c.upgradeFeedback);
                                                  f.ReadAsset("destroyedFeedback", c.destroyedFeedback);
                                                  f.ReadAsset("damagedFeedback", c.damagedFeedback);
                                                  // Upgrade, collect and damage each have a punch of
                                                  // their own, so one can be tuned in the data without
                                                  // touching the others.
                                                  f.Read("upgradePunch", c.upgradePunch);
                                                  f.Read("collectPunch", c.collectPunch);
                                                  f.Read("damagePunch", c.damagePunch);
                                              });
    registry.Register<WorldPin>("Castle.WorldPin",
                                [](WorldPin& c, FieldReader& f) { f.ReadRef("target", c.target); });
    registry.Register<CastleVillager>("Castle.CastleVillager", [](CastleVillager& c, FieldReader& f) {
        f.ReadRef("movementRoot", c.movementRoot);
        f.ReadRef("waypointsRoot", c.waypointsRoot);
        f.Read("walkSpeed", c.walkSpeed);
        f.Read("waitTime", c.waitTime);
    });
    registry.Register<CastleManager>("Castle.CastleManager", [](CastleManager& c, FieldReader& f) {
        // A set of layers has its own read call, so it goes through neither Read nor ReadRef.
        f.ReadLayerMask("layerMask", c.layerMask);
    });
    registry.Register<CastleInstaller>("Castle.CastleInstaller", [](CastleInstaller& c, FieldReader& f) {
        // The installer brings together two references and the raid configuration, whose asset
        // type is registered just below.
        f.ReadRef("uiCamera", c.uiCamera);
        f.ReadRef("castleManager", c.castleManager);
        f.ReadAsset("raidedConfigData", c.raidedConfigData);
    });
    // An asset and not a component, hence RegisterAsset; the installer above reads its
    // raidedConfigData through ReadAsset.
    registry.RegisterAsset<RaidedConfigData>(
        "Castle.RaidedConfigData", [](RaidedConfigData& d, FieldReader& f) {
            f.Read("Interval", d.Interval);
            f.Read("Chance", d.Chance);
            // Both ends are allowed: 0 and 100 pass, while -1 and 101 are reported under the
            // field's name. The reader doesn't clamp the value, so a wrong one has to be corrected
            // in the data.
            if (d.Chance < 0 || d.Chance > 100) f.Error("Chance", "a chance is a percentage from 0 to 100");
        });
}

// Covers two tooltips and three upgrade bodies. Each reader starts with the helper of its family
// and then adds the fields of its own type.
void RegisterTooltipTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<CurrencyGenTooltip>(
        "Castle.CurrencyGenTooltip", [](CurrencyGenTooltip& c, FieldReader& f) {
            ReadTooltipBase(c, f);
            f.ReadRef("currencyText", c.currencyText);
            // The members go in by reference, so the helper writes straight into this component.
            ReadBurst(f, c.dooberOrigin, c.maxDooberCount, c.dooberBurstDuration);
        });
    registry.Register<TrainUnitTooltip>("Castle.TrainUnitTooltip", [](TrainUnitTooltip& c, FieldReader& f) {
        ReadTooltipBase(c, f);
        f.ReadRef("unitText", c.unitText);
        f.ReadRef("priceText", c.priceText);
        f.ReadRef("rvGroup", c.rvGroup);
        f.ReadRef("rv", c.rv);
        ReadBurst(f, c.dooberOrigin, c.maxDooberCount, c.dooberBurstDuration);
    });
    // The labels form two pairs: OnRefresh writes the current pair from one curve level and the
    // next pair from the level after it. Crossing two keys here would show the comparison the
    // wrong way round.
    registry.Register<CurrencyGenUpgradeContent>("Castle.CurrencyGenUpgradeContent",
                                                 [](CurrencyGenUpgradeContent& c, FieldReader& f) {
                                                     ReadContentBase(c, f);
                                                     f.ReadRef("currentRateText", c.currentRateText);
                                                     f.ReadRef("currentMaxText", c.currentMaxText);
                                                     f.ReadRef("nextRateText", c.nextRateText);
                                                     f.ReadRef("nextMaxText", c.nextMaxText);
                                                 });
    // The label member is not read here: OnRefresh takes it from the text authored in currentText,
    // and its default "{0}" serves when that text is empty.
    registry.Register<SingleValueUpgradeContent>("Castle.SingleValueUpgradeContent",
                                                 [](SingleValueUpgradeContent& c, FieldReader& f) {
                                                     ReadContentBase(c, f);
                                                     f.ReadRef("currentText", c.currentText);
                                                     f.ReadRef("nextText", c.nextText);
                                                 });
    // productionLabel likewise comes from the text in currentProductionText. Any text authored in
    // nextProductionText is replaced once the converter's values are written.
    registry.Register<TrainUnitUpgradeContent>(
        "Castle.TrainUnitUpgradeContent", [](TrainUnitUpgradeContent& c, FieldReader& f) {
            ReadContentBase(c, f);
            f.ReadRef("currentProductionText", c.currentProductionText);
            f.ReadRef("nextProductionText", c.nextProductionText);
        });
}

// Screens go through RegisterScreen instead of Register, with the same kind of reader. This gives
// a screen no layer yet: ten of them get one in EnsureCastleScreensPlaced and the other two in
// MapFlowScreens.
void RegisterScreenTypes(platform::resources::ComponentRegistry& registry) {
    RegisterScreen<BuildingTooltipScreen>(
        registry, "Castle.BuildingTooltipScreen",
        [](BuildingTooltipScreen& c, FieldReader& f) { f.ReadRef("Canvas", c.Canvas); });
    RegisterScreen<BuyBuildingScreen>(registry, "Castle.BuyBuildingScreen",
                                      [](BuyBuildingScreen& c, FieldReader& f) {
                                          // Both buy buttons are read although an opening shows
                                          // only one. The player model, the building configuration
                                          // and the currency manager have no line here because the
                                          // class lists them for injection.
                                          f.ReadRef("buyButton", c.buyButton);
                                          f.ReadRef("freeBuyButton", c.freeBuyButton);
                                          f.ReadRef("closeButton", c.closeButton);
                                          f.ReadRef("overlayButton", c.overlayButton);
                                          f.ReadRef("titleText", c.titleText);
                                          f.ReadRef("descriptionText", c.descriptionText);
                                          f.ReadRef("icon", c.icon);
                                          // The text authored in this label is also the price
                                          // template that OnCreated picks up, so its {0} and {1}
                                          // decide how sprite and cost are arranged.
                                          f.ReadRef("priceText", c.priceText);
                                          f.ReadRef("requirementText", c.requirementText);
                                          f.ReadAsset("showHideAudio", c.showHideAudio);
                                      });
    RegisterScreen<UpgradeBuildingScreen>(
        registry, "Castle.UpgradeBuildingScreen", [](UpgradeBuildingScreen& c, FieldReader& f) {
            f.ReadRef("buyButton", c.buyButton);
            f.ReadRef("closeButton", c.closeButton);
            f.ReadRef("overlayButton", c.overlayButton);
            f.ReadRef("titleText", c.titleText);
            f.ReadRef("levelText", c.levelText);
            // Anything authored under this parent is destroyed when the popup opens, so it can
            // only be a preview.
            f.ReadRef("content", c.content);
            f.ReadRef("priceText", c.priceText);
            f.ReadRef("requirementText", c.requirementText);
            // These two are translation keys and not visible text, so they are read as plain
            // strings. The class carries a default for each.
            f.Read("masterBuildingRequirementLabel", c.masterBuildingRequirementLabel);
            f.Read("otherBuildingRequirementLabel", c.otherBuildingRequirementLabel);
            f.ReadAsset("openFeedbackData", c.openFeedbackData);
            // A template string and not a reference: the body is instantiated only when the town
            // hall's popup opens in the newer meta.
            f.Read("_townhallFallbackUpgradeContent", c._townhallFallbackUpgradeContent);
        });
    RegisterScreen<NotEnoughCurrencyScreen>(registry, "Castle.NotEnoughCurrencyScreen",
                                            [](NotEnoughCurrencyScreen& c, FieldReader& f) {
                                                // The three buttons all close the popup, and OnClick
                                                // skips an unset one, so a layout can do without
                                                // some of them.
                                                f.ReadRef("okButton", c.okButton);
                                                f.ReadRef("closeButton", c.closeButton);
                                                f.ReadRef("overlayButton", c.overlayButton);
                                                f.ReadRef("titleText", c.titleText);
                                                f.ReadRef("descriptionText", c.descriptionText);
                                                f.ReadRef("icon", c.icon);
                                                f.ReadAsset("showHideAudio", c.showHideAudio);
                                            });
    RegisterScreen<CastleHudScreen>(registry, "Castle.CastleHudScreen",
                                    [](CastleHudScreen& c, FieldReader& f) {
                                        f.ReadRef("raidButton", c.raidButton);
                                        f.ReadRef("leaderboardButton", c.leaderboardButton);
                                        f.ReadRef("raidButtonText", c.raidButtonText);
                                        f.ReadAsset("stolenCurrency", c.stolenCurrency);
                                        // The plural call reads several references under one key,
                                        // so the group can grow in the data without a change here.
                                        f.ReadRefs("raidGroup", c.raidGroup);
                                        // The currency info is a struct inside the screen and gets
                                        // a reader of its own. The inner lambda has to use r,
                                        // which reads within unitsCurrencyInfo; f would look among
                                        // the screen's own keys.
                                        f.ReadStruct("unitsCurrencyInfo", c.unitsCurrencyInfo,
                                                     [](Project::Screens::CurrencyInfo& i, FieldReader& r) {
                                                         r.ReadAsset("CurrencyData", i.CurrencyData);
                                                         r.ReadRef("DooberTarget", i.DooberTarget);
                                                         r.ReadRef("CurrencyText", i.CurrencyText);
                                                     });
                                        f.ReadRef("trophyCountText", c.trophyCountText);
                                        f.ReadRef("castleLevelText", c.castleLevelText);
                                        f.ReadRef("avatarImage", c.avatarImage);
                                    });
    // Has no entry in EnsureCastleScreensPlaced; its layer and template are given in
    // MapFlowScreens.
    RegisterScreen<CastleUnlockScreen>(registry, "Castle.CastleUnlockScreen",
                                       [](CastleUnlockScreen& c, FieldReader& f) {
                                           f.ReadRef("continueButton", c.continueButton);
                                           f.ReadAsset("unitCurrency", c.unitCurrency);
                                       });
    RegisterScreen<CastleOnboardingScreen>(
        registry, "Castle.CastleOnboardingScreen",
        [](CastleOnboardingScreen& c, FieldReader& f) { f.ReadRef("group", c.group); });
    // Reads the same fields as the overflow screen below. They are still separate types, each with
    // its own name, template and way into a layer.
    RegisterScreen<IncomingUnitScreen>(
        registry, "Castle.IncomingUnitScreen", [](IncomingUnitScreen& c, FieldReader& f) {
            f.ReadRef("unitCountText", c.unitCountText);
            f.ReadAsset("unitCurrency", c.unitCurrency);
            ReadBurst(f, c.dooberOrigin, c.maxDooberCount, c.dooberBurstDuration);
        });
    // The name begins with Game, unlike the others in this group, although the class is registered
    // with the castle's. Like any registered name it is a key and not a description.
    RegisterScreen<UnitOverflowScreen>(
        registry, "Game.UnitOverflowScreen", [](UnitOverflowScreen& c, FieldReader& f) {
            f.ReadRef("unitCountText", c.unitCountText);
            f.ReadAsset("unitCurrency", c.unitCurrency);
            ReadBurst(f, c.dooberOrigin, c.maxDooberCount, c.dooberBurstDuration);
        });
    RegisterScreen<RaidedCastleScreen>(registry, "Castle.RaidedCastleScreen",
                                       [](RaidedCastleScreen& c, FieldReader& f) {
                                           f.ReadAsset("unitCurrency", c.unitCurrency);
                                           f.ReadAsset("stolenCurrency", c.stolenCurrency);
                                           f.ReadRef("opponentImage", c.opponentImage);
                                           f.ReadRef("opponentNameText", c.opponentNameText);
                                           f.ReadRef("stolenCurrencyText", c.stolenCurrencyText);
                                           // The keys repeat the members letter for letter,
                                           // including the different case in rVRaidBackText and
                                           // rvRaidButton. Evening out the spelling on one side
                                           // would part the key from its member.
                                           f.ReadRef("rVRaidBackText", c.rVRaidBackText);
                                           f.ReadRef("raidBackText", c.raidBackText);
                                           f.ReadRef("closeButton", c.closeButton);
                                           f.ReadRef("overlayButton", c.overlayButton);
                                           f.ReadRef("raidBackButton", c.raidBackButton);
                                           f.ReadRef("rvRaidButton", c.rvRaidButton);
                                           f.ReadRef("continueButton", c.continueButton);
                                       });
    RegisterScreen<UpgradeNotificationScreen>(registry, "Castle.UpgradeNotificationScreen",
                                              [](UpgradeNotificationScreen& c, FieldReader& f) {
                                                  // The badge templates are plain values, while the
                                                  // parent is a reference. The second key keeps its
                                                  // leading underscore, as the member does.
                                                  f.Read("badgeTemplate", c.badgeTemplate);
                                                  f.Read("_badgeTemplateZun", c._badgeTemplateZun);
                                                  f.ReadRef("badgeParent", c.badgeParent);
                                              });
    RegisterScreen<RepairNotificationScreen>(registry, "Castle.RepairNotificationScreen",
                                             [](RepairNotificationScreen& c, FieldReader& f) {
                                                 f.Read("iconTemplate", c.iconTemplate);
                                                 f.ReadRef("iconParent", c.iconParent);
                                             });
}

// Ties two flow values to castle screens. Each mapping gives the flow value, the screen's type, a
// callback that may be empty, and a place made of a layer name and a ScreenInfo, so these screens
// bypass Place.
void MapFlowScreens() {
    using Game::Flow::FlowScreen;
    using Game::Flow::UIFrameFlowScreens;
    Corvane::UIFramework::ScreenInfo overflow;
    overflow.Template = "UI/Castle/UnitOverflowScreen";
    // Loaded on demand like the other castle screens. The two close flags are left at ScreenInfo's
    // defaults, whereas Place sets them for each screen.
    overflow.LoadOnDemand = true;
    // The empty third argument means the overflow screen supplies no callback, unlike the unlock
    // screen below, which can answer whether it was displayed.
    UIFrameFlowScreens::MapScreen(FlowScreen::UnitOverflowScreen,
                                  Corvane::UIFramework::ScreenTypeOf<UnitOverflowScreen>(), {},
                                  UIFrameFlowScreens::ScreenPlace{"Popups", overflow});
    Corvane::UIFramework::ScreenInfo unlock;
    unlock.Template = "UI/Castle/CastleUnlockScreen";
    unlock.LoadOnDemand = true;
    // WasDisplayed is wrapped in a lambda, so it is asked whenever the callback runs; calling it
    // here would fix the answer at registration.
    UIFrameFlowScreens::MapScreen(
        FlowScreen::CastleUnlockScreen, Corvane::UIFramework::ScreenTypeOf<CastleUnlockScreen>(),
        [] { return CastleUnlockScreen::WasDisplayed(); }, UIFrameFlowScreens::ScreenPlace{"Popups", unlock});
}

} // namespace

// The only function here that can be called from outside, as the others sit in an unnamed
// namespace. A new type joins the group that fits; a new screen also needs a layer, from
// MapFlowScreens or EnsureCastleScreensPlaced.
void RegisterCastleTypes(platform::resources::ComponentRegistry& registry) {
    RegisterBuildingTypes(registry);
    RegisterTooltipTypes(registry);
    RegisterScreenTypes(registry);
    // Takes no registry, because the mappings go to UIFrameFlowScreens through static calls and so
    // are not tied to the registry passed in.
    MapFlowScreens();
}

} // namespace Castle
