#pragma once
// The project scope: the services that live for the whole run, composed once from the template
// "ProjectInstaller" inside the first scene installer's wake step (ProjectContext). Setup sets
// the frame-rate target and the random seed, binds the data assets, builds the UI frame, makes
// the remote configuration, purchases, the signal hub, the league and the player model, and the
// persistent routine runner. PostSetup starts the feedback and loads the "player" and "league"
// slots; then held store deliveries are granted.
#include "framework/di/Installer.h"
#include "platform/core/Handle.h"

#include <filesystem>
#include <optional>

namespace Corvane::UIFramework {
struct UISettings;
}
namespace Pelquor::Core::Save {
class SaveManager;
}
namespace Data {
class CurrencyConfigData;
class CrossVersionData;
class PlayerProfileData;
} // namespace Data
namespace League {
class LeagueConfigData;
class LeagueManager;
class LeagueModel;
} // namespace League
namespace Raid {
class RaidConfigData;
}
class FeedbackManager;
class PlayerModel;
class PurchaseManager;
namespace platform::audio {
class AudioListener;
}

namespace Project {

class ProjectInstaller final : public Corvane::InjectionFramework::Installer {
public:
    static constexpr int kTargetFrameRate = 60;

    Corvane::UIFramework::UISettings* _uiSettings = nullptr;
    platform::Handle<Pelquor::Core::Save::SaveManager> saveManager; // used here, not bound
    FeedbackManager* feedbackManager = nullptr;
    Data::CurrencyConfigData* currencyConfigData = nullptr;
    platform::Handle<platform::audio::AudioListener> audioListener;
    Data::CrossVersionData* crossVersionData = nullptr;
    League::LeagueConfigData* leagueConfigData = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    Raid::RaidConfigData* raidConfigData = nullptr;

    // The run's container, set in Setup, for code outside injection; null before.
    static Corvane::InjectionFramework::DiContainer* DiContainer() { return s_DiContainer; }
    // The override file handed to the remote configuration it makes (the app's --config).
    static void SetRemoteConfigOverrideFile(std::optional<std::filesystem::path> file);

    PlayerModel* GetPlayerModel() const { return playerModel; }
    League::LeagueModel* GetLeagueModel() const { return leagueModel; }

protected:
    void Setup() override;
    void PostSetup() override;
    void PreDestroy() override;

private:
    template <class T> void BindAsset(T* asset, const char* field);

    static inline Corvane::InjectionFramework::DiContainer* s_DiContainer = nullptr;
    static inline std::optional<std::filesystem::path> s_OverrideFile;

    PlayerModel* playerModel = nullptr;
    PurchaseManager* purchaseManager = nullptr;
    League::LeagueModel* leagueModel = nullptr;
    League::LeagueManager* leagueManager = nullptr;
};

} // namespace Project
