#include "original/tutorial/TutorialTypes.h"

namespace Original {

void RegisterTutorialTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Original
