#pragma once
// The defense wall's damage look: its segments fall one by one as its health drops (the lowest
// indices first), a hit on the segment that would fall next flashes and shakes it, and the
// destroyed wall hides whole with its collider off. It hears only its own building view.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <vector>

namespace LudrekVantorel::Commons::Shake {
class Shaker;
class ShakerPreset;
} // namespace LudrekVantorel::Commons::Shake
namespace platform::physics {
class Collider2D;
}
namespace platform::render {
class MeshRenderer;
}

namespace Raid {

class RaidBuildingView;

class DefenseWallViewController final : public platform::Component {
public:
    std::vector<platform::Handle<platform::render::MeshRenderer>> visualParts;
    platform::Handle<platform::Object> hitFX;
    platform::Handle<platform::Object> partDestroyedFX;
    platform::Handle<platform::physics::Collider2D> col;
    platform::Handle<RaidBuildingView> buildingController;

    void InitializeVisuals(float startLife);
    void TakeDamage(float newLife);
    void ForceRefreshVisualState();
    float NormalizedLife() const { return m_NormalizedLife; }
    int LastPartIndex() const { return m_LastPartIndex; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The segment count kept standing at this life: round(life × (N − 1)), halves to even.
    int Standing(float life) const;
    void Hit(int index);
    void Fall(int index);
    void Destroyed();

    float m_NormalizedLife = 1;
    int m_LastPartIndex = 0;
    platform::Color m_InitEmissionColor{0, 0, 0, 0};
    int m_DamagedToken = 0, m_DestroyedToken = 0;
};

// Shakes the scene's camera shaker each time its object is shown (effect objects use it).
class ShakeOnActivate final : public platform::Component {
public:
    const LudrekVantorel::Commons::Shake::ShakerPreset* preset = nullptr;
    platform::Handle<LudrekVantorel::Commons::Shake::Shaker> shaker;
    void OnEnable() override;
};

} // namespace Raid
