/*
 * Ties a list of particle bursts to the conquest event of a parent zone, holding the zone and the
 * subscription token from Awake to OnDestroy.
 */
#pragma once
// Victory particles of a zone, played at its conquest.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::render {
class ParticleBurst;
}

namespace Crowd {

class BattleZone;

class BattleZoneTriggerEffect final : public platform::Component {
public:
    // Empty handles are allowed and skipped.
    std::vector<platform::Handle<platform::render::ParticleBurst>> onZoneConquered;

    void OnZoneConquered();

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Handle<BattleZone> m_Zone;
    Qor::Event<>::Token m_Token = 0;
};

} // namespace Crowd
