/*
 * Ties the run's component classes to the names that content uses and copies stored fields into
 * them. A type registered without a reader gets no fields from here, while the others pass a
 * lambda that fills their public members.
 */
#include "level/run/LevelRunTypes.h"

#include "framework/util/Trigger2DListener.h"
#include "level/run/CrowdVisibilityManager.h"
#include "level/run/GameRunServices.h"
#include "level/run/IdleTimer.h"
#include "level/run/LevelEndManager.h"
#include "level/run/QvGameManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

void RegisterLevelRunTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<QvGameManager>("QvGameManager");
    registry.Register<Level::GameRunServices>("Level.GameRunServices");
    // The quoted names are the link to stored content, so renaming a C++ member must leave them as
    // they are. The two lines are read as references to other components, not as plain values.
    registry.Register<LevelEndManager>("LevelEndManager", [](LevelEndManager& c, FieldReader& f) {
        f.Read("_maxSleepSeconds", c._maxSleepSeconds);
        f.ReadRef("_finishLine", c._finishLine);
        f.ReadRef("_finalLine", c._finalLine);
    });
    registry.Register<CrowdVisibilityManager>("CrowdVisibilityManager",
                                              [](CrowdVisibilityManager& c, FieldReader& f) {
                                                  f.Read("_maxOffscreenSeconds", c._maxOffscreenSeconds);
                                              });
    registry.Register<IdleTimer>(
        "IdleTimer", [](IdleTimer& c, FieldReader& f) { f.Read("maxIdleSeconds", c.maxIdleSeconds); });
}
