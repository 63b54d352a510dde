#pragma once
// The water power's rain cloud (template "Powers/WaterEffect"), placed over the battle's enemy
// nearest the world origin at each battle start. It swells over that spot, rains for a few
// seconds while its sound swells and fades, then thins away; the object stays under the debris
// node until the level is cleared. The size the powers pass is not used: the cloud's own model
// sets its size.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::audio {
class AudioSource;
}
namespace platform::render {
class ParticleBurst;
}

namespace Powers {

class EffectEmitter;

class WaterScript final : public platform::Component {
public:
    static constexpr float SwellSeconds = 1;
    static constexpr float RainSeconds = 2;
    static constexpr float FadeSeconds = 1;
    static constexpr float LifeSeconds = SwellSeconds + RainSeconds + FadeSeconds;

    // Template values.
    float distance = 0;
    platform::Handle<platform::Object> model;
    platform::Handle<EffectEmitter> party;

    void Init(const platform::Vec3& position, float size);
    float Age() const { return m_Age; }
    bool Raining() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    void SetModelScale(float scale);

    platform::Handle<platform::audio::AudioSource> audioSource;
    platform::Vec3 m_ModelScale{1, 1, 1};
    float m_Age = -1;
    bool m_Sized = false;
};

} // namespace Powers
