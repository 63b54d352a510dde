#include "shell/boot/ShellBootTypes.h"

#include "platform/resources/FieldReader.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueData.h"

#include <array>

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

constexpr std::array<EnumName<Castle::BuildingType>, 6> kBuildingTypes = {{
    {"Townhall", Castle::BuildingType::Townhall},
    {"DefenseWall", Castle::BuildingType::DefenseWall},
    {"GemMine", Castle::BuildingType::GemMine},
    {"CoinMine", Castle::BuildingType::CoinMine},
    {"UnitBarrack", Castle::BuildingType::UnitBarrack},
    {"Random", Castle::BuildingType::Random},
}};

} // namespace

void RegisterShellBootTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<League::LeagueConfigData>(
        "League.LeagueConfigData", [](League::LeagueConfigData& d, FieldReader& f) {
            f.ReadStructs("trophyProgression", d.trophyProgression,
                          [](League::TrophyRewardData& t, FieldReader& e) {
                              e.Read("Progress", t.Progress);
                              e.Read("Quantity", t.Quantity);
                          });
            f.Read("MinParticipants", d.MinParticipants);
            f.Read("MaxParticipants", d.MaxParticipants);
            if (auto problem = d.Problem()) f.Error("MinParticipants", *problem);
        });
    registry.RegisterAsset<Data::PlayerProfileData>(
        "Data.PlayerProfileData", [](Data::PlayerProfileData& d, FieldReader& f) {
            f.Read("avatars", d.avatars);
            if (d.avatars.empty()) f.Error("avatars", "a profile asset needs at least one avatar");
            f.Read("nicknames", d.nicknames);
        });
    registry.RegisterAsset<Raid::RaidConfigData>("Raid.RaidConfigData",
                                                 [](Raid::RaidConfigData& d, FieldReader& f) {
                                                     f.Read("UnitToCoin", d.UnitToCoin);
                                                     f.Read("UnitForRv", d.UnitForRv);
                                                     f.Read("MinUnitForRaid", d.MinUnitForRaid);
                                                     f.Read("rvMultipliers", d.rvMultipliers);
                                                 });
    registry.RegisterAsset<Castle::BuildingData>(
        "Castle.BuildingData", [](Castle::BuildingData& d, FieldReader& f) {
            std::string& uid = Qor::Toolbox::UniqueDataAsset::UidField(d);
            f.Read("Uid", uid);
            if (uid.empty()) f.Error("Uid", "a building needs a non-empty uid");
            f.Read("Type", d.Type, kBuildingTypes);
            f.Read("Title", d.Title);
        });
    registry.RegisterAsset<Castle::BuildingConfigData>(
        "Castle.BuildingConfigData", [](Castle::BuildingConfigData& d, FieldReader& f) {
            std::vector<Castle::BuildingData*> buildings;
            f.ReadAssets("buildings", buildings);
            d.buildings.assign(buildings.begin(), buildings.end());
        });
}
