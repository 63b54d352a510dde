#include "original/chestroom/ChestRoomTypes.h"

namespace Original {

void RegisterChestRoomTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Original
