/*
 * Drives two simple effects from frame time. EffectEmitter saves up fractions of particles and
 * emits whole ones, while EffectFade scales its object and then switches it off.
 */
#include "crowd/powers/EffectEmitter.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Powers {

void EffectEmitter::Awake() {
    m_Burst = GetComponent<platform::render::ParticleBurst>();
    m_Home = GetTransform().LocalPosition();
}

void EffectEmitter::Update() {
    platform::render::ParticleBurst* burst = m_Burst.Get();
    if (!burst || !emitting || rate <= 0) {
        m_Owed = 0;
        return;
    }
    // At rate 20 and 0.016 s a frame, 0.32 is added each time, so the first particle comes in the
    // fourth frame and 0.28 carries over.
    m_Owed += rate * GetEngine().GetTime().DeltaTime();
    // A long frame owes at most a second's worth.
    m_Owed = std::min(m_Owed, rate);
    platform::Transform& t = GetTransform();
    while (m_Owed >= 1) {
        m_Owed -= 1;
        if (spread > 0) {
            const float a = platform::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
            // The square root spreads the points evenly over the disc; a plain random radius would
            // crowd them at the centre.
            const float r = spread * std::sqrt(platform::Random::Value());
            t.SetLocalPosition(m_Home + platform::Vec3{r * std::cos(a), r * std::sin(a), 0});
        }
        burst->Emit(1);
    }
    // Back to the home place, so the object does not stay at the last random point.
    if (spread > 0) t.SetLocalPosition(m_Home);
}

void EffectFade::OnEnable() {
    // The scale is read at the first activation only; later ones would find it already faded.
    if (!m_Started) m_StartScale = GetTransform().LocalScale();
    m_Started = true;
    m_Age = 0;
    GetTransform().SetLocalScale(m_StartScale);
}

void EffectFade::Update() {
    m_Age += GetEngine().GetTime().DeltaTime();
    const float t = duration > 0 ? std::min(m_Age / duration, 1.0f) : 1.0f;
    GetTransform().SetLocalScale(platform::Vec3::Lerp(m_StartScale, endScale, t));
    if (t >= 1) GetObject().SetActive(false);
}

} // namespace Powers
