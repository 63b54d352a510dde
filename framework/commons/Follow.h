#pragma once
// Keeps its object at the offset from a target that it had at wake-up, on the axes that follow;
// the others stay at the wake-up position. A constrained axis only ever moves one way.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Object;
}

namespace LudrekVantorel::Commons::Miscellaneous {

enum class UpdateMode { EachFrame = 0, EachPhysicsStep = 1, AfterFrame = 2 };
enum class AxisConstrain { Always = 0, GreaterThan = 1, LessThan = 2 };

class Follow : public platform::Component {
public:
    Follow() = default;
    explicit Follow(platform::Object* target) : m_target(target) {}

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Follows `target` from now on, keeping the offset the two have now.
    void SetTarget(platform::Object* target);
    void ToInitialPos();

    AxisConstrain xConstrain() const { return m_xConstrain; }
    AxisConstrain yConstrain() const { return m_yConstrain; }
    AxisConstrain zConstrain() const { return m_zConstrain; }
    void xConstrain(AxisConstrain c) { m_xConstrain = c; }
    void yConstrain(AxisConstrain c) { m_yConstrain = c; }
    void zConstrain(AxisConstrain c) { m_zConstrain = c; }
    bool followX() const { return m_followX; }
    bool followY() const { return m_followY; }
    bool followZ() const { return m_followZ; }
    void followX(bool on) { m_followX = on; }
    void followY(bool on) { m_followY = on; }
    void followZ(bool on) { m_followZ = on; }
    platform::Vec3 Offset() const { return m_offset; }
    platform::Vec3 InitialPos() const { return m_initialPos; }

    // Editor fields, written by the template reader before wake-up.
    UpdateMode m_updateMode = UpdateMode::AfterFrame;
    platform::Handle<platform::Object> m_target;
    AxisConstrain m_xConstrain = AxisConstrain::Always;
    AxisConstrain m_yConstrain = AxisConstrain::Always;
    AxisConstrain m_zConstrain = AxisConstrain::Always;
    bool m_followX = false, m_followY = false, m_followZ = false;

private:
    void Apply();

    platform::Vec3 m_initialPos;
    platform::Vec3 m_offset;
    bool m_warned = false;
};

} // namespace LudrekVantorel::Commons::Miscellaneous
