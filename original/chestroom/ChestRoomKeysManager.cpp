/*
 * Keeps two numbers in the preferences, the keys held and the level of the last one collected, and
 * answers from them whether a key may appear and whether the room may open. No copy is held in
 * memory, so each question reads the store afresh. On waking, the first manager also builds the
 * room's panel, links it back to itself and passes it through injection.
 */
#include "original/chestroom/ChestRoomKeysManager.h"

#include "framework/di/InjectionExtensions.h"
#include "original/chestroom/ChestRoomAdapter.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvPlayerDataHost.h"

#include <exception>

namespace Original {

using platform::storage::PlayerPrefs;

int ChestRoomKeysManager::CurrentKeys() {
    return PlayerPrefs::GetInt(TOTAL_COLLECTED_KEY, 0);
}

int ChestRoomKeysManager::LastCollectedKeyLevel() {
    return PlayerPrefs::GetInt(LAST_COLLECTED_KEY_LEVEL, 0);
}

void ChestRoomKeysManager::SetKeys(int keys) {
    PlayerPrefs::SetInt(TOTAL_COLLECTED_KEY, keys);
}

// With nothing collected yet the first key can show at level 2. After one collected at level 5,
// the next waits for 5 + 2 = 7. Players in the Counter188 cohort get none.
bool ChestRoomKeysManager::ShouldSpawnKey(int currentLevel) const {
    if (QvPlayerDataHost::Get().SelfPlaying()) return false;
    return !QvCohorts::Is(QvCohorts::Counter188) && currentLevel >= kFirstKeyLevel &&
           currentLevel >= LastCollectedKeyLevel() + LevelsToWait;
}

void ChestRoomKeysManager::ComputeKeyCollected(int currentLevel) {
    PlayerPrefs::SetInt(LAST_COLLECTED_KEY_LEVEL, currentLevel);
    SetKeys(CurrentKeys() + 1);
    // Raised after both values are stored, so a listener that reads CurrentKeys gets the new
    // count.
    OnKeyCollected.Raise();
}

bool ChestRoomKeysManager::HasEnoughKey() const {
    return !QvPlayerDataHost::Get().SelfPlaying() && CanOpenChestRoom();
}

// The last collected level stays, so the wait between keys still applies after a reset.
void ChestRoomKeysManager::ResetKeys() {
    SetKeys(0);
}

// Sets the count and does not add to it: with 3 needed, a player holding 5 ends up with 3.
void ChestRoomKeysManager::FillKeys() {
    SetKeys(KeysNeededToOpen);
}

void ChestRoomKeysManager::Awake() {
    if (s_instance && s_instance.Get() != this) {
        GetEngine().Destroy(&GetObject());
        return;
    }
    s_instance = this;
    // A manager without a template still counts keys; Panel then returns null.
    if (chestRoomPanel.empty()) return;
    platform::Object* panel =
        GetEngine().Service<platform::resources::Resources>().Instantiate(chestRoomPanel, &GetObject());
    ChestRoomAdapter* adapter = panel ? panel->GetComponent<ChestRoomAdapter>() : nullptr;
    if (!adapter) {
        platform::log::Errorf("ChestRoomKeysManager on '{}': the template '{}' has no ChestRoomAdapter",
                              GetObject().Path(), chestRoomPanel);
        return;
    }
    adapter->SetKeysManager(this);
    m_Panel = adapter;
    // The scene's installer injected this manager before it woke, so the panel made here
    // missed that pass: its video entry needs the player the same way.
    if (_gameFsm) {
        try {
            Corvane::InjectionFramework::InjectionExtensions::Inject(*panel);
        } catch (const std::exception& e) {
            // A failed injection is logged and goes no further, and the panel stays linked to this
            // manager.
            platform::log::Exception(e.what());
        }
    }
}

void ChestRoomKeysManager::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

} // namespace Original
