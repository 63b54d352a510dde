#include "app/GameTypes.h"

#include "framework/commons/CommonsTypes.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/util/UtilTypes.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/ui/UiContentTypes.h"
#include "shell/boot/ShellBootTypes.h"
#include "shell/debug/ShellDebugTypes.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/flow/ShellFlowTypes.h"
#include "shell/player/ShellPlayerTypes.h"

namespace app {

void RegisterGameTypes(platform::resources::ComponentRegistry& registry) {
    platform::physics::RegisterPhysicsTypes(registry);
    platform::render::RegisterRenderTypes(registry);
    platform::ui::RegisterUiTypes(registry);
    RegisterFrameworkUtilTypes(registry);
    RegisterFrameworkCommonsTypes(registry);
    Corvane::UIFramework::RegisterFrameworkUiTypes(registry);
    RegisterShellPlayerTypes(registry);
    RegisterShellFeedbackTypes(registry);
    RegisterShellBootTypes(registry);
    RegisterShellDebugTypes(registry);
    RegisterShellFlowTypes(registry);
}

} // namespace app
