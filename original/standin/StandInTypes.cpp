#include "original/standin/StandInTypes.h"

#include "original/standin/OriginalGameStandIn.h"

namespace Original {

void RegisterStandInTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<OriginalGameStandIn>("Original.OriginalGameStandIn");
}

} // namespace Original
