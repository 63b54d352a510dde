#pragma once
// An archer's arrow: a two-segment arc toward a point near the target. It can hit units only
// on the falling half of its flight (its collider stops being a trigger there) and lies where
// it lands. It carries the faction of the unit it was shot at: that side is hurt.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "shell/flow/CrowdContracts.h"

namespace Crowd {

class GuyController;

class ArrowScript final : public platform::Component {
public:
    GuyFaction faction = GuyFaction::Bad;
    bool landed = false;
    bool activated = false;

    // Makes its small hit circle when the template has none.
    void Awake() override;
    void Init(GuyController& target);
    void FixedUpdate() override;
    float Duration() const { return m_Duration; }

private:
    void SetHits(bool hits);

    platform::Vec3 m_Start, m_Mid, m_End, m_Last;
    float m_Duration = 0;
    float m_StartTime = 0;
    bool m_Launched = false;
};

} // namespace Crowd
