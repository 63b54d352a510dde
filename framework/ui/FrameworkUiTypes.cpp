#include "framework/ui/FrameworkUiTypes.h"

#include "framework/ui/UISettings.h"
#include "framework/ui/UiFrameDemo.h"

namespace Corvane::UIFramework {

using platform::resources::FieldReader;

void ReadScreenFields(UIScreenBase& screen, FieldReader& fields) {
    fields.ReadRef("transition", screen.transition);
}

void RegisterFrameworkUiTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<UISettings>("UISettings", &UISettings::Read);
    RegisterUiFrameDemoTypes(registry);
}

} // namespace Corvane::UIFramework
