#pragma once
// The bounce of a look when its unit is reset: the scale falls from default + offset back to
// the default with an ease-out bounce, then the component turns itself off.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Crowd {

class GuyController;

class SpawnAnimation final : public platform::Component {
public:
    // Template values.
    float duration = 0.4f;
    float scaleOffset = 0.3f;

    void Play();
    bool Playing() const { return Enabled(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Ancestors on the unit itself: they live as long as this part, and pool returns renew
    // handles, so plain pointers are the stable link.
    GuyController* m_Guy = nullptr;
    Qor::Event<>::Token m_Token = 0;
    platform::Vec3 m_DefaultScale{1, 1, 1};
    platform::Vec3 m_MaxScale{1, 1, 1};
    float m_TimePassed = 0;
};

} // namespace Crowd
