/*
 * Teaches the component registry to fill raid components, screens and reward assets from
 * serialized fields. Each registration pairs a type name with a reader that copies named fields
 * into the members of one object, and a few readers also report data that breaks a rule. The
 * readers only load values; behaviour stays in the classes themselves. The same entry function
 * subscribes to the level builder, so that a built raid zone gets initialised, and ties three flow
 * screens to their screen types, which lets the game flow open them by enum value.
 */
#include "meta/raid/RaidTypes.h"

#include "framework/commons/Shaker.h"
#include "framework/tween/MBTweenAnimation.h"
#include "framework/tween/TweenTypes.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/util/Trigger2DListener.h"
#include "level/build/LevelManager.h"
#include "level/hud/ABonusWheel.h"
#include "meta/raid/DefenseWallViewController.h"
#include "meta/raid/LevelEndRaidProgressBar.h"
#include "meta/raid/LevelFinishedScreenZun.h"
#include "meta/raid/RaidBonusScreen.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidBuildingView.h"
#include "meta/raid/RaidInstaller.h"
#include "meta/raid/RaidLayout.h"
#include "meta/raid/RaidManager.h"
#include "meta/raid/RaidModalScreens.h"
#include "meta/raid/RaidProto.h"
#include "meta/raid/RaidScreens.h"
#include "meta/raid/RaidUnitController.h"
#include "meta/raid/RaidZone.h"
#include "meta/raid/RewardCell.h"
#include "meta/raid/RvMultiplierController.h"
#include "original/rewards/HoplitRV.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/boot/BuildingTypeNames.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/UIFrameFlowScreens.h"

#include <array>

namespace Raid {

namespace {

using platform::resources::EnumName;
using platform::resources::FieldReader;

// The slots and the building data list both read building types through this one table, so a type
// is spelled the same way in both places.
constexpr const auto& kBuildingTypes = Castle::kBuildingTypeNames;

// Takes the common base, so the two "get more units" screens registered below read the same three
// fields. A field added here reaches both screens; a field that belongs to one of them goes into
// that screen's own lambda instead.
void ReadGetMoreUnitScreen(GetMoreUnitScreenBase& s, FieldReader& f) {
    f.ReadRef("hireButton", s.hireButton);
    f.ReadRef("continueButton", s.continueButton);
    f.ReadRef("unitCountText", s.unitCountText);
}

} // namespace

// Runs the raid's whole registration in one pass. Most calls only store a reader for later use,
// but the building manager install, the level hook and the screen mappings act at once.
void RegisterRaidTypes(platform::resources::ComponentRegistry& registry) {
    RegisterRaidProtoTypes(registry);
    using Corvane::UIFramework::RegisterScreen;
    RaidBuildingManager::Install();

    // The name is a plain string, independent of the C++ class: renaming the class leaves it as it
    // is, and changing the string breaks templates that use it. The same holds for the field keys
    // inside the readers.
    registry.Register<RaidBuildingView>("Raid.RaidBuildingView", [](RaidBuildingView& c, FieldReader& f) {
        f.ReadRef("hpAnchor", c.hpAnchor);
        f.ReadRef("avatarGroup", c.avatarGroup);
        f.ReadRef("fullVisual", c.fullVisual);
        f.ReadRef("downVisual", c.downVisual);
    });
    // The key and the member are both capitalised here, and keys are written out by hand, so the
    // spelling has to follow the data and not the usual lower-case style.
    registry.Register<RaidLayoutSlot>("Raid.RaidLayoutSlot", [](RaidLayoutSlot& c, FieldReader& f) {
        f.Read("BuildingType", c.BuildingType, kBuildingTypes);
    });
    // Slots are lists of references to other components, while the building data list is plain
    // data read by value, which is why it needs the type name table and the slots do not.
    registry.Register<RaidBuildingSlotListController>(
        "Raid.RaidBuildingSlotListController", [](RaidBuildingSlotListController& c, FieldReader& f) {
            f.ReadRefs("staticSlots", c.staticSlots);
            f.ReadRefs("randomSlots", c.randomSlots);
            f.Read("buildingDataList", c.buildingDataList, kBuildingTypes);
            // RaidZone::Init switches this object off before it fills the layout. The reference
            // may be null, in which case that step is skipped.
            f.ReadRef("TownHallBridge", c.TownHallBridge);
        });
    registry.Register<RaidZone>("Raid.RaidZone", [](RaidZone& c, FieldReader& f) {
        f.ReadRef("enterZoneTrigger", c.enterZoneTrigger);
        // Both limits are measured in seconds from the start of the raid. This one counts while no
        // soldier has entered the zone; the next one cuts off a raid that still has living
        // soldiers.
        f.Read("maxWaitRaidTime", c.maxWaitRaidTime);
        f.Read("maxRaidTime", c.maxRaidTime);
        // Active from RaidZone::Init until StartRaid, so it holds the soldiers back until the
        // battle zone has been conquered.
        f.ReadRef("soldiersBlocker", c.soldiersBlocker);
    });
    // The level builder makes the raid zone the final zone of a newer-meta level.
    static int raidZoneToken = 0;
    // A token of 0 means "not subscribed yet". Since the token is static, calling this function
    // again adds no second handler, which would otherwise initialise each built zone twice.
    if (!raidZoneToken)
        raidZoneToken = LevelManager::Hooks().onRaidZoneBuilt.Add([](platform::Object& zone) {
            // Init resolves the zone's services and builds its castle, so it has to run after the
            // zone object exists. A zone without a RaidZone component is passed over.
            if (auto* raid = zone.GetComponentInChildren<RaidZone>(true)) raid->Init();
        });
    registry.Register<RaidUnitController>("Raid.RaidUnitController",
                                          [](RaidUnitController& c, FieldReader& f) {
                                              // With a constant force on the unit this number is
                                              // the size of the force, so the resulting motion
                                              // also depends on the body; tune it separately for
                                              // templates with and without one.
                                              f.Read("speed", c.speed);
                                              // Optional: without it the unit still flies to its
                                              // target but does not turn.
                                              f.ReadRef("rotationRoot", c.rotationRoot);
                                          });
    registry.Register<RaidUnitViewController>("Raid.RaidUnitViewController",
                                              [](RaidUnitViewController& c, FieldReader& f) {
                                                  // The view subscribes to this controller in OnEnable
                                                  // and gives up if it is null, so a missing reference
                                                  // means a launch without feedback and no error.
                                                  f.ReadRef("unitController", c.unitController);
                                                  f.ReadAsset("spawnFeedback", c.spawnFeedback);
                                                  f.ReadAsset("chargeFeedback", c.chargeFeedback);
                                              });
    // Three kinds of field meet here: references to scene objects, values such as the unit
    // template and the layouts, and an asset. The layer mask has a reader of its own because it is
    // neither a reference nor an ordinary number.
    registry.Register<RaidManager>("Raid.RaidManager", [](RaidManager& c, FieldReader& f) {
        f.ReadRef("mainCamera", c.mainCamera);
        f.ReadRef("worldContainer", c.worldContainer);
        f.ReadRef("playerUnitSpawnPos", c.playerUnitSpawnPos);
        f.ReadLayerMask("layerMask", c.layerMask);
        f.Read("raidUnitTemplate", c.raidUnitTemplate);
        f.Read("layouts", c.layouts);
        f.Read("raidCompleteDelay", c.raidCompleteDelay);
        f.ReadAsset("coinDooberFeedback", c.coinDooberFeedback);
    });
    registry.Register<RaidInstaller>("Raid.RaidInstaller", [](RaidInstaller& c, FieldReader& f) {
        f.ReadRef("uiCamera", c.uiCamera);
        f.ReadRef("raidManager", c.raidManager);
    });
    registry.Register<RaidWorldPin>("Raid.RaidWorldPin", [](RaidWorldPin& c, FieldReader& f) {
        f.ReadRef("currentTarget", c.currentTarget);
    });
    registry.Register<HpBarController>("Raid.HpBarController", [](HpBarController& c, FieldReader& f) {
        f.ReadRef("progressBar", c.progressBar);
        f.ReadRef("hpText", c.hpText);
    });
    // Screens are registered through the UI framework's helper and not directly on the registry.
    // RaidZone opens and closes this one by its C++ type alone, without knowing its template.
    RegisterScreen<RaidBuildingHealthScreen>(registry, "Raid.RaidBuildingHealthScreen",
                                             [](RaidBuildingHealthScreen& s, FieldReader& f) {
                                                 f.Read("hpBarTemplate", s.hpBarTemplate);
                                                 f.ReadRef("barsRoot", s.barsRoot);
                                             });
    RegisterScreen<RaidHudScreen>(registry, "Raid.RaidHudScreen", [](RaidHudScreen& s, FieldReader& f) {
        f.ReadRef("unitText", s.unitText);
        f.ReadRef("stolenCurrencyText", s.stolenCurrencyText);
        f.ReadRef("quitRaid", s.quitRaid);
        f.ReadRef("instructionGroup", s.instructionGroup);
        f.ReadRef("dooberTarget", s.dooberTarget);
    });
    RegisterScreen<OpponentAvatarScreen>(
        registry, "Raid.OpponentAvatarScreen",
        [](OpponentAvatarScreen& s, FieldReader& f) { f.ReadRef("opponentName", s.opponentName); });
    // The versus screen. Its template path and placement are not read here; they are given with
    // the flow mapping at the end of this function.
    RegisterScreen<MatchMakingScreen>(registry, "Raid.MatchMakingScreen",
                                      [](MatchMakingScreen& s, FieldReader& f) {
                                          f.ReadRef("opponentNameText", s.opponentNameText);
                                          f.ReadRef("opponentImage", s.opponentImage);
                                          f.ReadRef("opponentGroup", s.opponentGroup);
                                          f.ReadRef("opponentLevelText", s.opponentLevelText);
                                          f.ReadRef("playerLevelText", s.playerLevelText);
                                          f.ReadRef("playerNameText", s.playerNameText);
                                          f.ReadRef("playerAvatar", s.playerAvatar);
                                          f.Read("onScreenDuration", s.onScreenDuration);
                                          f.Read("matchMakingDuration", s.matchMakingDuration);
                                          // This key keeps its leading underscore, unlike the
                                          // reward types further down, where the member has one
                                          // and the key does not. Dropping it here would make the
                                          // reader look for a different field.
                                          f.ReadRefs("_disableInNewMetaRoots", s._disableInNewMetaRoots);
                                      });
    RegisterScreen<GetMoreUnitScreen>(
        registry, "Raid.GetMoreUnitScreen",
        [](GetMoreUnitScreen& s, FieldReader& f) { ReadGetMoreUnitScreen(s, f); });
    // This is the variant that RaidZone offers when a raid is about to end with buildings still
    // standing. It needs a registration of its own because screens are looked up by exact type.
    RegisterScreen<GetMoreUnitScreenZun>(
        registry, "Raid.GetMoreUnitScreenZun",
        [](GetMoreUnitScreenZun& s, FieldReader& f) { ReadGetMoreUnitScreen(s, f); });
    // The victory and no-more-units groups are lists, so one outcome can involve several objects,
    // while the multiplier is a single reference.
    RegisterScreen<RaidCompleteScreen>(registry, "Raid.RaidCompleteScreen",
                                       [](RaidCompleteScreen& s, FieldReader& f) {
                                           f.ReadRef("continueButton", s.continueButton);
                                           f.ReadRef("stolenCurrencyText", s.stolenCurrencyText);
                                           f.ReadAsset("openFeedbackData", s.openFeedbackData);
                                           f.ReadRefs("victoryGroup", s.victoryGroup);
                                           f.ReadRefs("noMoreUnitGroup", s.noMoreUnitGroup);
                                           f.ReadRef("rvMultiplier", s.rvMultiplier);
                                           f.Read("delayBeforeMultiplier", s.delayBeforeMultiplier);
                                           f.ReadRef("multiplierText", s.multiplierText);
                                       });
    // This type and the next are registered under the "Core." prefix, matching their C++
    // namespace, although they are set up together with the raid.
    registry.Register<Core::MultiplierItemController>("Core.MultiplierItemController",
                                                      [](Core::MultiplierItemController& c, FieldReader& f) {
                                                          f.ReadRef("multiplierText", c.multiplierText);
                                                          f.Read("normalColor", c.normalColor);
                                                          f.Read("highlightColor", c.highlightColor);
                                                      });
    registry.Register<Core::RvMultiplierController>("Core.RvMultiplierController",
                                                    [](Core::RvMultiplierController& c, FieldReader& f) {
                                                        // The order of this list comes from the template.
                                                        // The items are components of the type registered
                                                        // just above, each with its own text and colours.
                                                        f.ReadRefs("multiplierItems", c.multiplierItems);
                                                        f.ReadRef("cancelButton", c.cancelButton);
                                                        f.ReadRef("rvButton", c.rvButton);
                                                        f.ReadRef("rv", c.rv);
                                                        f.ReadRef("arrow", c.arrow);
                                                        f.Read("arrowSpeed", c.arrowSpeed);
                                                        f.ReadRef("totalBonusText", c.totalBonusText);
                                                        f.Read("delayBeforeCancel", c.delayBeforeCancel);
                                                    });

    registry.Register<RaidBonusItemController>("Raid.RaidBonusItemController",
                                               [](RaidBonusItemController& c, FieldReader& f) {
                                                   f.ReadRef("currencyText", c.currencyText);
                                                   f.Read("delayBeforeComplete", c.delayBeforeComplete);
                                               });
    RegisterScreen<RaidBonusScreen>(registry, "Raid.RaidBonusScreen", [](RaidBonusScreen& s, FieldReader& f) {
        f.Read("bonusItemTemplate", s.bonusItemTemplate);
        f.ReadRef("itemsRoot", s.itemsRoot);
        f.Read("dooberBurstDuration", s.dooberBurstDuration);
        f.Read("maxDooberCount", s.maxDooberCount);
        f.ReadAsset("coinDooberFeedback", s.coinDooberFeedback);
    });
    // Registered without a namespace prefix, as is ShakeOnActivate below. The string has to stay
    // that way for the data to find it, even though the class is used from inside the Raid
    // namespace.
    registry.Register<DefenseWallViewController>("DefenseWallViewController",
                                                 [](DefenseWallViewController& c, FieldReader& f) {
                                                     f.ReadRefs("visualParts", c.visualParts);
                                                     f.ReadRef("hitFX", c.hitFX);
                                                     f.ReadRef("partDestroyedFX", c.partDestroyedFX);
                                                     f.ReadRef("col", c.col);
                                                     f.ReadRef("buildingController", c.buildingController);
                                                 });
    registry.Register<ShakeOnActivate>("ShakeOnActivate", [](ShakeOnActivate& c, FieldReader& f) {
        // The local starts null and is assigned whatever happens, so when the read sets nothing
        // the component ends up with a null preset and not with an earlier value.
        LudrekVantorel::Commons::Shake::ShakerPreset* preset = nullptr;
        f.ReadAsset("preset", preset);
        c.preset = preset;
        f.ReadRef("shaker", c.shaker);
    });

    // The reward table is an asset and not a component, so it is registered with RegisterAsset.
    // The finish screen and the raid progress bar both read a reference to an asset of this type.
    registry.RegisterAsset<LevelFinishRewards>("Raid.LevelFinishRewards", [](LevelFinishRewards& d,
                                                                             FieldReader& f) {
        // Two nested lists: the table holds sets and each set holds rewards. Every level gets its
        // own reader, so a field name is looked up within the current entry, and an error raised
        // on the inner reader belongs to that reward.
        f.ReadStructs("rewardSets", d._rewardSets, [](LevelFinishRewards::RewardSet& set, FieldReader& s) {
            s.ReadStructs("Rewards", set.Rewards, [](LevelFinishRewards::Reward& r, FieldReader& e) {
                Data::CurrencyData* currency = nullptr;
                e.ReadAsset("CurrencyData", currency);
                r.CurrencyData = currency;
                e.Read("Amount", r.Amount);
                // Tested after both fields have been read, on the inner reader. The check covers
                // the currency reference alone; the amount is taken as it comes.
                if (!r.CurrencyData) e.Error("CurrencyData", "a reward names its currency");
            });
        });
        // Only the outer table has to be non-empty. A table with one set that lists no rewards
        // passes this check.
        if (d._rewardSets.empty()) f.Error("rewardSets", "the table holds at least one reward set");
    });
    RegisterFrameworkRevealTweenTypes(registry);
    registry.Register<RewardCell>("Raid.RewardCell", [](RewardCell& c, FieldReader& f) {
        f.ReadRef("icon", c._icon);
        f.ReadRef("amount", c._amount);
        f.ReadRef("multiplier", c._multiplier);
        f.ReadRef("multiplierAnimation", c._multiplierAnimation);
    });
    // Links a currency to the place its icons fly to and to its label. As with the shake preset,
    // the asset passes through a local that starts null.
    registry.Register<CurrencyBar>("Raid.CurrencyBar", [](CurrencyBar& c, FieldReader& f) {
        Data::CurrencyData* currency = nullptr;
        f.ReadAsset("currencyData", currency);
        c._currencyData = currency;
        f.ReadRef("dooberTarget", c._dooberTarget);
        f.ReadRef("amountLabel", c._amountLabel);
    });
    // Reads the reward table, the cell template used for its entries and the list of currency
    // bars. The bars and star animations are lists whose lengths are not checked against the
    // table.
    RegisterScreen<LevelFinishedScreenZun>(
        registry, "Raid.LevelFinishedScreenZun", [](LevelFinishedScreenZun& s, FieldReader& f) {
            LevelFinishRewards* rewards = nullptr;
            f.ReadAsset("levelFinishRewards", rewards);
            s._levelFinishRewards = rewards;
            f.ReadRef("bonusRV", s._bonusRV);
            f.ReadRef("nextButton", s._nextButton);
            f.Read("rewardCellTemplate", s._rewardCellTemplate);
            f.ReadRef("rewardsRoot", s._rewardsRoot);
            f.ReadRefs("starShowAnimations", s._starShowAnimations);
            f.ReadRefs("currencyBars", s._currencyBars);
            f.ReadRef("coinDooberTemplate", s._coinDooberTemplate);
            f.Read("maxDoobersAtOnce", s._maxDoobersAtOnce);
            // Zero and negative counts are reported; 1 is the smallest value that passes. The
            // check has to follow the read, or it would test the member's default.
            if (s._maxDoobersAtOnce < 1) f.Error("maxDoobersAtOnce", "a reward flies as at least one icon");
            f.ReadRef("rv", s._rv);
            f.ReadAsset("showFeedback", s._showFeedback);
            f.ReadRef("confetti", s._confetti);
            f.ReadRef("stolenLabel", s._stolenLabel);
        });
    // Connects the flow's enum value to the screen class, so code can ask for the screen without
    // including its type. No placement is given here, in contrast to the versus screen below.
    Game::Flow::UIFrameFlowScreens::MapScreen(Game::Flow::FlowScreen::LevelFinishedScreenZun,
                                              Corvane::UIFramework::ScreenTypeOf<LevelFinishedScreenZun>());

    // One step on the raid progress bar. Labels and icons are lists, so a milestone can show its
    // amount or icon in more than one place.
    registry.Register<RaidProgressBarMilestone>("Raid.RaidProgressBarMilestone",
                                                [](RaidProgressBarMilestone& c, FieldReader& f) {
                                                    f.ReadRefs("amountLabels", c._amountLabels);
                                                    f.ReadRefs("rewardIcons", c._rewardIcons);
                                                    f.ReadRef("activateAnimation", c._activateAnimation);
                                                });
    // The table and the milestones must both be read before the length check at the end, which
    // compares one with the other.
    RegisterScreen<LevelEndRaidProgressBar>(
        registry, "Raid.LevelEndRaidProgressBar", [](LevelEndRaidProgressBar& s, FieldReader& f) {
            LevelFinishRewards* rewards = nullptr;
            f.ReadAsset("levelFinishRewards", rewards);
            s._levelFinishRewards = rewards;
            f.ReadRef("coinsDooberTarget", s._coinsDooberTarget);
            f.ReadRef("coinsLabel", s._coinsLabel);
            f.ReadRef("coinDooberTemplate", s._coinDooberTemplate);
            f.ReadRefs("milestones", s._milestones);
            f.ReadRef("fillBar", s._fillBar);
            // A reward set longer than the bar would name milestones it does not have.
            if (rewards)
                for (const LevelFinishRewards::RewardSet& set : rewards->_rewardSets)
                    if (set.Rewards.size() > s._milestones.size()) {
                        // With three milestones, a set of three rewards passes and a set of four
                        // is reported. The loop stops at the first set that is too long, so a
                        // table with several such sets yields one error. Without a table there is
                        // nothing to compare and the check is skipped.
                        f.Error("milestones", "a reward set holds more entries than the bar has milestones");
                        break;
                    }
        });
    // RaidZone::StartRaid opens the bar through this enum value and not by type, so the raid
    // depends on this mapping being in place before it starts.
    Game::Flow::UIFrameFlowScreens::MapScreen(Game::Flow::FlowScreen::LevelEndRaidProgressBar,
                                              Corvane::UIFramework::ScreenTypeOf<LevelEndRaidProgressBar>());

    // The versus screen brings its own description: the template path, and a flag that has it
    // loaded on demand.
    Corvane::UIFramework::ScreenInfo versus;
    versus.Template = "UI/Raid/MatchMakingScreen";
    versus.LoadOnDemand = true;
    // The empty braces leave the third argument at its default, so that the placement can be
    // passed as the fourth. It names the "Popups" layer and carries the description built above.
    Game::Flow::UIFrameFlowScreens::MapScreen(Game::Flow::FlowScreen::MatchMakingScreen,
                                              Corvane::UIFramework::ScreenTypeOf<MatchMakingScreen>(), {},
                                              Game::Flow::UIFrameFlowScreens::ScreenPlace{"Popups", versus});
}

} // namespace Raid
