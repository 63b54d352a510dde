/*
 * Ties the type names used in content to C++ classes, with a reader for those whose fields are
 * filled from content. A reader copies fields by key into the object, and some readers then report
 * a value the game should not be given. The keys and type names are the contract with the content:
 * a C++ member can be renamed freely, while a changed string no longer matches existing assets.
 * The public function registers the progression types first and then adds the currency and seeding
 * types itself.
 */
#include "shell/player/ShellPlayerTypes.h"

#include "platform/resources/FieldReader.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/SeedingCurrency.h"

using platform::resources::FieldReader;

namespace {

// Has the shape ReadStruct takes as its callback, so the three stats of CharacterStatData share
// one reader and the same two keys.
void ReadProgression(IncrementalProgressionData& p, FieldReader& f) {
    f.Read("baseValue", p.baseValue);
    f.Read("coeff", p.coeff);
}

void ReadMultipliers(FieldReader& f, std::string_view key, std::vector<float>& out) {
    f.Read(key, out);
    // Tests the resulting list and not the key, so whatever leaves the list empty is reported.
    if (out.empty()) f.Error(key, "needs at least one multiplier");
}

void RegisterProgressionTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<CharacterStatData>("CharacterStatData", [](CharacterStatData& d, FieldReader& f) {
        f.ReadStruct("AttackPower", d.AttackPower, ReadProgression);
        f.ReadStruct("RaidAttackPower", d.RaidAttackPower, ReadProgression);
        f.ReadStruct("Health", d.Health, ReadProgression);
    });
    registry.RegisterAsset<DifficultyProgressionData>(
        "DifficultyProgressionData", [](DifficultyProgressionData& d, FieldReader& f) {
            ReadMultipliers(f, "DifficultyMultipliers", d.DifficultyMultipliers);
        });
    registry.RegisterAsset<UpgradeProgressionData>(
        "UpgradeProgressionData", [](UpgradeProgressionData& d, FieldReader& f) {
            f.Read("CostIncrement", d.CostIncrement);
            // Zero passes and -1 is reported. The value is already in the asset by then, so this
            // check reports and does not correct.
            if (d.CostIncrement < 0) f.Error("CostIncrement", "a price step is not negative");
        });
    registry.RegisterAsset<LevelEndMultipliers>(
        "LevelEndMultipliers", [](LevelEndMultipliers& d, FieldReader& f) {
            // Each list is checked by itself, so an asset with just one of the two filled is still
            // reported, under the key of the empty one.
            ReadMultipliers(f, "OriginalGameRewardMultipliers", d.OriginalGameRewardMultipliers);
            ReadMultipliers(f, "RewardMultipliers", d.RewardMultipliers);
        });
    registry.RegisterAsset<CohortData>("CohortData", [](CohortData& d, FieldReader& f) {
        f.Read("CohortName", d.CohortName);
        if (d.CohortName.empty()) f.Error("CohortName", "a cohort needs a name");
    });
    // No reader is passed, so this call names no fields to fill from content.
    registry.Register<QvGameGlobals>("QvGameGlobals");
}

} // namespace

void RegisterShellPlayerTypes(platform::resources::ComponentRegistry& registry) {
    RegisterProgressionTypes(registry);
    registry.RegisterAsset<Data::CurrencyData>(
        "Data.CurrencyData", [](Data::CurrencyData& d, FieldReader& f) {
            // UidField gives a writable reference to the id that TrackingConverters::GetCurrency
            // later reads through Uid(). There "gem" selects gems, so changing a uid in content
            // can also change the currency reported to analytics.
            std::string& uid = Qor::Toolbox::UniqueDataAsset::UidField(d);
            f.Read("Uid", uid);
            if (uid.empty()) f.Error("Uid", "a currency needs a non-empty uid");
            f.Read("Title", d.Title);
            f.Read("FontSpriteName", d.FontSpriteName);
            f.Read("DooberSprite", d.DooberSprite);
            f.Read("Icon", d.Icon);
            f.Read("DooberFeedback", d.DooberFeedback);
            f.Read("Source", d.Source);
            f.Read("CurrencyLocationDescription", d.CurrencyLocationDescription);
            f.Read("CanBeMultipliedAsReward", d.CanBeMultipliedAsReward);
        });
    registry.RegisterAsset<Data::CurrencyConfigData>(
        "Data.CurrencyConfigData", [](Data::CurrencyConfigData& d, FieldReader& f) {
            std::vector<Data::CurrencyData*> currencies;
            f.ReadAssets("currencies", currencies);
            // assign replaces what the list held, so reading the same asset twice does not pile up
            // duplicates.
            d.currencies.assign(currencies.begin(), currencies.end());
        });
    registry.RegisterAsset<Data::CrossVersionData>("Data.CrossVersionData",
                                                   [](Data::CrossVersionData& d, FieldReader& f) {
                                                       Data::CurrencyData* gem = nullptr;
                                                       f.ReadAsset("GemCurrency", gem);
                                                       d.GemCurrency = gem;
                                                   });
    registry.Register<SeedingCurrency>("SeedingCurrency", [](SeedingCurrency& c, FieldReader& f) {
        f.ReadStructs("_seedings", c._seedings, [](SeedingCurrency::SeedingInfo& s, FieldReader& e) {
            // The field points to a const currency and this local does not. The assignment below
            // adds the const, which a reference to a mutable pointer could not do if bound to the
            // field directly.
            Data::CurrencyData* currency = nullptr;
            e.ReadAsset("CurrencyData", currency);
            // Reported while loading, because SeedingCurrency::Start passes over such an entry
            // silently.
            if (!currency) e.Error("CurrencyData", "each seeding names a currency asset");
            s.CurrencyData = currency;
            e.Read("Amount", s.Amount);
        });
    });
}
