/*
 * Binds seven component types to the names under which templates refer to them. Each registration
 * pairs a type name with a function that fills one component's public handles and colours from a
 * field reader. The quoted names are lookup keys, so renaming a C++ member is harmless while
 * changing a string breaks the link to the data.
 */
#include "original/widgets/WidgetTypes.h"

#include "original/widgets/EditNameScript.h"
#include "original/widgets/GoodGuyBoost.h"
#include "original/widgets/LevelProgressScript.h"
#include "original/widgets/TimeOutWindow.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Original {

using platform::resources::FieldReader;
using namespace Widgets;

void RegisterWidgetTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<ProgressLevel>("ProgressLevel", [](ProgressLevel& c, FieldReader& f) {
        f.ReadRef("levelLabel", c.levelLabel);
        f.ReadRef("image", c.image);
        f.ReadRef("icon", c.icon);
        f.ReadRef("gem", c.gem);
        f.ReadRef("crown", c.crown);
        // Colours are read as values, unlike the handles above, which are references to other
        // parts.
        f.Read("passedLevel", c.passedLevel);
        f.Read("nextLevel", c.nextLevel);
        f.Read("currentLevel", c.currentLevel);
        f.Read("textColor", c.textColor);
        f.Read("currentColor", c.currentColor);
    });
    registry.Register<LevelProgressScript>("LevelProgressScript", [](LevelProgressScript& c, FieldReader& f) {
        f.ReadRef("levelParent", c.levelParent);
        f.ReadRef("progressImage", c.progressImage);
        f.ReadRef("_levelLabel", c._levelLabel);
        // Order matters here: UpdateProgress takes a mark's index in this list as its place in the
        // block, so the first entry must be the block's first level.
        f.ReadRefs("levels", c.levels);
    });
    // The public boost field is left out because Draw picks it each time the offer is enabled.
    registry.Register<GoodGuyBoost>("GoodGuyBoost", [](GoodGuyBoost& c, FieldReader& f) {
        f.ReadRef("label", c.label);
        f.ReadRef("button", c.button);
    });
    registry.Register<GoodGuyBoostWithGems>("GoodGuyBoostWithGems",
                                            [](GoodGuyBoostWithGems& c, FieldReader& f) {
                                                f.ReadRef("uiScaleWave", c.uiScaleWave);
                                                f.ReadRef("unitAmountText", c.unitAmountText);
                                                f.ReadRef("costText", c.costText);
                                                f.ReadRef("button", c.button);
                                            });
    registry.Register<TimeOutWindow>("TimeOutWindow", [](TimeOutWindow& c, FieldReader& f) {
        // Inherited rather than declared by TimeOutWindow; its Awake connects a click on it, next
        // to the button's, to resume play.
        f.ReadRef("container", c.container);
        f.ReadRef("continueButton", c.continueButton);
    });
    // Registered in its own right because EditNameScript reaches it through its field handle.
    registry.Register<NameField>("NameField",
                                 [](NameField& c, FieldReader& f) { f.ReadRef("text", c.text); });
    registry.Register<EditNameScript>("EditNameScript", [](EditNameScript& c, FieldReader& f) {
        f.ReadRef("field", c.field);
        f.ReadRef("userLabel", c.userLabel);
        f.ReadRef("editButton", c.editButton);
        f.ReadRef("saveButton", c.saveButton);
    });
}

} // namespace Original
