/*
 * Holds the single preferences store in a function-local pointer. Store opens it on demand, while
 * RetryIfDue and SaveBeforeQuit act only on a store that already exists, so neither opens the file
 * by itself.
 */
#include "platform/storage/PlayerPrefs.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <memory>

namespace platform::storage {
namespace {
std::unique_ptr<PreferencesStore>& Instance() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}
} // namespace

PreferencesStore& PlayerPrefs::Store() {
    auto& store = Instance();
    if (!store) store = std::make_unique<PreferencesStore>(DataFolder::Path() / "preferences.json");
    return *store;
}

void PlayerPrefs::RetryIfDue() {
    if (auto& store = Instance()) store->RetryIfDue();
}

void PlayerPrefs::SaveBeforeQuit() {
    auto& store = Instance();
    if (!store || store->Save()) return;
    log::Errorf("The preferences could not be saved to '{}' before quitting: this run's changes to them "
                "are lost",
                store->File().string());
}

// Destroys the store without saving it; references obtained from Store dangle afterwards.
void PlayerPrefs::Reset() {
    Instance().reset();
}

} // namespace platform::storage
