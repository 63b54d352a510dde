#pragma once
// Counts the chest-room keys in the preferences store, decides whether a key shows on the
// track, and owns the chest room's panel, made from its template when the manager wakes.
#include "framework/di/InjectDescriptor.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/flow/GameFSM.h"

#include <string>
#include <string_view>

namespace Original {

class ChestRoomAdapter;

class ChestRoomKeysManager final : public platform::Component,
                                   public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(ChestRoomKeysManager, d) { d.Field(&ChestRoomKeysManager::_gameFsm); }

public:
    static constexpr std::string_view LAST_COLLECTED_KEY_LEVEL = "Tavik_Last_Collected_Key_Level";
    static constexpr std::string_view TOTAL_COLLECTED_KEY = "Tavik_Total_Collected_Key";
    static constexpr int LevelsToWait = 2;
    // Keys are shown from this level index on.
    static constexpr int kFirstKeyLevel = 2;

    // The first manager woken; a later one destroys its object.
    static ChestRoomKeysManager* Instance() { return s_instance.Get(); }

    // The room's template path; its root carries the ChestRoomAdapter.
    std::string chestRoomPanel;
    int KeysNeededToOpen = 3;
    Qor::Event<> OnKeyCollected;

    static int CurrentKeys();
    static int LastCollectedKeyLevel();

    bool ShouldSpawnKey(int currentLevel) const;
    void ComputeKeyCollected(int currentLevel);
    bool CanOpenChestRoom() const { return CurrentKeys() >= KeysNeededToOpen; }
    // As CanOpenChestRoom, but never while the creatives panel's self-playing entry is on.
    bool HasEnoughKey() const;
    void ResetKeys();
    // Enough keys to open the room (the debug entry).
    void FillKeys();

    ChestRoomAdapter* Panel() const { return m_Panel.Get(); }
    Game::Flow::GameFSM* Fsm() const { return _gameFsm; }

    void Awake() override;
    void OnDestroy() override;

private:
    static void SetKeys(int keys);

    static inline platform::Handle<ChestRoomKeysManager> s_instance;
    Game::Flow::GameFSM* _gameFsm = nullptr;
    platform::Handle<ChestRoomAdapter> m_Panel;
};

} // namespace Original
