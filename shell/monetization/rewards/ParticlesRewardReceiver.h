/*
 * Declares the component that links a rewards emitter to a particle spawner for one reward kind.
 */
#pragma once
// Plays the particles of one reward kind that the emitter sends, toward its spawner's target.
#include "framework/di/InjectDescriptor.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/monetization/rewards/RewardsManager.h"
#include "shell/monetization/rewards/TargetedParticleSpawner.h"

namespace _Game::Common::Rewards::UI {

class ParticlesRewardReceiver final : public platform::Component,
                                      public IRewardReceiver,
                                      public Corvane::InjectionFramework::IInjectable {
    // The emitter arrives here or through SetEmitter, and must be set before OnEnable, which
    // otherwise subscribes to nothing.
    CORVANE_INJECTABLE(ParticlesRewardReceiver, d) { d.Field(&ParticlesRewardReceiver::m_RewardsEmitter); }

public:
    // Used both to subscribe and to unsubscribe, so it must not change while listening.
    ERewardConfigType m_Type = ERewardConfigType::Coins;
    platform::Handle<::UI::TargetedParticleSpawner> m_Emitter;

    void SetEmitter(IRewardsEmitter* emitter) { m_RewardsEmitter = emitter; }
    void OnEnable() override;
    void OnDisable() override;
    void ReceiveParticles(platform::Vec3 origin, int amount) override;

private:
    // Not owned; it must stay alive until OnDisable has unsubscribed.
    IRewardsEmitter* m_RewardsEmitter = nullptr;
    bool m_Listening = false;
};

} // namespace _Game::Common::Rewards::UI
