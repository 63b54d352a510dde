/*
 * Answers cohort questions by asking Brindle on each call, with nothing cached here, and a player
 * without a cohort matches no name.
 */
#include "shell/player/QvCohorts.h"

#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerDataHost.h"

bool QvCohorts::Is(std::string_view name) {
    std::optional<std::string> cohort = Brindle::GetPlayerCohort();
    return cohort && *cohort == name;
}

bool QvCohorts::ContainsString(std::string_view text) {
    std::optional<std::string> cohort = Brindle::GetPlayerCohort();
    // An empty `text` matches any cohort, as find returns 0.
    return cohort && cohort->find(text) != std::string::npos;
}

bool QvCohorts::SurvivalAvailable() {
    return QvPlayerDataHost::Get().SurvivalEnabled();
}
