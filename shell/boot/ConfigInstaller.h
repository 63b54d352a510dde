#pragma once
// The boot scene's second installer, on an object that starts inactive and is activated once the
// remote configuration is ready. It binds the raid records and the building list of the active
// mode. The mode switch is read through the remote configuration, local override included, so
// the building list always matches the castle scene the boot manager chose.
#include "framework/di/Installer.h"
#include "shell/boot/MetaServices.h"

#include <memory>

class ConfigInstaller final : public Corvane::InjectionFramework::Installer {
public:
    // The original game's building list, and the newer meta's.
    Castle::BuildingConfigData* _buildingConfigData = nullptr;
    Castle::BuildingConfigData* _buildingConfigDataZun = nullptr;

protected:
    void Setup() override;

private:
    std::unique_ptr<Raid::IRaidBuildingManager> m_RaidBuildingManager;
};
