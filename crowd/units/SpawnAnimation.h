#pragma once
// The bounce of a look when its unit is reset: the scale falls from default + offset back to
// the default with an ease-out bounce, then the component turns itself off.
#include "crowd/units/LookPart.h"
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Crowd {

class GuyController;

class SpawnAnimation final : public LookPart {
public:
    // Template values.
    float duration = 0.4f;
    float scaleOffset = 0.3f;

    void Play();
    bool Playing() const { return Enabled(); }

    // Bounces at the resets of the unit wearing the look now.
    void Rebind() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unbind();

    // The wearer: the look lets go of it (Rebind) before it leaves the unit, and pool returns
    // renew handles, so a plain pointer is the stable link.
    GuyController* m_Guy = nullptr;
    Qor::Event<>::Token m_Token = 0;
    platform::Vec3 m_DefaultScale{1, 1, 1};
    platform::Vec3 m_MaxScale{1, 1, 1};
    float m_TimePassed = 0;
};

} // namespace Crowd
