/*
 * Runs one key pick-up: Start decides whether the key stays in the level, Update turns its model,
 * and a trigger contact with a good unit leads to Collect. The _collected flag stops both the spin
 * and further contacts until Init clears it. Collect gives the feedback first and reports the
 * level to the keys manager last.
 */
#include "original/chestroom/KeyCollectable.h"

#include "level/props/HapticManager.h"
#include "original/chestroom/ChestRoomKeysManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleBurst.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"

#include <cmath>

namespace Original {

void KeyCollectable::Awake() {
    if (!trigger) trigger = GetComponent<platform::physics::Collider2D>();
}

void KeyCollectable::Start() {
    if (platform::Object* glow = ParticleGlow.Get()) glow->SetActive(true);
    ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    // The null test comes first because ShouldSpawnKey needs the manager; without one the key is
    // hidden.
    const bool show =
        keys && !QvPlayerDataHost::Get().IsSurvival() && keys->ShouldSpawnKey(QvPlayerData::levelIndex());
    if (!show) GetObject().SetActive(false);
}

void KeyCollectable::Update() {
    if (_collected) return;
    if (platform::Object* spin = model.Get()) {
        // Wrapped at a full turn so the angle stays small: at 120 degrees per second, a 0.02 s
        // frame takes 359 to 1.4.
        m_Spin = std::fmod(m_Spin + spinDegreesPerSecond * GetEngine().GetTime().DeltaTime(), 360.0f);
        spin->GetTransform().SetLocalEulerAngles({0, 0, m_Spin});
    }
}

void KeyCollectable::OnDisable() {
    if (platform::render::ParticleBurst* burst = ParticleGetKey.Get()) burst->Clear();
}

void KeyCollectable::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (_collected) return;
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    // Contacts that yield no unit, or one that is not good, leave the key in place.
    Crowd::IGuyController* guy = pools ? pools->GetGuyForCollider(other) : nullptr;
    if (guy && guy->IsGood()) Collect();
}

void KeyCollectable::Collect() {
    if (HapticManager* haptics = HapticManager::Instance())
        haptics->Vibrate(HapticManager::Preset::MediumImpact);
    if (platform::audio::AudioSource* sound = audioSource.Get(); sound && AudioSwitches::Get().SoundOn())
        sound->Play();
    if (platform::Object* glow = ParticleGlow.Get()) glow->SetActive(false);
    if (platform::render::ParticleBurst* burst = ParticleGetKey.Get()) burst->Play();
    SetTriggerEnabled(false);
    // Set before the count so that a second unit in the same dispatch finds it taken.
    _collected = true;
    // Only the model is hidden: OnDisable clears the burst just started, so the object itself
    // stays active.
    if (platform::Object* spin = model.Get()) spin->SetActive(false);
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance())
        keys->ComputeKeyCollected(QvPlayerData::levelIndex());
}

void KeyCollectable::SetTriggerEnabled(bool enabled) {
    if (platform::physics::Collider2D* collider = trigger.Get()) collider->SetEnabled(enabled);
}

void KeyCollectable::Init(platform::Object& parent, platform::Vec3 position) {
    // Restores the trigger and model that Collect switched off; the spin goes on from its last
    // angle.
    _collected = false;
    SetTriggerEnabled(true);
    if (platform::Object* spin = model.Get()) spin->SetActive(true);
    GetObject().SetParent(&parent);
    GetTransform().SetPosition(position);
}

} // namespace Original
