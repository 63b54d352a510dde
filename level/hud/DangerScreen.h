#pragma once
// The survival danger vignette: pulses harder and faster as the own crowd shrinks to 10 units
// and below, and fades out at the level end.
#include "framework/util/Event.h"
#include "level/hud/ViewScript.h"

namespace platform::ui {
class CanvasGroup;
}
namespace Crowd {
class IGuyController;
}

namespace Level::Hud {

class DangerScreen final : public ViewScript {
public:
    static DangerScreen* view() { return s_view.Get(); }

    struct Targets {
        float high = 0;
        float low = 0;
        float speed = 0;
    };
    // The pulse's targets for a crowd of `units`.
    static Targets ForCrowd(int units);

    platform::Handle<platform::ui::CanvasGroup> canvasGroup;
    float angle = 0;
    float speed = 0;
    float speedTarget = 0;
    float low = 0;
    float high = 0;
    float lowTarget = 0;
    float highTarget = 0;

    // The vignette's alpha as last set (also without a canvas group).
    float Alpha() const { return m_Alpha; }

    void UpdateDanger();
    void DangerDone();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<DangerScreen> s_view;
    float m_Alpha = 0;
    Qor::Event<>::Token m_CrowdToken = 0;
    Qor::Event<Crowd::IGuyController&>::Token m_DieToken = 0;
};

} // namespace Level::Hud
