/*
 * Binds the raid record, the raid building manager and one of two building lists. The remote
 * configuration manager must already be bound when Setup runs, because its mode switch chooses the
 * list.
 */
#include "shell/boot/ConfigInstaller.h"

#include "platform/log/Log.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/MetaServices.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/monetization/GameGlobalsRemote.h"

void ConfigInstaller::Setup() {
    FromNew<Raid::RaidInfo>();
    m_RaidBuildingManager = MetaServices::CreateRaidBuildingManager();
    BindObject(*m_RaidBuildingManager);

    // The same resolved switch as the castle-scene choice: never one mode's castle with the
    // other mode's buildings.
    std::shared_ptr<GameGlobalsRemote> globals =
        GetBinding<Project::RemoteConfigManager>().GetConfig<GameGlobalsRemote>();
    // With no configuration object, a default-constructed one supplies the switch, so the fallback
    // cannot drift from the class's own default.
    bool preserve = globals ? globals->preserveOriginalGame : GameGlobalsRemote{}.preserveOriginalGame;
    platform::log::Info("Init");
    platform::log::Info(preserve ? "True" : "False");

    // A list left unset is logged by field name and stays unbound.
    Castle::BuildingConfigData* buildings = preserve ? _buildingConfigData : _buildingConfigDataZun;
    if (buildings)
        BindObject(*buildings);
    else
        platform::log::Errorf("ConfigInstaller on '{}': '{}' is not set", GetObject().Path(),
                              preserve ? "_buildingConfigData" : "_buildingConfigDataZun");
}
