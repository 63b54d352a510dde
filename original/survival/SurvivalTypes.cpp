/*
 * Ties the component names in the scene's templates to the survival mode's classes and says which
 * named field fills which member. Each registration hands the registry a reader callback, which
 * gets a component and a FieldReader and copies the fields over. The screens and the popup first
 * read the fields common to views through ReadViewFields, then their own; the boost widgets and
 * the menu button read just their own. The quoted names are the link to the data: a C++ member can
 * be renamed freely, but a changed string no longer matches templates that hold the old one.
 */
#include "original/survival/SurvivalTypes.h"

#include "level/hud/ALeaderBoard.h"
#include "level/hud/LevelHudTypes.h"
#include "original/survival/SurvivalBoostWidgets.h"
#include "original/survival/SurvivalGameOverScreen.h"
#include "original/survival/SurvivalLevelCompletedScreen.h"
#include "original/survival/SurvivalPopup.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace Original {

namespace {

using platform::resources::EnumName;
using platform::resources::FieldReader;
using T = SurvivalBoostType;

// Spellings of the boost kinds in the data, used by the boostType read below. The array's size is
// fixed by kSurvivalBoostTypeCount, so a row too many fails to compile, while a missing row leaves
// an unfilled entry at the end. A new kind therefore needs both its count and its row.
constexpr std::array<EnumName<T>, kSurvivalBoostTypeCount> kBoostTypes{{
    {"attack", T::attack},
    {"defense", T::defense},
    {"army", T::army},
    {"knight", T::knight},
    {"power", T::power},
    {"revive", T::revive},
    {"shield", T::shield},
    {"gems", T::gems},
}};

} // namespace

// The callbacks capture nothing and work on the arguments they are given, so the registry may keep
// them after this call returns.
void RegisterSurvivalTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<SurvivalScreen>("SurvivalScreen", [](SurvivalScreen& c, FieldReader& f) {
        Level::Hud::ReadViewFields(c, f);
        f.ReadRef("tapLabel", c.tapLabel);
        f.ReadRef("levelInfoBanner", c.levelInfoBanner);
        // The screen's selectedBoostButton is public like these handles but is not read from the
        // data, so it starts out empty.
        f.ReadRef("boost1Button", c.boost1Button);
        f.ReadRef("boost2Button", c.boost2Button);
        f.ReadRef("comboButton", c.comboButton);
        f.ReadRef("playButton", c.playButton);
        f.ReadRef("quitButton", c.quitButton);
        f.ReadRef("levelInfoLabel", c.levelInfoLabel);
        f.ReadRef("bestLevelLabel", c.bestLevelLabel);
        f.ReadRef("upgradeFX", c.upgradeFX);
        // The order of this list says nothing about the kinds: each entry takes its own from
        // boostType in the next reader.
        f.ReadRefs("boosts", c.boosts);
    });
    registry.Register<SurvivalBoostScript>("SurvivalBoostScript", [](SurvivalBoostScript& c, FieldReader& f) {
        f.ReadRef("label", c.label);
        f.ReadRef("icon", c.icon);
        f.Read("boostType", c.type, kBoostTypes);
        // Has to follow the boostType read, since the boost copies the kind just read: "army"
        // gives a boost of kind army with 0 as its second argument. Built earlier, it would carry
        // the kind the member held before the read.
        c.boost = SurvivalBoost(c.type, 0);
    });
    registry.Register<SurvivalBoostButton>("SurvivalBoostButton", [](SurvivalBoostButton& c, FieldReader& f) {
        // The screen holds its two single buttons and the combo button through the same class, so
        // the data sets this flag per button.
        f.Read("combo", c.combo);
        f.ReadRef("button", c.button);
        f.ReadRef("image1", c.image1);
        f.ReadRef("image2", c.image2);
        f.ReadRef("icon", c.icon);
        f.ReadRef("upgradeArrow", c.upgradeArrow);
        f.ReadRef("levelText", c.levelText);
        f.ReadRef("levelText2", c.levelText2);
        f.ReadRef("selectedImage", c.selectedImage);
        f.ReadRef("videoText", c.videoText);
    });
    registry.Register<SurvivalGameOverScreen>("SurvivalGameOverScreen",
                                              [](SurvivalGameOverScreen& c, FieldReader& f) {
                                                  Level::Hud::ReadViewFields(c, f);
                                                  f.ReadRef("leaderboard", c.leaderboard);
                                                  f.ReadRef("reviveButton", c.reviveButton);
                                                  f.ReadRef("retryButton", c.retryButton);
                                                  f.ReadRef("headingLabel", c.headingLabel);
                                                  f.ReadRef("reviveAnim", c.reviveAnim);
                                                  f.ReadRef("troopsLabel", c.troopsLabel);
                                                  f.ReadRef("bestLabel", c.bestLabel);
                                                  f.ReadRef("countdownLabel", c.countdownLabel);
                                              });
    registry.Register<SurvivalLevelCompletedScreen>("SurvivalLevelCompletedScreen",
                                                    [](SurvivalLevelCompletedScreen& c, FieldReader& f) {
                                                        Level::Hud::ReadViewFields(c, f);
                                                        f.ReadRef("tapObject", c.tapObject);
                                                        f.Read("delay", c.delay);
                                                        f.ReadRef("confetti", c.confetti);
                                                        f.ReadRef("levelText", c.levelText);
                                                        f.ReadRef("ribbon", c.ribbon);
                                                        // Spelled with a capital B here, but "leaderboard"
                                                        // on the game over screen. They are two separate
                                                        // keys, and making them alike means changing
                                                        // templates too.
                                                        f.ReadRef("leaderBoard", c.leaderBoard);
                                                        // The leading underscore belongs to the name in the
                                                        // data and must stay in the string even if the
                                                        // member is renamed.
                                                        f.ReadRef("_collectedGuysText", c._collectedGuysText);
                                                    });
    registry.Register<SurvivalPopup>("SurvivalPopup", [](SurvivalPopup& c, FieldReader& f) {
        Level::Hud::ReadViewFields(c, f);
        f.ReadRef("label", c.label);
        f.ReadRef("okButton", c.okButton);
        f.ReadRef("closeButton", c.closeButton);
    });
    registry.Register<SurvivalMenuButton>(
        "SurvivalMenuButton", [](SurvivalMenuButton& c, FieldReader& f) { f.ReadRef("button", c.button); });
}

} // namespace Original
