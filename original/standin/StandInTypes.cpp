#include "original/standin/StandInTypes.h"

#include "crowd/powers/NullPowerManager.h"
#include "original/standin/OriginalGameStandIn.h"

namespace Original {

void RegisterStandInTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<OriginalGameStandIn>("Original.OriginalGameStandIn");
    registry.Register<Powers::NullPowerManager>("Powers.NullPowerManager");
}

} // namespace Original
