/*
 * Opens on the trigger's Entered event, pays out once, and then swings the body and lid from a
 * timer. Init closes the chest and rewinds the timer, which allows another opening. Update does
 * nothing until Open has set the flag.
 */
#include "level/course/Chest.h"

#include "framework/commons/Interpolate.h"
#include "framework/util/Trigger2DListener.h"
#include "level/hud/GemUIAnimator.h"
#include "level/props/HapticManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleBurst.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;
using LudrekVantorel::Commons::Interpolation::LoopMode;

namespace {
constexpr platform::Vec3 kSwingAxis{1, 0, 0};

void Turn(const platform::Handle<platform::Object>& node, float degrees) {
    if (platform::Object* object = node.Get())
        object->GetTransform().SetLocalRotation(platform::Quat::AngleAxis(degrees, kSwingAxis));
}
} // namespace

void Chest::Awake() {
    if (!_trigger) _trigger = GetComponent<Trigger2DListener>();
    Trigger2DListener* trigger = _trigger.Get();
    if (!trigger) {
        platform::log::Errorf("Chest on '{}': no Trigger2DListener to open it", GetObject().Path());
        return;
    }
    // Remembers the listener actually subscribed to, because _trigger is public and may be pointed
    // elsewhere before OnDestroy removes the token.
    _subscribedTo = trigger;
    // Removing the old token first keeps a repeated Awake from subscribing twice, as the token
    // field holds only one.
    trigger->Entered.Remove(_token);
    _token = trigger->Entered.Add([this](platform::physics::Collider2D&) { Open(); });
}

void Chest::OnDestroy() {
    if (Trigger2DListener* trigger = _subscribedTo.Get()) trigger->Entered.Remove(_token);
    _subscribedTo.Reset();
}

void Chest::Init() {
    Turn(_root, 0);
    Turn(_top, 0);
    _timePassed = 0;
    _opened = false;
}

void Chest::Open() {
    // Later entries stop here, so a crowd passing through the sensor is paid once per Init.
    if (_opened) return;
    _opened = true;
    for (const auto& effect : _effects)
        if (platform::render::ParticleBurst* burst = effect.Get()) burst->Play();
    // The cohort gets late coins in place of the gem reward, not on top of it; the icons below fly
    // in both cases.
    if (QvCohorts::IsCounter187())
        QvPlayerData::set_collectedLateCoins(QvPlayerData::collectedLateCoins() + kLateCoins);
    else
        QvPlayerData::AddGems(QvGameGlobals::GetNewBalancingEndReward(QvPlayerData::level() + 1),
                              TransactionInfo::Null());
    if (auto* gems = Level::Hud::GemUIAnimator::instance()) gems->Blast(kBlastIcons);
    if (platform::audio::AudioSource* sound = audioSource.Get(); sound && AudioSwitches::Get().SoundOn())
        sound->Play();
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Vibrate();
}

// Computes the pose from the time since opening alone, so it does not depend on the frame rate.
// With the default values the body reaches -15 degrees at 0.2 s and is back at 0 by 0.4 s, while
// the lid starts at 0.1 s and settles at -110 degrees at 0.7 s.
void Chest::Pose(float seconds) {
    Turn(_root, Interpolate::Between(0.0f, _rootRotationDegrees)
                    .In(_rootRotationSpeed)
                    .WithExtraLoops(1, LoopMode::Reverse)
                    .At(seconds, false));
    Turn(_top, Interpolate::Between(0.0f, _topRotationDegrees)
                   .In(_topRotationSpeed)
                   .WithEase(Ease::EaseOutBounce)
                   .WithDelay(_rootRotationSpeed / 2)
                   .At(seconds, false));
}

void Chest::Update() {
    if (!_opened) return;
    // Posing before the time is added makes the first frame show the closed pose.
    Pose(_timePassed);
    _timePassed += GetEngine().GetTime().DeltaTime();
}
