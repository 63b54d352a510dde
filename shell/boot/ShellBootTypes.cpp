/*
 * Teaches the component registry to build the boot's components and the league, player, raid and
 * castle assets from content. Each registration pairs a type name used in content with a function
 * that copies named fields into the object. Some of these functions also report values the game
 * can't work with, such as an empty uid or a converter lacking a currency. RegisterShellBootTypes
 * is the entry point: it registers the assets, then hands the same registry to
 * RegisterBootSceneTypes for the components. Nested data goes through shared helpers, so curves
 * and building modifiers have one format throughout.
 */
#include "shell/boot/ShellBootTypes.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "framework/ui/UISettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "shell/boot/BootInstaller.h"
#include "shell/boot/BootManager.h"
#include "shell/boot/BuildingTypeNames.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/ConfigInstaller.h"
#include "shell/boot/GameScenePlaceholder.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LoadingScreen.h"
#include "shell/boot/PreloadScript.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/feedback/FeedbackManager.h"
#include "shell/monetization/VornSDK.h"
#include "shell/player/CurrencyData.h"
#include "shell/save/SaveManager.h"

#include <array>

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

// A reference to the shared name table, not a copy, so names added there are accepted here too.
constexpr const auto& kBuildingTypes = Castle::kBuildingTypeNames;

// Reads every curve in this file, from a generator's capacity to a building's maxHp, so a new
// curve member needs reading only here.
void ReadCurve(IncrementalProgressionData& p, FieldReader& f) {
    f.Read("baseValue", p.baseValue);
    f.Read("coeff", p.coeff);
}

// The modifier is written inline, its class named by "kind".
std::shared_ptr<const Castle::BuildingModifierData> ReadBuildingModifier(FieldReader& f) {
    // The kind is read first because it decides which class is made and which fields are looked
    // for. An empty kind matches no branch and ends in the error at the bottom.
    std::string kind;
    f.Read("kind", kind);
    // The names are compared in full, prefix included: "SingleValueModifierData" without "Castle."
    // is rejected.
    if (kind == "Castle.SingleValueModifierData") {
        auto m = std::make_shared<Castle::SingleValueModifierData>();
        f.ReadStruct("progression", m->progression, ReadCurve);
        return m;
    }
    if (kind == "Castle.CurrencyGenModifierData") {
        auto m = std::make_shared<Castle::CurrencyGenModifierData>();
        // The currency is the one member of a generator that is checked afterwards; the interval
        // and the curves are taken as they come.
        f.ReadAsset("CurrencyData", m->CurrencyData);
        f.Read("Interval", m->Interval);
        f.ReadStruct("minCurrency", m->minCurrency, ReadCurve);
        f.ReadStruct("minShowCurrency", m->minShowCurrency, ReadCurve);
        f.ReadStruct("maxCurrency", m->maxCurrency, ReadCurve);
        f.ReadStruct("value", m->value, ReadCurve);
        f.ReadStruct("productionRatePerHour", m->productionRatePerHour, ReadCurve);
        f.ReadStruct("capacity", m->capacity, ReadCurve);
        if (!m->CurrencyData) f.Error("CurrencyData", "a generator names the currency it produces");
        return m;
    }
    if (kind == "Castle.CurrencyConverterModifierData") {
        auto m = std::make_shared<Castle::CurrencyConverterModifierData>();
        f.ReadAsset("Origin", m->Origin);
        f.ReadAsset("Destination", m->Destination);
        f.ReadStruct("originValue", m->originValue, ReadCurve);
        f.ReadStruct("destinationValue", m->destinationValue, ReadCurve);
        // One missing side is enough for the error, and it is filed under "Origin" even when only
        // the destination is absent.
        if (!m->Origin || !m->Destination)
            f.Error("Origin", "a converter names both the currency paid and the one received");
        return m;
    }
    // The rejected text is quoted in the message so that a misspelt class name can be found in the
    // content. A new modifier class needs its own branch above this point.
    f.Error("kind", "not a building modifier: '" + kind + "'");
    return nullptr;
}

// Everything a building carries beyond its kind and title; all optional, so the raid's
// opponent records can stay short.
void ReadBuildingDetails(Castle::BuildingData& d, FieldReader& f) {
    f.Read("Description", d.Description);
    f.Read("Icon", d.Icon);
    f.Read("tiers", d.tiers);
    // Has tells a list left out from one written empty: a record without "tiers" passes, while
    // "tiers": [] is reported.
    if (f.Has("tiers") && d.tiers.empty()) f.Error("tiers", "a building needs at least one look");
    f.Read("TierInterval", d.TierInterval);
    f.ReadAsset("BuildCostCurrency", d.BuildCostCurrency);
    f.Read("BuildCost", d.BuildCost);
    f.ReadStruct("Costs", d.Costs, ReadCurve);
    f.ReadAsset("CostCurrency", d.CostCurrency);
    f.Read("RaidBonusOnDestroy", d.RaidBonusOnDestroy);
    f.Read("UpgradeContentUI", d.UpgradeContentUI);
    // The section is optional: without it the building keeps the modifier it had. When present, it
    // gets a reader of its own, which must be finished separately from the building's.
    if (auto modifier = f.Section("BuildingModifier")) {
        d.BuildingModifier = ReadBuildingModifier(*modifier);
        modifier->Finish();
    }
    f.Read("Tooltip", d.Tooltip);
    f.ReadAsset("DooberFeedback", d.DooberFeedback);
    f.ReadStruct("maxHp", d.maxHp, ReadCurve);
}

// The start-up's components: the preload, boot and project scopes and what they carry. The save
// manager and the channel bridge are registered here because the start-up templates are the
// only content that places them.
void RegisterBootSceneTypes(platform::resources::ComponentRegistry& registry) {
    // The quoted field names are what the content uses, and the installer's log messages repeat
    // them, so a rename has to be made in the content, here and in those messages together.
    registry.Register<Project::ProjectInstaller>("Project.ProjectInstaller",
                                                 [](Project::ProjectInstaller& c, FieldReader& f) {
                                                     f.ReadAsset("_uiSettings", c._uiSettings);
                                                     // ReadRef fills the members that are handles to
                                                     // components, here the save manager and the audio
                                                     // listener. ReadAsset fills the plain pointers to
                                                     // data assets.
                                                     f.ReadRef("saveManager", c.saveManager);
                                                     f.ReadAsset("feedbackManager", c.feedbackManager);
                                                     f.ReadAsset("currencyConfigData", c.currencyConfigData);
                                                     f.ReadRef("audioListener", c.audioListener);
                                                     f.ReadAsset("crossVersionData", c.crossVersionData);
                                                     f.ReadAsset("leagueConfigData", c.leagueConfigData);
                                                     f.ReadAsset("playerProfileData", c.playerProfileData);
                                                     f.ReadAsset("raidConfigData", c.raidConfigData);
                                                 });
    registry.Register<Boot::BootInstaller>("Boot.BootInstaller", [](Boot::BootInstaller& c, FieldReader& f) {
        f.ReadRef("_defaultCamera", c._defaultCamera);
        f.ReadRef("bootManager", c.bootManager);
        // These two are read independently, and nothing here checks that the scene to activate is
        // also among the scenes to load.
        f.Read("_scenesToLoad", c._scenesToLoad);
        f.Read("_sceneToActivate", c._sceneToActivate);
        f.ReadRef("_configInstaller", c._configInstaller);
    });
    // Registered without a reading function, so no fields are copied from content here.
    registry.Register<Boot::BootManager>("Boot.BootManager");
    registry.Register<ConfigInstaller>("ConfigInstaller", [](ConfigInstaller& c, FieldReader& f) {
        f.ReadAsset("_buildingConfigData", c._buildingConfigData);
        f.ReadAsset("_buildingConfigDataZun", c._buildingConfigDataZun);
    });
    registry.Register<PreloadScript>("PreloadScript", [](PreloadScript& c, FieldReader& f) {
        // Nothing is checked here: an empty name passes and shows up only when the preload runs,
        // where it ends the start with a message.
        f.Read("_nextSceneToLoad", c._nextSceneToLoad);
        f.Read("_isRotateLoadingIcon", c._isRotateLoadingIcon);
        f.ReadRef("_loadingIconTransform", c._loadingIconTransform);
        // Direction and speed are multiplied together with the frame time. The direction defaults
        // to zero, so the icon stands still until one is given; with 0, 0, 1 and the speed 10, the
        // z angle grows by 10 per second.
        f.Read("_loadingIconRotateDirection", c._loadingIconRotateDirection);
        f.Read("_loadingIconSpeed", c._loadingIconSpeed);
        f.ReadRef("_loadingFill", c._loadingFill);
    });
    // Screens are registered through the UI framework's own helper instead of the registry's
    // Register.
    Corvane::UIFramework::RegisterScreen<Boot::LoadingScreen>(
        registry, "Boot.LoadingScreen",
        [](Boot::LoadingScreen& c, FieldReader& f) { f.ReadRef("loadingFill", c.loadingFill); });
    registry.Register<Pelquor::Core::Save::SaveManager>(
        "SaveManager", [](Pelquor::Core::Save::SaveManager& c, FieldReader& f) {
            f.Read("autoSaveOnChange", c.autoSaveOnChange);
            f.Read("autoSave", c.autoSave);
            f.Read("autoSaveTime", c.autoSaveTime);
        });
    registry.Register<VornSDK>("VornSDK");
    registry.Register<Boot::GameScenePlaceholder>("Boot.GameScenePlaceholder");
}

} // namespace

// Fills the registry it is given and keeps no state of its own. The content names used here must
// match the assets exactly.
void RegisterShellBootTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<League::LeagueConfigData>(
        "League.LeagueConfigData", [](League::LeagueConfigData& d, FieldReader& f) {
            // Each element of the list is read by the inner function, with a reader for that
            // element alone.
            f.ReadStructs("trophyProgression", d.trophyProgression,
                          [](League::TrophyRewardData& t, FieldReader& e) {
                              e.Read("Progress", t.Progress);
                              e.Read("Quantity", t.Quantity);
                          });
            f.Read("MinParticipants", d.MinParticipants);
            f.Read("MaxParticipants", d.MaxParticipants);
            // Both limits have to be read before this test, since the asset judges itself as a
            // whole. Its complaint is filed under "MinParticipants", whichever value caused it.
            if (auto problem = d.Problem()) f.Error("MinParticipants", *problem);
        });
    registry.RegisterAsset<Data::PlayerProfileData>(
        "Data.PlayerProfileData", [](Data::PlayerProfileData& d, FieldReader& f) {
            f.Read("avatars", d.avatars);
            // Only the avatars are required; an empty nickname list passes.
            if (d.avatars.empty()) f.Error("avatars", "a profile asset needs at least one avatar");
            f.Read("nicknames", d.nicknames);
        });
    registry.RegisterAsset<Raid::RaidConfigData>(
        "Raid.RaidConfigData", [](Raid::RaidConfigData& d, FieldReader& f) {
            f.Read("UnitToCoin", d.UnitToCoin);
            f.Read("UnitForRv", d.UnitForRv);
            f.Read("MinUnitForRaid", d.MinUnitForRaid);
            f.Read("rvMultipliers", d.rvMultipliers);
            // The currencies are read into a local pointer first and then assigned to the asset's
            // members.
            Data::CurrencyData* currency = nullptr;
            f.ReadAsset("UnitCurrency", currency);
            d.UnitCurrency = currency;
            // Cleared between the two reads, so that a read which leaves the pointer alone can't
            // file the unit currency as the stolen one as well.
            currency = nullptr;
            f.ReadAsset("StolenCurrency", currency);
            d.StolenCurrency = currency;
            // An asset without this section keeps the table's defaults. The nested reader is
            // finished on its own, as for a building's modifier.
            if (auto table = f.Section("MatchmakingLevel")) {
                table->Read("NothingWeight", d.MatchmakingLevel.NothingWeight);
                table->ReadStructs("entries", d.MatchmakingLevel.entries,
                                   [](Raid::LootTableData::Entry& e, FieldReader& r) {
                                       r.Read("quantity", e.quantity);
                                       r.Read("weight", e.weight);
                                   });
                table->Finish();
            }
        });
    registry.RegisterAsset<Castle::BuildingData>(
        "Castle.BuildingData", [](Castle::BuildingData& d, FieldReader& f) {
            // UidField gives a reference into the asset, so the read below writes the uid straight
            // into it. A copy here would lose the value.
            std::string& uid = Qor::Toolbox::UniqueDataAsset::UidField(d);
            f.Read("Uid", uid);
            if (uid.empty()) f.Error("Uid", "a building needs a non-empty uid");
            // The type is written in content as a name and looked up in the table to get the enum
            // value.
            f.Read("Type", d.Type, kBuildingTypes);
            f.Read("Title", d.Title);
            // Shared details come last, after the uid, type and title that identify the building.
            ReadBuildingDetails(d, f);
        });
    registry.RegisterAsset<Castle::BuildingConfigData>(
        "Castle.BuildingConfigData", [](Castle::BuildingConfigData& d, FieldReader& f) {
            // The pointers are gathered in a local list and then copied over in content order;
            // assign replaces whatever the asset held before.
            std::vector<Castle::BuildingData*> buildings;
            f.ReadAssets("buildings", buildings);
            d.buildings.assign(buildings.begin(), buildings.end());
        });
    // The components go into the same registry, so one call to this function covers both assets
    // and components.
    RegisterBootSceneTypes(registry);
}
