/*
 * Registers the three motion components by name, each with a function that copies template fields
 * into a new component's members. Enum members are read through the name tables, which pair the
 * text in a template with its enumerator. The key strings are a data format: renaming one here,
 * even to correct its spelling, disconnects existing templates from the member.
 */
#include "framework/commons/MotionTypes.h"

#include "framework/commons/AutoRotator.h"
#include "framework/commons/Follow.h"
#include "framework/commons/Motor.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

#include <array>

namespace {
using namespace LudrekVantorel::Commons::Miscellaneous;
using platform::resources::EnumName;

// A new enumerator needs a row here and a larger array count before templates can name it.
constexpr std::array<EnumName<Axis>, 3> kAxes{{{"x", Axis::x}, {"y", Axis::y}, {"z", Axis::z}}};
constexpr std::array<EnumName<UpdateMode>, 3> kUpdateModes{{{"EachFrame", UpdateMode::EachFrame},
                                                            {"EachPhysicsStep", UpdateMode::EachPhysicsStep},
                                                            {"AfterFrame", UpdateMode::AfterFrame}}};
constexpr std::array<EnumName<AxisConstrain>, 3> kConstrains{{{"Always", AxisConstrain::Always},
                                                              {"GreaterThan", AxisConstrain::GreaterThan},
                                                              {"LessThan", AxisConstrain::LessThan}}};
} // namespace

void RegisterCommonsMotionTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<AutoRotator>("AutoRotator", [](AutoRotator& r, FieldReader& f) {
        f.Read("rotationSpeed", r._rotationSpeed);
        f.Read("axis", r._axis, kAxes);
    });
    // The target is read as a reference into a handle; Follow::Awake later measures the offset
    // from it, so the reading has to come first.
    registry.Register<Follow>("Follow", [](Follow& c, FieldReader& f) {
        f.Read("updateMode", c.m_updateMode, kUpdateModes);
        f.ReadRef("target", c.m_target);
        f.Read("xConstrain", c.m_xConstrain, kConstrains);
        f.Read("yConstrain", c.m_yConstrain, kConstrains);
        f.Read("zConstrain", c.m_zConstrain, kConstrains);
        f.Read("followX", c.m_followX);
        f.Read("followY", c.m_followY);
        f.Read("followZ", c.m_followZ);
    });
    // The reads write members directly and bypass the setters, so Validate runs last to raise
    // negative speeds and times to 0. Calling it earlier would check only the defaults.
    registry.Register<Motor>("Motor", [](Motor& m, FieldReader& f) {
        f.Read("speed", m._speed);
        f.Read("secondsToSpeed", m._secondsToSpeed);
        f.Read("secondsToStop", m._secondsToStop);
        f.Read("forwardAllign", m._forwardAllign);
        f.Read("moveAlongForward", m._moveAlongForward);
        f.Read("maxDegreesDelta", m._maxDegreesDelta);
        f.Read("freezePositionX", m._freezePositionX);
        f.Read("freezePositionY", m._freezePositionY);
        f.Read("freezePositionZ", m._freezePositionZ);
        m.Validate();
    });
}
