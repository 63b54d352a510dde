#pragma once
// Stands on the root of the game scene until the game scope exists: when the scene wakes it
// creates the original game's player data over the project's player model (which imports the
// earlier app's "player.data" once per installation) and calls the app's hook, which puts
// something on screen. The game scope's run loop takes both over.
#include "platform/core/Component.h"

#include <functional>
#include <memory>

class QvPlayerData;

namespace Boot {

class GameScenePlaceholder final : public platform::Component {
public:
    using Hook = std::function<void(platform::Object& sceneRoot)>;

    GameScenePlaceholder();
    ~GameScenePlaceholder() override;

    // What the app shows in the game scene; empty for none.
    static void SetOnWake(Hook hook);

    void Awake() override;

private:
    std::unique_ptr<QvPlayerData> m_PlayerData;
};

} // namespace Boot
