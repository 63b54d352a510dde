#pragma once
// The newer meta's one-time starting grant. When its object starts it grants each entry of
// `_seedings` with the tag (seeding, NULL), unless the original-game mode runs (remote
// preserveOriginalGame), the original game has a level played (stored level index not 0), or
// the grant was already made ("SeedingDone" ≥ 0). The flag is stored before the grant, so the
// grant happens at most once per installation; the "player" slot is then written at once, so a
// kill before the next autosave does not lose the grant. It sits in the game scene (see
// Shell/GameShell), which every run loads once the remote configuration is ready.
// Remote configuration must be ready when the object starts; if it is not, nothing is granted
// this run.
#include "framework/di/InjectDescriptor.h"
#include "platform/core/Component.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"

#include <string_view>
#include <vector>

namespace Pelquor::Core::Save {
class SaveManager;
}

class SeedingCurrency : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(SeedingCurrency, d) {
        d.Field(&SeedingCurrency::_playerModel);
        d.Field(&SeedingCurrency::_remoteConfigManager);
    }

public:
    static constexpr std::string_view SEEDING_DONE = "SeedingDone";

    struct SeedingInfo {
        const Data::CurrencyData* CurrencyData = nullptr;
        int Amount = 0;
    };

    std::vector<SeedingInfo> _seedings;
    // Written right after the grant: this one when set, else the project's (in the scene kept
    // across loads).
    Pelquor::Core::Save::SaveManager* saveManager = nullptr;

    void Start() override;

    // For code and tests that build the object by hand.
    void SetDependencies(PlayerModel& playerModel, Project::RemoteConfigManager& remoteConfigManager) {
        _playerModel = &playerModel;
        _remoteConfigManager = &remoteConfigManager;
    }

private:
    PlayerModel* _playerModel = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
};
