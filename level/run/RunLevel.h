#pragma once
// The level builder as the run loop and its watchers use it. By default this is the scene's
// LevelManager; a test (or a stripped-down scene) binds another.
#include "shell/flow/CrowdContracts.h"

#include <span>

namespace Level {

class IRunLevel {
public:
    virtual ~IRunLevel() = default;
    // Chooses the level catalogue again (the remote settings have arrived).
    virtual void Init() = 0;
    virtual void BuildLevel(int levelNumber) = 0;
    virtual void ClearLevel() = 0;
    // Advances the survival section list.
    virtual void LevelUp() = 0;
    // The living units of the level.
    virtual std::span<Crowd::IGuyController* const> GoodGuys() const = 0;
    virtual std::span<Crowd::IGuyController* const> BadGuys() const = 0;

    // The bound builder, else the scene's LevelManager, else none.
    static IRunLevel* Get();
    // Not owned; null goes back to the scene's LevelManager.
    static void Bind(IRunLevel* level);
};

} // namespace Level
