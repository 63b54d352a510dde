/*
 * Builds the boss body's animator in code and swings one arm node from its clip callbacks. Awake
 * stores the arm's rest rotation and creates the states, SetSpeed moves the body between idle and
 * walk, and Attack fires the trigger of a slash picked from the theme's list. m_Attacking blocks
 * further attacks from that moment until the clip's end callback, Init or OnDisable clears it.
 */
#include "crowd/looks/CuteBossScript.h"

#include "crowd/units/GuyController.h"
#include "level/build/ThemeManager.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/tween/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Crowd {

namespace {
using namespace std::string_view_literals;
using platform::tween::Animator;
// Each theme's list may only name slashes that are also in kAllSlashes, because BuildAnimator
// creates states and triggers from that list alone.
constexpr std::array kPlain{"Slash"sv};
constexpr std::array kBasic{"Slash"sv, "SlashCrouch"sv};
constexpr std::array kDesert{"Slash"sv, "SlashJump"sv, "SlashCrouch"sv};
constexpr std::array kViking{"Slash"sv, "SlashJump"sv, "SlashCrouch"sv, "Slash360"sv};
constexpr std::array kSnowy{"Slash"sv, "Slash360"sv, "SlashJump"sv};
constexpr std::array kPlastic{"Slash"sv, "SlashCrouch"sv, "Slash360"sv};
constexpr std::array kAllSlashes{"Slash"sv, "SlashCrouch"sv, "SlashJump"sv, "Slash360"sv};

constexpr platform::Vec3 kSwingAxis{1, 0, 0};
constexpr platform::Vec3 kSpinAxis{0, 0, 1};
constexpr float kWalkSwingDegrees = 25;

// A slash over its clip: wind up behind, strike through, settle back.
float SlashAngle(float t, float windUp, float strike) {
    // The three pieces meet at their ends. With a wind-up of 70 and a strike of 80, the angle runs
    // from 0 to -70 at t = 0.35, passes 5 at 0.525, reaches 80 at 0.7 and is back at 0 at t = 1.
    if (t < 0.35f) return -windUp * (t / 0.35f);
    if (t < 0.7f) return -windUp + (windUp + strike) * ((t - 0.35f) / 0.35f);
    return strike * (1 - (t - 0.7f) / 0.3f);
}
} // namespace

std::span<const std::string_view> CuteBossScript::AttackChoices(ThemeType theme) {
    switch (theme) {
    case ThemeType::Basic:
        return kBasic;
    case ThemeType::Desert:
        return kDesert;
    case ThemeType::Viking:
        return kViking;
    case ThemeType::Snowy:
        return kSnowy;
    case ThemeType::Plastic:
        return kPlastic;
    default:
        return kPlain;
    }
}

void CuteBossScript::Awake() {
    m_Arm = arm.Get();
    // Taken before any clip has posed the arm; a rotation read in mid-swing would tilt every later
    // pose.
    if (m_Arm) m_ArmRest = m_Arm->GetTransform().LocalRotation();
    m_Animator = GetComponent<Animator>();
    if (!m_Animator) m_Animator = GetObject().AddComponent<Animator>();
    BuildAnimator();
}

void CuteBossScript::BuildAnimator() {
    Animator& a = *m_Animator;
    a.AddState(std::string(kIdle), 1.0f, true);
    a.AddState(std::string(kWalk), std::max(walkSeconds, 0.05f), true);
    a.AddParameter(std::string(kSpeed), Animator::ParameterType::Float);
    a.OnSample(kIdle, [this](float) { PoseArm(kSwingAxis, 0); });
    a.OnSample(kWalk, [this](float t) {
        // Pace scales the swing up to its full 25 degrees: at speed 0.5 the peak, at t = 0.25, is
        // 12.5 degrees. Speeds above 1 swing no wider.
        const float pace = std::min(1.0f, m_Animator->GetFloat(kSpeed));
        PoseArm(kSwingAxis, kWalkSwingDegrees * pace * std::sin(2 * std::numbers::pi_v<float> * t));
    });
    // Both transitions use the same threshold with strict comparisons, so a speed of exactly
    // kWalkThreshold keeps the present state.
    a.AddTransition(kIdle, kWalk, {{std::string(kSpeed), Animator::ConditionMode::Greater, kWalkThreshold}});
    a.AddTransition(kWalk, kIdle, {{std::string(kSpeed), Animator::ConditionMode::Less, kWalkThreshold}});
    for (const std::string_view slash : kAllSlashes) {
        a.AddState(std::string(slash), attackSeconds, false);
        a.AddParameter(std::string(slash), Animator::ParameterType::Trigger);
        a.AddTransition({}, slash, {{std::string(slash), Animator::ConditionMode::If, 0}});
        a.AddTransition(slash, kIdle, {}, 1.0f);
        // This callback ends the attack; without it Attack would keep returning early after the
        // first slash.
        a.OnStateEnd(slash, [this] { AttackDone(); });
    }
    a.OnSample("Slash", [this](float t) { PoseArm(kSwingAxis, SlashAngle(t, 70, 80)); });
    a.OnSample("SlashCrouch", [this](float t) { PoseArm(kSwingAxis, SlashAngle(t, 40, 110)); });
    a.OnSample("SlashJump", [this](float t) { PoseArm(kSwingAxis, SlashAngle(t, 110, 110)); });
    a.OnSample("Slash360", [this](float t) { PoseArm(kSpinAxis, 360 * t); });
    a.SetDefaultState(kIdle);
}

// Sets the angle from the rest rotation instead of adding to the current one, so errors do not
// build up and 0 degrees is exactly the rest pose.
void CuteBossScript::PoseArm(platform::Vec3 axis, float degrees) {
    if (m_Arm) m_Arm->GetTransform().SetLocalRotation(m_ArmRest * platform::Quat::AngleAxis(degrees, axis));
}

void CuteBossScript::Start() {
    // Bodies side by side start their idle cycles at different points.
    m_CyclePhase = platform::Random::Value();
    // Keeps the phase in [0, 1) should the random value come out as 1.
    if (m_CyclePhase >= 1) m_CyclePhase = 0;
    if (m_Animator) m_Animator->Play(kIdle, 0, m_CyclePhase);
}

void CuteBossScript::OnDisable() {
    // A body frozen or put away mid-swing stands again and may attack anew.
    m_Attacking = false;
    if (!m_Animator) return;
    // A trigger set but not yet used would otherwise start a slash once the body runs again.
    for (const std::string_view slash : kAllSlashes)
        m_Animator->ResetTrigger(slash);
    m_Animator->Play(kIdle);
}

void CuteBossScript::SetBodyEnabled(bool enabled) {
    SetEnabled(enabled);
    if (m_Animator) m_Animator->SetEnabled(enabled);
}

void CuteBossScript::SetSpeed(float speed) {
    if (m_Animator) m_Animator->SetFloat(kSpeed, speed);
}

void CuteBossScript::Attack() {
    if (m_Attacking) return;
    m_Attacking = true;
    const auto choices = AttackChoices(ThemeManager::theme);
    const int pick = platform::Random::Range(0, static_cast<int>(choices.size()));
    // The clamp keeps the index inside the list even if the pick equals its size: with four
    // choices, 4 becomes 3.
    m_LastTrigger = choices[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(choices.size()) - 1))];
    ++m_Attacks;
    if (m_Animator) m_Animator->SetTrigger(m_LastTrigger);
    // A body that no unit wears still plays its slash, but without effects or push.
    if (GuyController* unit = guy) {
        unit->PlayCombatEffect();
        unit->Push();
    }
}

} // namespace Crowd
