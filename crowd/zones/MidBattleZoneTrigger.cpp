/*
 * Looks up the pooled unit behind an entering collider and raises the event only when that unit is
 * a good one.
 */
#include "crowd/zones/MidBattleZoneTrigger.h"

#include "crowd/units/GuyController.h"

namespace Crowd {

void EngageZoneTrigger::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    IGuyPoolManager* pools = IGuyPoolManager::Instance();
    if (!pools) return;
    auto* guy = dynamic_cast<GuyController*>(pools->GetGuyForCollider(other));
    if (guy && guy->IsGood()) OnZoneEnter.Raise(*guy);
}

} // namespace Crowd
