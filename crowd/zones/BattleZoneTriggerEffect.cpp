/*
 * Subscribes to the conquest event of a BattleZone found through its parents and plays the listed
 * bursts when it is raised; with no such zone it logs an error and stays unsubscribed.
 */
#include "crowd/zones/BattleZoneTriggerEffect.h"

#include "crowd/zones/BattleZone.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleBurst.h"

namespace Crowd {

void BattleZoneTriggerEffect::Awake() {
    BattleZone* zone = GetObject().GetComponentInParent<BattleZone>();
    if (!zone) {
        platform::log::Errorf("BattleZoneTriggerEffect '{}': no BattleZone above it", GetObject().Path());
        return;
    }
    m_Zone = zone;
    zone->OnConquered().Remove(m_Token);
    m_Token = zone->OnConquered().Add([this] { OnZoneConquered(); });
}

void BattleZoneTriggerEffect::OnDestroy() {
    // The handler captures this component, so it has to leave the event before the component goes.
    if (BattleZone* zone = m_Zone.Get()) zone->OnConquered().Remove(m_Token);
}

void BattleZoneTriggerEffect::OnZoneConquered() {
    for (const auto& effect : onZoneConquered)
        if (platform::render::ParticleBurst* burst = effect.Get()) burst->Play();
}

} // namespace Crowd
