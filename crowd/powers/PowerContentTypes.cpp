/*
 * Connects the power system to the rest of the game in two steps. RegisterCrowdPowerTypes gives
 * the registry a reader for each asset, component and screen, and those readers copy content
 * fields into the objects and report bad values by field name. InstallPowers then sets the hooks
 * through which units, zones, the area spawner and the screen flow reach the power code. The hooks
 * look up the current PowerManager at each call, so they hold no pointer to one.
 */
#include "crowd/powers/PowerContentTypes.h"

#include "crowd/looks/MultiImageFill.h"
#include "crowd/powers/BoulderScript.h"
#include "crowd/powers/HeroPortrait.h"
#include "crowd/powers/HeroView.h"
#include "crowd/powers/HeroesScreen.h"
#include "crowd/powers/PowerClasses.h"
#include "crowd/powers/PowerManager.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "level/build/AreaSpawner.h"
#include "platform/render/Camera.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/services/DesignAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/CurrencyData.h"

#include <array>
#include <string>

namespace Powers {

namespace {

using platform::resources::EnumName;
using platform::resources::FieldReader;

// The names are the spellings content uses for powerType, so renaming one breaks existing data.
// The array size is written out: raise it with each new row, or the extra row will not compile.
constexpr std::array<EnumName<PowerType>, 8> kPowerTypes{{
    {"none", PowerType::none},
    {"earth", PowerType::earth},
    {"wind", PowerType::wind},
    {"fire", PowerType::fire},
    {"ice", PowerType::ice},
    {"lightning", PowerType::lightning},
    {"water", PowerType::water},
    {"magnet", PowerType::magnet},
}};

// Content spellings of missionType, under the same rule for the size. The type also picks the
// preference key, so missions given the same name here share their stored progress.
constexpr std::array<EnumName<Missions::MissionType>, 10> kMissionTypes{{
    {"Grass", Missions::MissionType::Grass},
    {"Level", Missions::MissionType::Level},
    {"Days", Missions::MissionType::Days},
    {"Drowned", Missions::MissionType::Drowned},
    {"Snowy", Missions::MissionType::Snowy},
    {"Bosses", Missions::MissionType::Bosses},
    {"Bonus", Missions::MissionType::Bonus},
    {"UnitAttackUpgrade", Missions::MissionType::UnitAttackUpgrade},
    {"UnitDefenseUpgrade", Missions::MissionType::UnitDefenseUpgrade},
    {"CastleBuildingUpgrade", Missions::MissionType::CastleBuildingUpgrade},
}};

// Shared by the mission and power readers. UidField returns a reference to the asset's own uid, so
// reading into it sets the asset directly.
void ReadUid(Qor::Toolbox::UniqueDataAsset& asset, FieldReader& f) {
    std::string& uid = Qor::Toolbox::UniqueDataAsset::UidField(asset);
    f.Read("Uid", uid);
    if (uid.empty()) f.Error("Uid", "needs a non-empty uid");
}

// Runs as a nested reader inside ReadPower, filling the power's heroSettings in place.
void ReadHeroSettings(HeroSettings& h, FieldReader& f) {
    f.Read("hasHero", h.hasHero);
    f.Read("heroTemplate", h.heroTemplate);
    f.Read("heroPortraitEnabled", h.heroPortraitEnabled);
    f.Read("heroPortraitDisabled", h.heroPortraitDisabled);
    f.Read("heroVisualTemplate", h.heroVisualTemplate);
    f.Read("heroScale", h.heroScale);
    f.Read("healthMultiplier", h.healthMultiplier);
    f.Read("damageMultiplier", h.damageMultiplier);
    f.Read("healthIncrementPerLevel", h.healthIncrementPerLevel);
    f.Read("damageIncrementPerLevel", h.damageIncrementPerLevel);
    // Zero, negative and NaN scales all fail this test.
    if (!(h.heroScale > 0)) f.Error("heroScale", "must be positive");
    // The template is required only when hasHero is set; a power without a hero may leave it
    // empty.
    if (h.hasHero && h.heroTemplate.empty())
        f.Error("heroTemplate", "a power with a hero names its unit template");
}

void ReadMission(Missions::MissionData& m, FieldReader& f) {
    ReadUid(m, f);
    f.Read("missionName", m.missionName);
    f.Read("locKey", m.locKey);
    f.Read("defaultText", m.defaultText);
    f.Read("valueToReach", m.valueToReach);
    f.Read("missionType", m.missionType, kMissionTypes);
    f.Read("eventName", m.eventName);
    // The target is the divisor in MissionPercent, so zero must not get through. A target of 0
    // would also count as reached with nothing stored, since progress defaults to 0.
    if (m.valueToReach < 1) f.Error("valueToReach", "a mission needs a target of at least 1");
    // Builds the id the same way SaveMissionProgression does, so a bad name shows up when content
    // is read and not at the moment of the unlock. An eventName of "fire" is tested as
    // "power-fire-level".
    if (auto problem = platform::services::DesignAnalytics::ProblemWithId("power-" + m.eventName + "-level"))
        f.Error("eventName", "does not make a design event id: " + std::string(*problem));
}

void ReadPower(PowerData& p, FieldReader& f) {
    ReadUid(p, f);
    f.Read("powerType", p.powerType, kPowerTypes);
    f.Read("powerName", p.powerName);
    f.Read("powerNameLocKey", p.powerNameLocKey);
    f.Read("locKey", p.locKey);
    f.Read("defaultText", p.defaultText);
    f.Read("powerStrength", p.powerStrength);
    f.Read("coolDown", p.coolDown);
    f.Read("rateRange", p.rateRange);
    f.Read("enemiesHitPercentage", p.enemiesHitPercentage);
    f.Read("initialCost", p.initialCost);
    f.Read("upgradeCostAdd", p.upgradeCostAdd);
    f.Read("upgradeCostMul", p.upgradeCostMul);
    f.Read("roundToInt", p.roundToInt);
    f.ReadStruct("heroSettings", p.heroSettings, ReadHeroSettings);
    // The same condition as in ReadHeroSettings, reported here under the name of the enclosing
    // field.
    if (p.heroSettings.hasHero && p.heroSettings.heroTemplate.empty())
        f.Error("heroSettings", "a power with a hero names its unit template (heroTemplate)");
    // These are references to mission assets, which are read by ReadMission.
    f.ReadAssets("missionsToUnlock", p.missionsToUnlock);
    // The level key is the lower-cased name + "PowerLevel": an empty name would keep the level
    // under the Level mission's progress key.
    if (p.powerName.empty()) f.Error("powerName", "a power needs a name (it keys the power's level)");
    // A price of 0 is allowed.
    if (p.initialCost < 0) f.Error("initialCost", "a price is not negative");
    // x is the lower bound and y the upper one. Equal bounds pass, so 2 to 2 is a fixed rate,
    // while 3 to 2 is an error.
    if (p.rateRange.x > p.rateRange.y) f.Error("rateRange", "the minimum is above the maximum");
}

// The three lists hold references to PowerData assets and are kept apart, with no check here for a
// power that appears in more than one.
void ReadPowerManager(PowerManager& m, FieldReader& f) {
    f.ReadAssets("classicPowers", m.classicPowers);
    f.ReadAssets("heroPowers", m.heroPowers);
    f.ReadAssets("newHeroPowers", m.newHeroPowers);
}

// Mixes two kinds of field: references to objects of the screen, read with ReadRef, and plain
// values such as the text templates and stat multipliers, read with Read. A field added to the
// screen's template values needs its line here to be settable from content.
void ReadHeroesScreen(HeroesScreen& s, FieldReader& f) {
    f.ReadRef("heroName", s.heroName);
    f.ReadRef("powerName", s.powerName);
    f.ReadRef("currentLevel", s.currentLevel);
    f.Read("levelTemplate", s.levelTemplate);
    f.ReadRef("powerDescription", s.powerDescription);
    f.ReadRef("heroFullImage", s.heroFullImage);
    f.Read("heroViewTemplate", s.heroViewTemplate);
    f.ReadRef("currentAttack", s.currentAttack);
    f.Read("attackTemplate", s.attackTemplate);
    f.Read("attackMultiplier", s.attackMultiplier);
    f.ReadRef("currentDefense", s.currentDefense);
    f.Read("defenseTemplate", s.defenseTemplate);
    f.Read("defenseMultiplier", s.defenseMultiplier);
    f.ReadRef("missionDescription", s.missionDescription);
    f.ReadRef("missionProgressionRoot", s.missionProgressionRoot);
    f.ReadRef("missionProgressionBar", s.missionProgressionBar);
    f.ReadRef("missionProgressionText", s.missionProgressionText);
    f.ReadRef("levelBarText", s.levelBarText);
    // The screen holds a pointer to const, so the asset is read into a non-const local and then
    // assigned.
    Data::CurrencyData* currency = nullptr;
    f.ReadAsset("levelUpCurrency", currency);
    s.levelUpCurrency = currency;
    f.ReadRef("levelBarRoot", s.levelBarRoot);
    f.ReadRef("buttonsRoot", s.buttonsRoot);
    f.ReadRef("selectButton", s.selectButton);
    f.ReadRef("selectButtonText", s.selectButtonText);
    f.ReadRef("levelUpButton", s.levelUpButton);
    f.ReadRef("levelUpCost", s.levelUpCost);
    f.Read("levelUpTemplate", s.levelUpTemplate);
    f.Read("cardTemplate", s.cardTemplate);
    f.ReadRef("cardsRoot", s.cardsRoot);
    f.ReadRef("selectHand", s.selectHand);
    f.ReadRef("closeButton", s.closeButton);
}

// Describes one card. HeroesScreen names the template for its cards in cardTemplate, and the parts
// read here belong to the card itself, not to the screen.
void ReadHeroPortrait(HeroPortrait& c, FieldReader& f) {
    f.ReadRef("heroName", c.heroName);
    f.ReadRef("heroPortrait", c.heroPortrait);
    f.ReadRef("currentLevel", c.currentLevel);
    f.Read("levelTemplate", c.levelTemplate);
    f.ReadRef("missionProgressionBar", c.missionProgressionBar);
    f.ReadRef("missionProgressionText", c.missionProgressionText);
    f.ReadRef("activationButton", c.activationButton);
    f.ReadRef("activeMarker", c.activeMarker);
    f.ReadRef("selectedMarker", c.selectedMarker);
    f.ReadRef("lockedMarker", c.lockedMarker);
    f.ReadRef("missionRoot", c.missionRoot);
}

void ReadHeroView(HeroView& v, FieldReader& f) {
    f.ReadRef("heroRoot", v.heroRoot);
    f.ReadRef("heroCamera", v.heroCamera);
    f.Read("textureSize", v.textureSize);
    // Both ends are allowed: 1 and 4096 pass, 0 and 4097 are errors.
    if (v.textureSize < 1 || v.textureSize > 4096) f.Error("textureSize", "must be 1 to 4096 pixels");
}

} // namespace

// The strings are the type names content refers to, so they must stay in step with the data even
// if a class is renamed. Missions and powers are registered as assets, the manager, card and
// preview as components, and the heroes screen through the UI framework's own helper.
void RegisterCrowdPowerTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<Missions::MissionData>("Missions.MissionData", &ReadMission);
    registry.RegisterAsset<PowerData>("Powers.PowerData", &ReadPower);
    registry.Register<PowerManager>("Powers.PowerManager", &ReadPowerManager);
    Corvane::UIFramework::RegisterScreen<HeroesScreen>(registry, "HeroesScreen", &ReadHeroesScreen);
    registry.Register<HeroPortrait>("HeroPortrait", &ReadHeroPortrait);
    registry.Register<HeroView>("HeroView", &ReadHeroView);
    RegisterPowerEffectTypes(registry);
}

// Sets process-wide hooks, so it has to run before anything builds a power or starts a battle.
// Running it again assigns the same hooks once more.
void InstallPowers() {
    // PowerData gets its maker as a function pointer, so it need not know the concrete power
    // classes.
    PowerData::SetPowerMaker(&MakePower);
    // An empty result means the object carries no BoulderScript, which differs from a boulder
    // whose damage is 0.
    Crowd::UnitWorld::Current().boulderDamage = [](const platform::Object& boulder) -> std::optional<float> {
        const BoulderScript* script = boulder.GetComponent<BoulderScript>();
        return script ? std::optional<float>(script->DamagePercent()) : std::nullopt;
    };
    // With no manager present the battle start is simply not passed on. The span only views the
    // caller's array, so it must not be kept beyond the call.
    Crowd::ZoneWorld::Current().powerBattleInit = [](std::span<Crowd::GuyController* const> enemies,
                                                     int count) {
        if (PowerManager* manager = PowerManager::Instance()) manager->BattleInit(enemies, count);
    };
    // The order of the arguments matters: the own unit comes first and the enemy second, as in
    // Power::OnEnemyHit.
    Crowd::UnitWorld::Current().enemyContact = [](Crowd::GuyController& own, Crowd::GuyController& enemy) {
        if (PowerManager* manager = PowerManager::Instance()) manager->EnemyContact(own, enemy);
    };
    // No manager and a manager without a hero template look the same to the spawner: both give an
    // empty optional.
    AreaSpawner::heroTemplate = []() -> std::optional<std::string> {
        const PowerManager* manager = PowerManager::Instance();
        return manager ? manager->HeroTemplate() : std::nullopt;
    };
    // Ties the flow's HeroesScreen entry to the screen class and its template, and places it under
    // "Panels". LoadOnDemand is set so the template is not needed until the screen is asked for.
    Corvane::UIFramework::ScreenInfo screen;
    screen.Template = std::string(kHeroesScreenTemplate);
    screen.LoadOnDemand = true;
    Game::Flow::UIFrameFlowScreens::MapScreen(Game::Flow::FlowScreen::HeroesScreen,
                                              Corvane::UIFramework::ScreenTypeOf<HeroesScreen>(), {},
                                              Game::Flow::UIFrameFlowScreens::ScreenPlace{"Panels", screen});
}

} // namespace Powers
