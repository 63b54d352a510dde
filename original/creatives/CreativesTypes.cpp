/*
 * Teaches the component registry how to fill the creatives panel and the hideable UI group from
 * serialized fields. Each registration pairs a type name with a callback that receives the
 * component and a FieldReader, and the callback copies the named fields into the component's
 * members. References to other objects go through ReadRef and plain values through Read.
 */
#include "original/creatives/CreativesTypes.h"

#include "original/creatives/AdminSettingsView.h"
#include "original/creatives/HideUIScript.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/CanvasGroup.h"

namespace Original {

using platform::resources::FieldReader;

// The callbacks capture nothing and work purely on the component and reader they are handed, so
// they do not depend on `registry` or on this call's locals.
void RegisterCreativesTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<AdminSettingsView>("AdminSettingsView", [](AdminSettingsView& c, FieldReader& f) {
        f.ReadRef("container", c.container);
        f.ReadRef("closeButton", c.closeButton);
        f.ReadRef("resetAllButton", c.resetAllButton);
        f.Read("guyColor", c.guyColor);
        f.Read("badGuyColor", c.badGuyColor);
        // Each pair ties a field name to a pointer to member, and `c.*entry` picks that member of
        // the component being filled. The braced list needs one common pair type, so a member of
        // another type cannot join it and has to be read separately, as the colours above are. A
        // new entry needs one more pair; the key is the name looked up in the data, so renaming
        // the C++ member alone leaves existing data readable.
        for (auto [key, entry] :
             {std::pair{"levelButton", &AdminSettingsView::levelButton},
              std::pair{"attackButton", &AdminSettingsView::attackButton},
              std::pair{"defenseButton", &AdminSettingsView::defenseButton},
              std::pair{"addedGuysButton", &AdminSettingsView::addedGuysButton},
              std::pair{"guySizeButton", &AdminSettingsView::guySizeButton},
              std::pair{"badGuySizeButton", &AdminSettingsView::badGuySizeButton},
              std::pair{"guyArmyButton", &AdminSettingsView::guyArmyButton},
              std::pair{"badGuyArmyButton", &AdminSettingsView::badGuyArmyButton},
              std::pair{"themeButton", &AdminSettingsView::themeButton},
              std::pair{"bossButton", &AdminSettingsView::bossButton},
              std::pair{"guyColorButton", &AdminSettingsView::guyColorButton},
              std::pair{"badGuyColorButton", &AdminSettingsView::badGuyColorButton},
              std::pair{"grassTopColorButton", &AdminSettingsView::grassTopColorButton},
              std::pair{"grassEdgeColorButton", &AdminSettingsView::grassEdgeColorButton},
              std::pair{"bushColorButton", &AdminSettingsView::bushColorButton},
              std::pair{"floorColorButton", &AdminSettingsView::floorColorButton},
              std::pair{"backGroundColorButton", &AdminSettingsView::backGroundColorButton},
              std::pair{"wallColorButton", &AdminSettingsView::wallColorButton},
              std::pair{"cameraAngleButton", &AdminSettingsView::cameraAngleButton},
              std::pair{"UIButton", &AdminSettingsView::UIButton},
              std::pair{"fingerButton", &AdminSettingsView::fingerButton},
              std::pair{"qualityButton", &AdminSettingsView::qualityButton},
              std::pair{"fpsButton", &AdminSettingsView::fpsButton},
              std::pair{"selfPlayingButton", &AdminSettingsView::selfPlayingButton},
              std::pair{"powerButton", &AdminSettingsView::powerButton}})
            f.ReadRef(key, c.*entry);
    });
    registry.Register<HideUIScript>(
        "HideUIScript", [](HideUIScript& c, FieldReader& f) { f.ReadRef("canvasGroup", c.canvasGroup); });
}

} // namespace Original
