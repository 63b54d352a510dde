#pragma once
// A steady stream from the particle burst on the same object: `rate` particles a second while
// `emitting`, each from a random point within `spread` of the object's place (a flame's
// flicker, a cloud's rain, a gust's dust).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::render {
class ParticleBurst;
}

namespace Powers {

class EffectEmitter final : public platform::Component {
public:
    // Template values.
    float rate = 20;
    float spread = 0;
    bool emitting = true;

    void Awake() override;
    void Update() override;

private:
    platform::Handle<platform::render::ParticleBurst> m_Burst;
    platform::Vec3 m_Home;
    float m_Owed = 0;
};

// Shrinks (or grows) its object's scale to `endScale` over `duration` seconds of game time
// from its activation, then deactivates it: a bolt that flashes and goes.
class EffectFade final : public platform::Component {
public:
    // Template values.
    float duration = 0.3f;
    platform::Vec3 endScale;

    void OnEnable() override;
    void Update() override;

private:
    platform::Vec3 m_StartScale{1, 1, 1};
    float m_Age = 0;
    bool m_Started = false;
};

} // namespace Powers
