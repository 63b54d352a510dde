#pragma once
// An archer's arrow: a two-segment arc along the bow's aim, as far as the target is (at least
// the minimum range). It can hit units only on the falling half of its flight (its collider
// stops being a trigger there) and lies where it lands. It carries the faction of the unit it
// was shot at: that side is hurt.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shell/flow/CrowdContracts.h"

namespace platform::render {
class MeshRenderer;
}

namespace Crowd {

class GuyController;

class ArrowScript final : public platform::Component {
public:
    // Template values: the shaft, pitched along the flight, and its colours when shot at an
    // enemy (good) or at an own unit (bad).
    platform::Handle<platform::render::MeshRenderer> model;
    platform::Color goodMaterial{0.95f, 0.85f, 0.4f, 1};
    platform::Color badMaterial{0.35f, 0.2f, 0.15f, 1};

    GuyFaction faction = GuyFaction::Bad;
    bool landed = false;
    bool activated = false;

    // The flight direction of an arrow whose node faces `forward`: across it, in the track's
    // plane ((f.y, -f.x) normalised; zero when it points straight at the camera).
    static platform::Vec2 FlightDirection(platform::Vec3 forward);
    // The rotation of a bow aiming along `direction` in the track's plane (up when zero).
    static platform::Quat AimedAlong(platform::Vec2 direction);

    // Makes its small hit circle when the template has none.
    void Awake() override;
    // Launches the arrow from where it stands along its node's aim (the bow's rotation).
    void Init(GuyController& target);
    void FixedUpdate() override;
    float Duration() const { return m_Duration; }
    platform::Vec3 EndPosition() const { return m_End; }

private:
    void SetHits(bool hits);

    // A part of the arrow: it lives as long as the arrow.
    platform::render::MeshRenderer* m_Model = nullptr;
    platform::Vec3 m_Start, m_Mid, m_End, m_Last;
    float m_Duration = 0;
    float m_StartTime = 0;
    bool m_Launched = false;
};

} // namespace Crowd
