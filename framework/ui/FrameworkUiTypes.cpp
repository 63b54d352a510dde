/*
 * Registers the canvas types, the settings asset, the screen transitions and the demo types in one
 * registry, and reads the field that screens share.
 */
#include "framework/ui/FrameworkUiTypes.h"

#include "framework/ui/ScreenTransitionTypes.h"
#include "platform/ui/UiContentTypes.h"

#include "framework/ui/UISettings.h"
#include "framework/ui/UiFrameDemo.h"

namespace Corvane::UIFramework {

using platform::resources::FieldReader;

// RegisterScreen runs this before a screen's own reader, so that reader can rely on the transition
// field having been read.
void ReadScreenFields(UIScreenBase& screen, FieldReader& fields) {
    fields.ReadRef("transition", screen.transition);
}

void RegisterFrameworkUiTypes(platform::resources::ComponentRegistry& registry) {
    // Screens describe their visuals with the canvas components.
    platform::ui::RegisterUiTypes(registry);
    registry.RegisterAsset<UISettings>("UISettings", &UISettings::Read);
    RegisterScreenTransitionTypes(registry);
    RegisterUiFrameDemoTypes(registry);
}

} // namespace Corvane::UIFramework
