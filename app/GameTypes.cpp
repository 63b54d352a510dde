/*
 * Fills the caller's component registry by passing it through a flat run of registration
 * functions, from the platform's physics, rendering and UI through framework, shell, level and
 * crowd to the meta game. The registry is the one thing the calls here share, and what a module
 * adds is decided in its own function. Nothing is kept or returned, so whoever loads content has
 * to run this on the registry first.
 */
#include "app/GameTypes.h"

#include "crowd/looks/CrowdLookTypes.h"
#include "crowd/pools/InstallCrowd.h"
#include "crowd/powers/PowerContentTypes.h"
#include "crowd/zones/ZoneTypes.h"
#include "framework/commons/CommonsTypes.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/util/UtilTypes.h"
#include "level/adtest/AdTestTypes.h"
#include "level/build/LevelBuildTypes.h"
#include "level/course/CourseObstacleTypes.h"
#include "level/course/LevelCourseGateTypes.h"
#include "level/hud/LevelHudTypes.h"
#include "level/props/LevelPropTypes.h"
#include "level/run/LevelRunTypes.h"
#include "level/terrain/DiggingTypes.h"
#include "meta/castle/CastleTypes.h"
#include "meta/home/HomeTypes.h"
#include "meta/league/LeagueTypes.h"
#include "meta/raid/RaidTypes.h"
#include "original/analytics/AnalyticsTypes.h"
#include "original/chestroom/ChestRoomTypes.h"
#include "original/creatives/CreativesTypes.h"
#include "original/localdb/LocalDBTypes.h"
#include "original/offers/OfferTypes.h"
#include "original/rewards/OriginalRewardTypes.h"
#include "original/standin/StandInTypes.h"
#include "original/survival/SurvivalTypes.h"
#include "original/tutorial/TutorialTypes.h"
#include "original/upgrades/UpgradeTypes.h"
#include "original/views/OriginalViewTypes.h"
#include "original/views/StarPartyTypes.h"
#include "original/widgets/WidgetTypes.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/ui/UiContentTypes.h"
#include "shell/boot/ShellBootTypes.h"
#include "shell/debug/ShellDebugTypes.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/flow/FlowStandInScreens.h"
#include "shell/flow/ShellFlowTypes.h"
#include "shell/monetization/purchases/ShellPurchaseTypes.h"
#include "shell/monetization/rewards/ShellRewardTypes.h"
#include "shell/player/ShellPlayerTypes.h"
#include "shell/player/hud/ShellHudTypes.h"
#include "shell/quality/ShellQualityTypes.h"

namespace app {

// Adding a module takes two edits here, its include above and its call below; without the call,
// nothing in this function reaches the module's types. These are direct calls rather than
// self-registering globals, so the linker has to bring each module in: one left out of the build
// fails at link time instead of losing its types at run time.
void RegisterGameTypes(platform::resources::ComponentRegistry& registry) {
    // The order runs from the engine's own types outwards to the game's. No result is looked at
    // between the calls, so one registration does not decide whether the next one runs.
    platform::physics::RegisterPhysicsTypes(registry);
    platform::render::RegisterRenderTypes(registry);
    platform::ui::RegisterUiTypes(registry);
    RegisterFrameworkUtilTypes(registry);
    RegisterFrameworkCommonsTypes(registry);
    // A qualified call names the namespace its module declares the function in. The unqualified
    // ones are found by ordinary lookup from app, so a module that moves its function into another
    // namespace needs the qualifier added here.
    Corvane::UIFramework::RegisterFrameworkUiTypes(registry);
    RegisterShellPlayerTypes(registry);
    RegisterShellFeedbackTypes(registry);
    RegisterShellBootTypes(registry);
    RegisterShellDebugTypes(registry);
    RegisterShellFlowTypes(registry);
    RegisterShellQualityTypes(registry);
    RegisterShellPurchaseTypes(registry);
    RegisterShellRewardTypes(registry);
    RegisterShellHudTypes(registry);
    Game::Flow::RegisterFlowStandInScreens(registry);
    RegisterLevelRunTypes(registry);
    RegisterLevelBuildTypes(registry);
    RegisterDiggingTypes(registry);
    RegisterLevelCourseObstacleTypes(registry);
    RegisterLevelCourseGateTypes(registry);
    RegisterLevelHudTypes(registry);
    RegisterLevelPropTypes(registry);
    RegisterLevelAdTestTypes(registry);
    Crowd::RegisterCrowdUnitTypes(registry);
    Crowd::RegisterCrowdZoneTypes(registry);
    Crowd::RegisterCrowdLookTypes(registry);
    Powers::RegisterCrowdPowerTypes(registry);
    Original::RegisterUpgradeTypes(registry);
    Original::RegisterWidgetTypes(registry);
    Original::RegisterStandInTypes(registry);
    Original::RegisterOriginalRewardTypes(registry);
    Original::RegisterLocalDBTypes(registry);
    Original::RegisterStarPartyTypes(registry);
    Original::RegisterAnalyticsTypes(registry);
    Original::RegisterOriginalViewTypes(registry);
    Original::RegisterOfferTypes(registry);
    Original::RegisterSurvivalTypes(registry);
    Original::RegisterChestRoomTypes(registry);
    Original::RegisterTutorialTypes(registry);
    Original::RegisterCreativesTypes(registry);
    Castle::RegisterCastleTypes(registry);
    Raid::RegisterRaidTypes(registry);
    League::RegisterLeagueTypes(registry);
    Home::RegisterHomeTypes(registry);
}

} // namespace app
