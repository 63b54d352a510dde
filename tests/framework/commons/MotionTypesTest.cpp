// Content can place followers, movers and spinners.
#include "framework/commons/MotionTypes.h"
#include "framework/commons/AutoRotator.h"
#include "framework/commons/Follow.h"
#include "framework/commons/Motor.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/support/ContentTest.h"

using namespace LudrekVantorel::Commons::Miscellaneous;

// Each test writes a template as JSON and instantiates it by name. The motion types must be
// registered before that, or their "type" strings could not be resolved.
class MotionTypesTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterCommonsMotionTypes(platform::resources::ComponentRegistry::Instance());
    }
};

TEST_F(MotionTypesTest, TemplateFieldsAndTheFollowedTarget) {
    // The target is a path that starts at the object holding the component: "../Leader" goes from
    // Camera up to the rig and down to its child Leader.
    Write("templates/Rig.json", R"({"children": [
        {"name": "Leader", "position": [0, 2, 0]},
        {"name": "Camera", "position": [1, 5, -10], "components": [
            {"type": "Follow", "target": "../Leader", "updateMode": "EachFrame", "followY": true,
             "yConstrain": "GreaterThan"}]},
        {"name": "Mover", "components": [
            {"type": "Motor", "speed": 3, "secondsToSpeed": -1, "forwardAllign": true, "freezePositionZ": true}]},
        {"name": "Spinner", "components": [{"type": "AutoRotator", "rotationSpeed": 45, "axis": "z"}]}]})");
    platform::Object* rig = resources->Instantiate("Rig");
    ASSERT_NE(rig, nullptr);
    // The components sit on children of the rig, so they are looked up through the hierarchy
    // rather than on the root.
    auto* follow = rig->GetComponentInChildren<Follow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->m_updateMode, UpdateMode::EachFrame);
    EXPECT_EQ(follow->yConstrain(), AxisConstrain::GreaterThan);
    // The reference was resolved before wake-up, so the offset is the one the template shows.
    EXPECT_EQ(follow->Offset(), (platform::Vec3{1, 3, -10}));
    auto* motor = rig->GetComponentInChildren<Motor>();
    EXPECT_FLOAT_EQ(motor->Speed(), 3);
    // The file says -1. Loading must not bypass the lower limit of 0 that code calling the setter
    // gets.
    EXPECT_EQ(motor->SecondsToSpeed(), 0); // clamped as the setter would
    EXPECT_TRUE(motor->ForwardAllign());
    EXPECT_TRUE(motor->_freezePositionZ);
    auto* spinner = rig->GetComponentInChildren<AutoRotator>();
    // Enumerators are matched by their exact names, here the lower-case "z".
    EXPECT_EQ(spinner->_axis, Axis::z);
    EXPECT_FLOAT_EQ(spinner->_rotationSpeed, 45);
}

TEST_F(MotionTypesTest, UnknownEnumNameIsAnError) {
    // An unknown name does not fall back to a default mode: the whole template is refused and
    // nothing is created.
    Write("templates/Bad.json", R"({"components": [{"type": "Follow", "updateMode": "Sometimes"}]})");
    EXPECT_EQ(resources->Instantiate("Bad"), nullptr);
    // The message names the field, which is what leads an author to the bad entry.
    EXPECT_TRUE(logs.Contains("updateMode", platform::log::Level::Error));
}
