/*
 * Drives a rain cloud through swelling, raining and thinning from a single clock, m_Age. A
 * negative age means idle; Init sets it to 0, and each FixedUpdate adds one step and picks the
 * phase from the total. Scale, volume and emission are all derived from that age, so the phases
 * need no state of their own.
 */
#include "crowd/powers/WaterScript.h"

#include "crowd/powers/EffectEmitter.h"
#include "crowd/powers/EffectSupport.h"
#include "framework/util/QvLerp.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace Powers {

namespace {
// A fraction of the authored scale: small enough to look gone, yet not zero.
constexpr float kThin = 0.01f;
}

void WaterScript::Awake() {
    audioSource = GetComponent<platform::audio::AudioSource>();
}

void WaterScript::Init(const platform::Vec3& position, float size) {
    (void)size;
    GetTransform().SetPosition(position);
    // The authored size is the full one; a second Init starts the swell again from it.
    if (const platform::Object* look = model.Get(); look && m_Age < 0 && !m_Sized) {
        m_ModelScale = look->GetTransform().LocalScale();
        m_Sized = true;
    }
    m_Age = 0;
    SetModelScale(kThin);
    Effects::StartSound(audioSource.Get());
}

bool WaterScript::Raining() const {
    const EffectEmitter* rain = party.Get();
    return rain && rain->emitting;
}

// Scales from the stored authored size, not the current one, so repeated calls do not compound.
void WaterScript::SetModelScale(float scale) {
    if (platform::Object* look = model.Get()) look->GetTransform().SetLocalScale(m_ModelScale * scale);
}

void WaterScript::FixedUpdate() {
    if (m_Age < 0) return;
    m_Age += Effects::FixedDt();
    const float t = m_Age;
    platform::audio::AudioSource* audio = audioSource.Get();
    const bool sounding = audio && audio->IsPlaying();
    EffectEmitter* rain = party.Get();
    if (t < SwellSeconds) {
        SetModelScale(QvLerp::EaseInOutCubic(kThin, 1, t, SwellSeconds));
        if (sounding) audio->SetVolume(QvLerp::EaseInOutCubic(0, 1, t, SwellSeconds));
        // Rain starts halfway through the swell, once the cloud has some body.
        if (rain) rain->emitting = t > 0.5f * SwellSeconds;
    } else if (t < SwellSeconds + RainSeconds) {
        SetModelScale(1);
        if (sounding) audio->SetVolume(1);
        if (rain) rain->emitting = true;
    } else if (t < LifeSeconds) {
        // Time within the fade: at age 3.25 this is 0.25.
        const float s = t - SwellSeconds - RainSeconds;
        SetModelScale(QvLerp::EaseInOutCubic(1, kThin, s, FadeSeconds));
        if (sounding) audio->SetVolume(QvLerp::EaseInOutCubic(1, 0, s, FadeSeconds));
        if (rain) rain->emitting = false;
    } else {
        // Back to idle, so later steps return at once and this ending runs once per Init.
        m_Age = -1;
        if (audio) audio->Stop();
        if (rain) rain->emitting = false;
        if (platform::Object* look = model.Get()) look->SetActive(false);
    }
}

} // namespace Powers
