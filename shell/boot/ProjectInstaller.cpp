/*
 * Composes the services of the project scope in two phases. Setup seeds the random generator,
 * binds the assets, creates the services and keeps pointers to four of them. PostSetup uses those
 * pointers to load the saved slots, so it must run after Setup. A missing asset is logged and
 * skipped, and the rest of the scope is still composed. PreDestroy withdraws the container that
 * Setup published through a static pointer.
 */
#include "shell/boot/ProjectInstaller.h"

#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UISettings.h"
#include "framework/util/RoutineRunner.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LeagueManager.h"
#include "shell/boot/LeagueModel.h"
#include "shell/boot/SingletonBridge.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/feedback/FeedbackManager.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/save/SaveManager.h"

#include <chrono>

namespace Project {

// Setup reads this once, when it makes the remote configuration, so a file set later has no effect
// on that scope.
void ProjectInstaller::SetRemoteConfigOverrideFile(std::optional<std::filesystem::path> file) {
    s_OverrideFile = std::move(file);
}

template <class T> void ProjectInstaller::BindAsset(T* asset, const char* field) {
    // Binding dereferences the pointer, so a null one has to stop here. The field name goes into
    // the log so that the template can be corrected.
    if (!asset) {
        platform::log::Errorf("ProjectInstaller: '{}' is not set in '{}'; its users will fail", field,
                              GetObject().Path());
        return;
    }
    BindObject(*asset);
}

void ProjectInstaller::Setup() {
    s_DiContainer = &GetBinding<Corvane::InjectionFramework::DiContainer>();
    platform::Engine& engine = GetEngine();
    engine.SetTargetFrameRate(kTargetFrameRate);
    // The millisecond of the local clock, as the game always seeded it (a locked seed wins).
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder keeps only the millisecond within the second: 1700000000123 gives the seed
    // 123, so there are 1000 possible seeds.
    platform::Random::InitState(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));

    BindAsset(feedbackManager, "feedbackManager");
    BindAsset(currencyConfigData, "currencyConfigData");
    BindAsset(audioListener.Get(), "audioListener");
    BindAsset(crossVersionData, "crossVersionData");
    BindAsset(leagueConfigData, "leagueConfigData");
    BindAsset(playerProfileData, "playerProfileData");
    BindAsset(raidConfigData, "raidConfigData");

    if (_uiSettings) {
        Corvane::UIFramework::UIFrame* frame = _uiSettings->BuildUIFrame(&GetObject());
        frame->Initialize();
        BindObject(*frame);
        // The screens made at start are injected with this scope, which walks no scene.
        QueueForInjection(frame->GetObject());
    } else {
        platform::log::Errorf("ProjectInstaller: '_uiSettings' is not set in '{}'; no UI frame",
                              GetObject().Path());
    }

    auto& remoteConfig = FromNew<RemoteConfigManager>();
    // The file is handed over right after the configuration is made, before any of the services
    // below exist.
    if (s_OverrideFile) remoteConfig.SetOverrideFile(*s_OverrideFile);
    FromNew<SingletonBridge>();
    // This pointer and the three kept below are dereferenced in PostSetup without a null check.
    purchaseManager = &FromNew<PurchaseManager>();
    FromNew<Corvane::SignalHub::SignalHub>();
    leagueManager = &FromNew<League::LeagueManager>();
    playerModel = &FromNew<PlayerModel>();
    leagueModel = &FromNew<League::LeagueModel>();

    // Made at the top level even while a template builds, so that it can outlive every scene.
    platform::Object* runnerObject = engine.CreateObject(Qor::RoutineRunner::kObjectName);
    if (runnerObject->Parent()) runnerObject->SetParent(nullptr, false);
    engine.Scenes().DontDestroyOnLoad(*runnerObject);
    BindObject(*runnerObject->AddComponent<Qor::RoutineRunner>());
    platform::log::Info("Boot: project scope set up");
}

void ProjectInstaller::PostSetup() {
    if (feedbackManager) feedbackManager->Initialize();
    Pelquor::Core::Save::SaveManager* saves = saveManager.Get();
    // Without a save manager the method ends here: neither model is loaded, the purchases are not
    // told that the player is ready, and no league is entered.
    if (!saves) {
        platform::log::Errorf(
            "ProjectInstaller: 'saveManager' is not set in '{}'; nothing is loaded or saved",
            GetObject().Path());
        return;
    }
    // The flag is inverted on its way to the model: a slot that was found gives Initialize(false),
    // a new player Initialize(true).
    saves->TryLoad(std::string(PlayerModel::kSaveKey), *playerModel, [this](bool loaded) {
        platform::log::Infof("Boot: \"player\" slot {}", loaded ? "loaded" : "not found: new player");
        playerModel->Initialize(!loaded);
    });
    // Store deliveries wait for the player's balances, which the load would overwrite.
    purchaseManager->OnPlayerReady();
    saves->TryLoad(std::string(League::LeagueModel::kSaveKey), *leagueModel, [this](bool loaded) {
        platform::log::Infof("Boot: \"league\" slot {}", loaded ? "loaded" : "not found: entering a league");
        if (!loaded) leagueManager->EnterLeague();
    });
}

void ProjectInstaller::PreDestroy() {
    // The static pointer is cleared only while it still names this scope's container, so a scope
    // set up later keeps its own.
    if (s_DiContainer == &Container()) s_DiContainer = nullptr;
}

} // namespace Project
