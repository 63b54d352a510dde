/*
 * Links the power effects to the units, the clock, the sound switch and the power manager, and
 * holds no state of its own.
 */
#include "crowd/powers/EffectSupport.h"

#include "crowd/powers/PowerManager.h"
#include "crowd/units/GuyController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/player/PlayerModel.h"

namespace Powers::Effects {

Crowd::GuyController* UnitOf(const platform::physics::Collider2D& collider) {
    // The pools are asked first; the walk up the parents also covers units they don't know and
    // runs without pools.
    if (Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance())
        if (auto* guy = dynamic_cast<Crowd::GuyController*>(pools->GetGuyForCollider(collider))) return guy;
    return collider.GetObject().GetComponentInParent<Crowd::GuyController>();
}

bool SoundOn() {
    return AudioSwitches::Get().SoundOn();
}

float Now() {
    return static_cast<float>(platform::Engine::Get().GetTime().TimeSinceStart());
}

float FixedDt() {
    return platform::Engine::Get().GetTime().FixedDeltaTime();
}

bool StartSound(platform::audio::AudioSource* source) {
    if (!source || !source->Clip() || !SoundOn()) return false;
    // The source starts silent, so the caller has to raise the volume afterwards, as the boulder
    // does by speed and the flame by age.
    source->SetVolume(0);
    source->Play();
    return true;
}

void ReportDone(Crowd::GuyController* carrier) {
    if (!carrier) return;
    // Without a carrier or a manager there is nobody to tell, and the call does nothing.
    if (PowerManager* manager = PowerManager::Instance()) manager->PowerDone(*carrier);
}

} // namespace Powers::Effects
