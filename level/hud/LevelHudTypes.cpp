/*
 * Ties template data to components: a Register call pairs a type name with, in all but one case, a
 * reader that fills the component's fields. ReadRef fills handles to other objects, and Read fills
 * plain values such as speeds, radii and points. The strings are keys into the template, so a
 * member can be renamed in C++ while its string has to stay as the templates have it. Screens
 * built on ViewScript go through ReadView first for the fields they share.
 */
#include "level/hud/LevelHudTypes.h"

#include "framework/tween/MBTweenAnimation.h"
#include "level/hud/AOfflinePopup.h"
#include "level/hud/AReviveOffer.h"
#include "level/hud/BattleZoneUI.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/ClickViewScript.h"
#include "level/hud/DangerScreen.h"
#include "level/hud/FreezeRV.h"
#include "level/hud/GameOverScreen.h"
#include "level/hud/GameScreen.h"
#include "level/hud/GemUI.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/LevelCompletedScreen.h"
#include "level/hud/LevelViews.h"
#include "level/hud/TapTapUI.h"
#include "level/hud/TutorialHand.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Level::Hud;
using platform::resources::FieldReader;

// Kept outside the unnamed namespace because views of other libraries use it; a key changed here
// changes for them too.
void Level::Hud::ReadViewFields(ViewScript& v, FieldReader& f) {
    f.ReadRef("container", v.container);
    f.ReadRef("layout", v.layout);
    f.ReadRef("fade", v.fade);
}

namespace {

// Takes the base class by reference, so one function serves the different screen types registered
// below.
void ReadView(ViewScript& v, FieldReader& f) {
    ReadViewFields(v, f);
}

} // namespace

// The readers capture nothing, so they stay valid after this call returns, however long the
// registry keeps them.
void RegisterLevelHudTypes(platform::resources::ComponentRegistry& registry) {
    // LevelViews::Awake fills empty slots with objects made in code, so these references have to
    // be in place before it runs, or the template's views would be passed over for new ones.
    // reviveScreen and offlinePopup have no such fallback and stay empty when the template leaves
    // them out.
    registry.Register<LevelViews>("LevelViews", [](LevelViews& c, FieldReader& f) {
        f.ReadRef("classicScreen", c.classicScreen);
        f.ReadRef("gameScreen", c.gameScreen);
        f.ReadRef("gameOverScreen", c.gameOverScreen);
        f.ReadRef("levelCompletedScreen", c.levelCompletedScreen);
        f.ReadRef("dangerScreen", c.dangerScreen);
        f.ReadRef("reviveScreen", c.reviveScreen);
        f.ReadRef("offlinePopup", c.offlinePopup);
        f.ReadRef("upgradeScreen", c.upgradeScreen);
        f.ReadRef("survivalScreen", c.survivalScreen);
        f.ReadRef("survivalGameOverScreen", c.survivalGameOverScreen);
        f.ReadRef("survivalLevelCompletedScreen", c.survivalLevelCompletedScreen);
        f.ReadRef("settingsView", c.settingsView);
        f.ReadRef("timeOutWindow", c.timeOutWindow);
        f.ReadRef("gemAnimator", c.gemAnimator);
        f.ReadRef("freezeOffer", c.freezeOffer);
    });
    registry.Register<ClassicScreen>("ClassicScreen", [](ClassicScreen& c, FieldReader& f) {
        ReadView(c, f);
        f.ReadRef("tapLabel", c.tapLabel);
        f.ReadRef("upgradeButton", c.upgradeButton);
        f.ReadRef("heroesButton", c.heroesButton);
        f.ReadRef("settingsButton", c.settingsButton);
        f.ReadRef("levelInfoBanner", c.levelInfoBanner);
        f.ReadRef("boostButton", c.boostButton);
        f.ReadRef("boostButtonWithGems", c.boostButtonWithGems);
        f.ReadRef("levelInfoLabel", c.levelInfoLabel);
        f.ReadRef("levelLabel", c.levelLabel);
    });
    registry.Register<GameScreen>("GameScreen", [](GameScreen& c, FieldReader& f) {
        ReadView(c, f);
        f.ReadRef("overlay", c.overlay);
        f.ReadRef("canvas", c.canvas);
        f.ReadRef("levelLabel", c.levelLabel);
        // LevelViews::StopTutorialHand reaches the hand through this reference; without it that
        // call does nothing.
        f.ReadRef("tutHand", c.tutHand);
        f.ReadRef("restartButton", c.restartButton);
        f.ReadRef("quitButton", c.quitButton);
    });
    registry.Register<GameOverScreen>("GameOverScreen", [](GameOverScreen& c, FieldReader& f) {
        ReadView(c, f);
        f.ReadRef("retryButton", c.retryButton);
        f.ReadRef("backButton", c.backButton);
        f.ReadRef("fakeCP", c.fakeCP);
        f.ReadRef("defeatedImage", c.defeatedImage);
    });
    // Only the set-up is read here. The scores, bonusMultiplier and the shown flags are run state
    // that Show and the later steps write.
    registry.Register<LevelCompletedScreen>("LevelCompletedScreen",
                                            [](LevelCompletedScreen& c, FieldReader& f) {
                                                ReadView(c, f);
                                                f.ReadRef("tapObject", c.tapObject);
                                                // Seconds from Show to the interstitial step; the
                                                // member starts at 1.2.
                                                f.Read("delay", c.delay);
                                                f.ReadRef("restartButton", c.restartButton);
                                                f.ReadRef("levelText", c.levelText);
                                                f.ReadRef("bonusRV", c.bonusRV);
                                                f.ReadRef("totalGems", c.totalGems);
                                                f.ReadRef("fakeCP", c.fakeCP);
                                                // Optional: without a board the scores are still
                                                // worked out and only the climb is left out.
                                                f.ReadRef("leaderBoard", c.leaderBoard);
                                                f.ReadRef("_collectedCoinsText", c._collectedCoinsText);
                                                f.ReadRef("_collectedGuysText", c._collectedGuysText);
                                            });
    registry.Register<DangerScreen>("DangerScreen", [](DangerScreen& c, FieldReader& f) {
        ReadView(c, f);
        f.ReadRef("canvasGroup", c.canvasGroup);
    });
    // Registered by name alone: with no reader given, this call sets up no template fields for it.
    registry.Register<ClickViewScript>("ClickViewScript");
    // From here on the widgets read their own keys alone, without going through ReadView.
    registry.Register<BattleZoneUI>("BattleZoneUI", [](BattleZoneUI& c, FieldReader& f) {
        f.Read("_animationMaxScale", c._animationMaxScale);
        f.Read("_animSeconds", c._animSeconds);
        f.ReadRef("_remaining", c._remaining);
        f.ReadRef("_zoneCleared", c._zoneCleared);
    });
    registry.Register<GemUI>("GemUI", [](GemUI& c, FieldReader& f) {
        f.Read("_viewportHeightSize", c._viewportHeightSize);
        f.Read("_minBlastRadius", c._minBlastRadius);
        f.Read("_maxBlastRadius", c._maxBlastRadius);
        f.Read("_blastSpeed", c._blastSpeed);
        f.Read("_toDestinationSpeed", c._toDestinationSpeed);
        f.Read("_maxBlastDelay", c._maxBlastDelay);
        f.Read("_toDestinationDelay", c._toDestinationDelay);
        f.ReadRef("_rect", c._rect);
    });
    registry.Register<GemUIAnimator>("GemUIAnimator", [](GemUIAnimator& c, FieldReader& f) {
        // The animator's own container, under the same key that views use. When LevelViews makes
        // the animator in code, it sets this to a new GemCounter object instead.
        f.ReadRef("container", c.container);
        f.ReadRef("_destination", c._destination);
        f.ReadRef("_blastSource", c._blastSource);
        f.Read("smallRadius", c.smallRadius);
        f.Read("destinationPoint", c.destinationPoint);
        f.Read("blastSourcePoint", c.blastSourcePoint);
    });
    registry.Register<TapTapUI>("TapTapUI", [](TapTapUI& c, FieldReader& f) {
        f.ReadRef("_window", c._window);
        f.ReadRef("_fill", c._fill);
        f.Read("_tapPercentage", c._tapPercentage);
        // The string is a template key, spelling included; changing it calls for the same change
        // in the templates.
        f.Read("_damageDescreaseSpeed", c._damageDescreaseSpeed);
        f.Read("_low", c._low);
        f.Read("_medium", c._medium);
        f.Read("_high", c._high);
        f.ReadRef("_handContainer", c._handContainer);
        f.Read("_hideAfterTaps", c._hideAfterTaps);
        f.Read("_handScaleOffset", c._handScaleOffset);
        f.Read("_tapAnimFreq", c._tapAnimFreq);
    });
    registry.Register<TutorialHand>("TutorialHand", [](TutorialHand& c, FieldReader& f) {
        f.ReadRef("hand", c.hand);
        f.ReadRef("handTRN", c.handTRN);
        f.ReadRef("_startPos", c._startPos);
        f.ReadRef("_endPos", c._endPos);
        f.Read("_speedSeconds", c._speedSeconds);
    });
    // A FreezeRV that LevelViews::Awake makes in code does not pass through this reader, so it
    // gets neither reference from here.
    registry.Register<FreezeRV>("FreezeRV", [](FreezeRV& c, FieldReader& f) {
        f.ReadRef("_container", c._container);
        f.ReadRef("_anim", c._anim);
    });
}
