#include "crowd/looks/CuteBossScript.h"

#include "crowd/units/GuyController.h"
#include "level/build/ThemeManager.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <array>

namespace Crowd {

namespace {
using namespace std::string_view_literals;
constexpr std::array kPlain{"Slash"sv};
constexpr std::array kBasic{"Slash"sv, "SlashCrouch"sv};
constexpr std::array kDesert{"Slash"sv, "SlashJump"sv, "SlashCrouch"sv};
constexpr std::array kViking{"Slash"sv, "SlashJump"sv, "SlashCrouch"sv, "Slash360"sv};
constexpr std::array kSnowy{"Slash"sv, "Slash360"sv, "SlashJump"sv};
constexpr std::array kPlastic{"Slash"sv, "SlashCrouch"sv, "Slash360"sv};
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

void CuteBossScript::Start() {
    m_CyclePhase = platform::Random::Value();
    if (m_CyclePhase >= 1) m_CyclePhase = 0;
}

void CuteBossScript::OnDisable() {
    // A body frozen or put away mid-swing must be able to attack again.
    CancelInvoke("AttackDone");
    m_Attacking = false;
}

void CuteBossScript::Attack() {
    if (m_Attacking) return;
    m_Attacking = true;
    const auto choices = AttackChoices(ThemeManager::theme);
    const int pick = platform::Random::Range(0, static_cast<int>(choices.size()));
    m_LastTrigger = choices[static_cast<size_t>(std::min(pick, static_cast<int>(choices.size()) - 1))];
    ++m_Attacks;
    Invoke("AttackDone", attackSeconds, [this] { AttackDone(); });
    if (GuyController* unit = guy) {
        unit->PlayCombatEffect();
        unit->Push();
    }
}

} // namespace Crowd
