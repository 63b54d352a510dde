/*
 * Start passes a row of checks, stores the done flag, credits the listed currencies to the player
 * model and then asks a save manager to write the changed data. The early returns all come before
 * the flag is stored, so they leave it as it was.
 */
#include "shell/player/SeedingCurrency.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerModel.h"
#include "shell/save/SaveManager.h"

namespace {

// The original game's level index, stored by its player data on every change.
constexpr std::string_view kStoredLevelKey = "level";

// The project's save manager lives in the scene kept across loads.
Pelquor::Core::Save::SaveManager* ProjectSaveManager(platform::Engine& engine) {
    // The first manager in root order wins; with none found, the caller skips the save.
    for (platform::Object* root : engine.Scenes().PersistentScene().RootObjects())
        if (auto* found = root->GetComponentInChildren<Pelquor::Core::Save::SaveManager>(true)) return found;
    return nullptr;
}

} // namespace

void SeedingCurrency::Start() {
    using platform::storage::PlayerPrefs;
    if (!_playerModel || !_remoteConfigManager) {
        platform::log::Error(
            "SeedingCurrency: PlayerModel or RemoteConfigManager not injected; no starting grant");
        return;
    }
    std::shared_ptr<GameGlobalsRemote> globals = _remoteConfigManager->GetConfig<GameGlobalsRemote>();
    if (!globals || globals->preserveOriginalGame) return;
    // A missing key reads as 0, so a player with nothing stored passes just like one at index 0.
    if (PlayerPrefs::GetInt(kStoredLevelKey, 0) != 0) return;
    // The default of -1 tells a missing flag from a stored one; the 1 written below ends a later
    // start here.
    if (PlayerPrefs::GetInt(SEEDING_DONE, -1) >= 0) return;

    PlayerPrefs::SetInt(SEEDING_DONE, 1);
    for (const SeedingInfo& entry : _seedings) {
        // An entry's currency pointer defaults to null, which the dereference below could not
        // take.
        if (!entry.CurrencyData) continue;
        _playerModel->ChangeCurrency(
            *entry.CurrencyData, entry.Amount,
            TransactionInfo(TransactionPlacement::seeding, TransactionSubPlacement::Null));
    }
    platform::log::Infof("SeedingCurrency: starting grant of {} currencies made", _seedings.size());
    Pelquor::Core::Save::SaveManager* saves = saveManager ? saveManager : ProjectSaveManager(GetEngine());
    if (saves) saves->SaveDirty();
}
