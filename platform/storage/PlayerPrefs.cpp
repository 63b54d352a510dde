#include "platform/storage/PlayerPrefs.h"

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

void PlayerPrefs::Reset() {
    Instance().reset();
}

} // namespace platform::storage
