#pragma once
// The animated body of bosses and large knights, played by an animator: an idle and a walk
// cycle chosen by the "Speed" parameter (a large knight's pace), and the slash clips. An attack
// sets off one of the theme's slashes and the unit's combat effects and shock wave; further
// attacks are ignored until the clip's end event (AttackDone).
#include "level/build/LevelTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <span>
#include <string_view>

namespace platform::tween {
class Animator;
}

namespace Crowd {

class GuyController;

class CuteBossScript final : public platform::Component {
public:
    static constexpr std::string_view kIdle = "Idle";
    static constexpr std::string_view kWalk = "Walk";
    static constexpr std::string_view kSpeed = "Speed";
    // Below this "Speed" the body stands.
    static constexpr float kWalkThreshold = 0.05f;

    // Template values: the length of each slash clip and of one walk cycle, and the node the
    // clips swing (the weapon arm).
    float attackSeconds = 0.6f;
    float walkSeconds = 0.5f;
    platform::Handle<platform::Object> arm;

    // The unit wearing the body (set when the look is put on, cleared when it comes off).
    GuyController* guy = nullptr;

    // "Slash" and the slashes the theme adds.
    static std::span<const std::string_view> AttackChoices(ThemeType theme);

    void Init() { m_Attacking = false; }
    void Attack();
    // The slash clip's end event.
    void AttackDone() { m_Attacking = false; }
    void SetSpeed(float speed);
    // Freezing stops the body and its animator.
    void SetBodyEnabled(bool enabled);

    bool Attacking() const { return m_Attacking; }
    std::string_view LastTrigger() const { return m_LastTrigger; }
    int Attacks() const { return m_Attacks; }
    // Where the idle cycle started, in [0, 1): bodies side by side are out of step.
    float CyclePhase() const { return m_CyclePhase; }
    platform::tween::Animator* CuteAnimator() const { return m_Animator; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void BuildAnimator();
    void PoseArm(platform::Vec3 axis, float degrees);

    // Parts of this look: they live as long as it does.
    platform::tween::Animator* m_Animator = nullptr;
    platform::Object* m_Arm = nullptr;
    platform::Quat m_ArmRest;
    std::string_view m_LastTrigger;
    float m_CyclePhase = 0;
    int m_Attacks = 0;
    bool m_Attacking = false;
};

} // namespace Crowd
