/*
 * Subscribes to the emitter while enabled and hands particles to the spawner, with m_Listening
 * pairing each AddListener with one RemoveListener.
 */
#include "shell/monetization/rewards/ParticlesRewardReceiver.h"

namespace _Game::Common::Rewards::UI {

void ParticlesRewardReceiver::OnEnable() {
    // Without an emitter the flag stays false, so a later OnEnable can still subscribe.
    if (!m_RewardsEmitter || m_Listening) return;
    m_RewardsEmitter->AddListener(m_Type, *this);
    m_Listening = true;
}

void ParticlesRewardReceiver::OnDisable() {
    if (!m_RewardsEmitter || !m_Listening) return;
    m_RewardsEmitter->RemoveListener(m_Type, *this);
    m_Listening = false;
}

void ParticlesRewardReceiver::ReceiveParticles(platform::Vec3 origin, int amount) {
    if (::UI::TargetedParticleSpawner* spawner = m_Emitter.Get())
        spawner->EmitParticleAtPosition(origin, amount);
}

} // namespace _Game::Common::Rewards::UI
