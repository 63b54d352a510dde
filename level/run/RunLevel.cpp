#include "level/run/RunLevel.h"

#include "level/build/LevelManager.h"
#include "shell/config/RemoteConfigManager.h" // LevelManager.h lists this dependency incomplete

namespace Level {
namespace {

// Forwards to LevelManager::instance, looked up on every call: the builder comes and goes with
// the game scene.
class SceneLevel final : public IRunLevel {
public:
    void Init() override { LevelManager::instance->Init(); }
    void BuildLevel(int levelNumber) override { LevelManager::instance->BuildLevel(levelNumber); }
    void ClearLevel() override { LevelManager::instance->ClearLevel(); }
    void LevelUp() override { LevelManager::instance->LevelUp(); }
    std::span<Crowd::IGuyController* const> GoodGuys() const override {
        return LevelManager::instance->goodGuys;
    }
    std::span<Crowd::IGuyController* const> BadGuys() const override {
        return LevelManager::instance->badGuys;
    }
};

SceneLevel g_SceneLevel;
IRunLevel* g_Bound = nullptr;

} // namespace

IRunLevel* IRunLevel::Get() {
    if (g_Bound) return g_Bound;
    return LevelManager::instance ? &g_SceneLevel : nullptr;
}

void IRunLevel::Bind(IRunLevel* level) {
    g_Bound = level;
}

} // namespace Level
