/*
 * Registers this folder's components and its data asset by name, with readers that copy content
 * fields into their members; content must spell these names and keys exactly, so renaming one here
 * breaks the content that uses it.
 */
#include "framework/util/UtilTypes.h"

#include "framework/util/RoutineRunner.h"
#include "framework/util/TestLevelData.h"
#include "framework/util/Trigger2DListener.h"
#include "framework/util/UiUtils.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

void RegisterFrameworkUtilTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    // No field reader is passed for these three, so their registration names no content fields.
    registry.Register<Qor::RoutineRunner>("RoutineRunner");
    registry.Register<UpdateClock>("UpdateClock");
    registry.Register<Trigger2DListener>("Trigger2DListener");
    registry.Register<Utils::ContentSizeFitterUpdater>(
        "ContentSizeFitterUpdater", [](Utils::ContentSizeFitterUpdater& c, FieldReader& f) {
            // The content key is shorter than the member's name.
            f.ReadRefs("childUpdaters", c.m_ChildContentSizeFittersUpdaters);
        });
    registry.RegisterAsset<Qor::Ordwyn::Utils::TestLevelData>(
        "TestLevelData", [](Qor::Ordwyn::Utils::TestLevelData& d, FieldReader& f) {
            f.Read("playerLevel", d.playerLevel);
            f.Read("path", d.path);
            f.Read("isTesting", d.isTesting);
            f.Read("isBossLevel", d.isBossLevel);
        });
}
