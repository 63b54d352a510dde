/*
 * Creates the shared hook set on first call, every hook unset.
 */
#include "crowd/zones/ZoneWorld.h"

namespace Crowd {

ZoneWorld& ZoneWorld::Current() {
    static ZoneWorld world;
    return world;
}

} // namespace Crowd
