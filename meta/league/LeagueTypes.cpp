#include "meta/league/LeagueTypes.h"

namespace League {

void RegisterLeagueTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace League
