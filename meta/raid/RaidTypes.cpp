#include "meta/raid/RaidTypes.h"

namespace Raid {

void RegisterRaidTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Raid
