/*
 * Builds the player data from the project container when the game scene wakes, then runs the
 * stored hook on this object. SetOnWake has to be called before the scene wakes for its hook to
 * run. Missing bindings or a missing gem currency are only logged, so the hook runs in those cases
 * too.
 */
#include "shell/boot/GameScenePlaceholder.h"

#include "framework/di/ProjectContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/save/SaveManager.h"

namespace Boot {

namespace {
// A function-local static is built on first use, so the hook can be stored however early SetOnWake
// is called.
GameScenePlaceholder::Hook& StoredHook() {
    static GameScenePlaceholder::Hook hook;
    return hook;
}

Pelquor::Core::Save::SaveManager* FindSaveManager(platform::Engine& engine) {
    for (platform::Object* root : engine.Scenes().PersistentScene().RootObjects())
        if (auto* found = root->GetComponentInChildren<Pelquor::Core::Save::SaveManager>(true)) return found;
    return nullptr;
}
} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// QvPlayerData, and the unique_ptr member needs the complete type to delete it.
GameScenePlaceholder::GameScenePlaceholder() = default;
GameScenePlaceholder::~GameScenePlaceholder() = default;

void GameScenePlaceholder::SetOnWake(Hook hook) {
    StoredHook() = std::move(hook);
}

void GameScenePlaceholder::Awake() {
    platform::log::Infof("Boot: game scene '{}' woke", GetObject().GetScene().Name());
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    if (!container.Has<PlayerModel>() || !container.Has<Data::CrossVersionData>()) {
        platform::log::Error("GameScenePlaceholder: no project scope (player model, cross-version data); "
                             "the player data is not loaded");
    } else if (const Data::CurrencyData* gem = container.Get<Data::CrossVersionData>().GemCurrency) {
        Pelquor::Core::Save::SaveManager* saves = FindSaveManager(GetEngine());
        // The callback keeps a handle and tests it on each call, so saving is skipped when there
        // is no save manager to reach.
        platform::Handle<Pelquor::Core::Save::SaveManager> savesHandle(saves);
        m_PlayerData = std::make_unique<QvPlayerData>(container.Get<PlayerModel>(), *gem, [savesHandle] {
            if (auto* s = savesHandle.Get()) s->SaveDirty();
        });
    } else {
        platform::log::Error("GameScenePlaceholder: the cross-version data names no gem currency");
    }
    if (const Hook& hook = StoredHook()) hook(GetObject());
}

} // namespace Boot
