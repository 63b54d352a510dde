/*
 * Ties four upgrade components to the type names and field names used in templates. Each Register
 * call pairs a name with a reader that copies template fields into the component's public members:
 * ReadRef for handles, ReadAsset for data pointers and Read for plain values. Injected members
 * such as _gameFsm and _playerModel are not read here. The strings are the template's keys, so
 * renaming a member is harmless while renaming a string breaks the match with existing templates.
 */
#include "original/upgrades/UpgradeTypes.h"

#include "crowd/looks/AppearanceScript.h"
#include "original/upgrades/UpgradeCamManager.h"
#include "original/upgrades/UpgradeScreen.h"
#include "original/upgrades/UpgradeUnitsButton.h"
#include "original/upgrades/UpgradeUnitsButtons.h"
#include "original/widgets/LevelProgressScript.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Text.h"
#include "shell/feedback/RandomSoundScript.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/ProgressionData.h"

namespace Original {

using platform::resources::FieldReader;

void RegisterUpgradeTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<UpgradeUnitsButton>("UpgradeUnitsButton", [](UpgradeUnitsButton& c, FieldReader& f) {
        f.ReadRef("button", c.button);
        f.ReadAsset("progressionData", c.progressionData);
        f.ReadAsset("progressionDataZun", c.progressionDataZun);
        f.ReadRef("_feedbackAnimation", c._feedbackAnimation);
        f.ReadRef("_feedbackNotEnoughAnimation", c._feedbackNotEnoughAnimation);
        // Each list entry is read through its own reader `r`, so these three names are looked up
        // inside the entry and not on the button.
        f.ReadStructs("colorings", c.colorings, [](TextColoring& t, FieldReader& r) {
            r.ReadRef("text", t.text);
            r.Read("affordableColor", t.affordableColor);
            r.Read("notAffordableColor", t.notAffordableColor);
        });
        f.ReadRef("priceLabel", c.priceLabel);
        f.ReadRef("levelLabel", c.levelLabel);
        f.ReadRef("videoView", c.videoView);
        f.ReadRef("priceView", c.priceView);
        // Without this asset PriceFor returns 0 for every level, and a zero price passes the
        // affordability test, so the gap is reported at load.
        if (!c.progressionData) f.Error("progressionData", "the button needs the original game's price step");
    });
    registry.Register<UpgradeUnitsButtons>("UpgradeUnitsButtons", [](UpgradeUnitsButtons& c, FieldReader& f) {
        f.ReadRef("attackButton", c.attackButton);
        f.ReadRef("defenseButton", c.defenseButton);
        f.ReadRef("raidAttackButton", c.raidAttackButton);
        f.ReadRef("soundScript", c.soundScript);
        f.ReadAsset("priceCurrencyData", c.priceCurrencyData);
        // The set compares currency changes with this asset and reads the reported balance through
        // it; without it gem changes would not refresh the buttons.
        if (!c.priceCurrencyData) f.Error("priceCurrencyData", "the set needs the gem currency");
    });
    registry.Register<UpgradeScreen>("UpgradeScreen", [](UpgradeScreen& c, FieldReader& f) {
        // The container is an inherited member, read here together with the screen's own fields.
        f.ReadRef("container", c.container);
        f.ReadRef("_upgradesClassic", c._upgradesClassic);
        f.ReadRef("_upgradesZun", c._upgradesZun);
        // Awake and Start both branch on this flag, so it has to be filled before either of them
        // runs.
        f.Read("mainUpgradeScreen", c.mainUpgradeScreen);
        f.ReadRef("UpgradeFX", c.UpgradeFX);
        f.ReadRef("closeButton", c.closeButton);
        f.ReadRef("settingsButton", c.settingsButton);
        f.ReadRef("menuButton", c.menuButton);
        f.ReadRef("levelLabel", c.levelLabel);
        f.ReadRef("levelProgress", c.levelProgress);
    });
    registry.Register<UpgradeCamManager>("UpgradeCamManager", [](UpgradeCamManager& c, FieldReader& f) {
        f.ReadRef("DefaultCamera", c.DefaultCamera);
        f.ReadRef("ThreeIncrementalCamera", c.ThreeIncrementalCamera);
        f.ReadRef("Upgrades", c.Upgrades);
        f.ReadRef("SingleGuy", c.SingleGuy);
        f.ReadRefs("ThreeIncrementalGuys", c.ThreeIncrementalGuys);
        f.ReadRefs("CuteAppearances", c.CuteAppearances);
        f.ReadRefs("Appearances", c.Appearances);
        f.ReadRef("SingleGuyAppearance", c.SingleGuyAppearance);
        f.ReadRef("SingleGuyCuteAppearance", c.SingleGuyCuteAppearance);
        f.ReadRef("GlitterEffect1", c.GlitterEffect1);
        f.ReadRef("GlitterEffect2", c.GlitterEffect2);
    });
}

} // namespace Original
