/*
 * Answers the run loop about the in-level screens by forwarding each request to the screen in the
 * matching slot. Awake fills empty slots and then binds the object as IRunViews; OnDestroy takes
 * that binding back. The handles are looked up again at each call, and a missing screen is allowed
 * for: a command to it is dropped, except that ShowOffline still runs its follow-up, and a query
 * has a fixed answer. The opener of the survival tab is shared by all instances and set from
 * outside.
 */
#include "level/hud/LevelViews.h"

#include "level/hud/ABonusWheel.h"
#include "level/hud/AOfflinePopup.h"
#include "level/hud/AReviveOffer.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/DangerScreen.h"
#include "level/hud/FreezeRV.h"
#include "level/hud/GameOverScreen.h"
#include "level/hud/GameScreen.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/LevelCompletedScreen.h"
#include "level/hud/StandIns.h"
#include "level/hud/TutorialHand.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

namespace Level::Hud {

namespace {

// An object from the template is kept; only an empty slot gets a new child of the parent.
template <class T>
void Ensure(platform::Engine& engine, platform::Object& parent, platform::Handle<T>& slot, const char* name) {
    if (!slot.Get()) slot = engine.CreateObject(name, &parent)->template AddComponent<T>();
}

// A stand-in that stays until the run loop or the flow hides it.
template <class View>
void EnsureStaying(platform::Engine& engine, platform::Object& parent, platform::Handle<View>& slot,
                   const char* name) {
    if (slot.Get()) return;
    // Held until closeAfterSeconds is set, so the view is configured before Release; -1 means it
    // does not close by time.
    platform::Object* object = engine.CreateHeldObject(name, &parent);
    StandInView* view = object->AddComponent<StandInView>();
    view->closeAfterSeconds = -1;
    engine.Release(*object);
    slot = view;
}

} // namespace

void LevelViews::Awake() {
    platform::Engine& engine = GetEngine();
    platform::Object& root = GetObject();
    Ensure(engine, root, gameScreen, "GameScreen");
    Ensure(engine, root, classicScreen, "ClassicScreen");
    Ensure(engine, root, gameOverScreen, "GameOverScreen");
    Ensure(engine, root, levelCompletedScreen, "LevelCompletedScreen");
    Ensure(engine, root, dangerScreen, "DangerScreen");
    EnsureStaying(engine, root, upgradeScreen, "UpgradeScreen");
    EnsureStaying(engine, root, survivalScreen, "SurvivalScreen");
    EnsureStaying(engine, root, survivalGameOverScreen, "SurvivalGameOverScreen");
    EnsureStaying(engine, root, survivalLevelCompletedScreen, "SurvivalLevelCompletedScreen");
    EnsureStaying(engine, root, settingsView, "SettingsView");
    EnsureStaying(engine, root, timeOutWindow, "TimeOutWindow");
    if (!gemAnimator.Get()) {
        platform::Object* gems = engine.CreateHeldObject("GemUIAnimator", &root);
        GemUIAnimator* animator = gems->AddComponent<GemUIAnimator>();
        // The container is attached while the animator's object is still held, so it is in place
        // at Release.
        animator->container = engine.CreateObject("GemCounter", gems);
        engine.Release(*gems);
        gemAnimator = animator;
    }
    Ensure(engine, root, freezeOffer, "FreezeRV");
    // Bound last, so the slots are filled before the run loop can reach them through
    // IRunViews::Get.
    IRunViews::Bind(this);
}

void LevelViews::OnDestroy() {
    // Another LevelViews may have bound itself since; its binding is left alone.
    if (&IRunViews::Get() == this) IRunViews::Bind(nullptr);
}

// Null means an empty slot or a value outside the enum, and callers have to check for it. The
// switch has no default, so a compiler can warn when RunView gains a value not handled here.
ViewScript* LevelViews::Find(RunView view) const {
    switch (view) {
    case RunView::ClassicScreen:
        return classicScreen.Get();
    case RunView::GameScreen:
        return gameScreen.Get();
    case RunView::UpgradeScreen:
        return upgradeScreen.Get();
    case RunView::GameOverScreen:
        return gameOverScreen.Get();
    case RunView::LevelCompletedScreen:
        return levelCompletedScreen.Get();
    case RunView::SurvivalScreen:
        return survivalScreen.Get();
    case RunView::SurvivalGameOverScreen:
        return survivalGameOverScreen.Get();
    case RunView::SurvivalLevelCompletedScreen:
        return survivalLevelCompletedScreen.Get();
    case RunView::DangerScreen:
        return dangerScreen.Get();
    case RunView::ReviveScreen:
        return reviveScreen.Get();
    case RunView::SettingsView:
        return settingsView.Get();
    case RunView::TimeOutWindow:
        return timeOutWindow.Get();
    }
    return nullptr;
}

void LevelViews::Show(RunView view) {
    if (ViewScript* v = Find(view)) v->Show();
}

void LevelViews::Hide(RunView view) {
    if (ViewScript* v = Find(view)) v->Hide();
}

bool LevelViews::IsShown(RunView view) const {
    const ViewScript* v = Find(view);
    return v && v->active();
}

// With no classic screen the label counts as shown, so a caller waiting for it is not held up.
bool LevelViews::TapLabelShown() const {
    const ClassicScreen* screen = classicScreen.Get();
    return !screen || screen->TapLabelShown();
}

bool LevelViews::RetryButtonShown() const {
    // The survival game-over screen has its own retry, which keeps the run's revive charges.
    if (QvGameManager::isSurvival) return false;
    const GameOverScreen* screen = gameOverScreen.Get();
    return !screen || screen->RetryShown();
}

// In survival the view's GoOnShown decides; otherwise it is the tap target that
// LevelCompletedScreen shows 2 s after the bank. A missing screen answers true in both modes.
bool LevelViews::LevelCompletedTapShown() const {
    if (QvGameManager::isSurvival) {
        const ViewScript* survival = survivalLevelCompletedScreen.Get();
        return !survival || survival->GoOnShown();
    }
    const LevelCompletedScreen* screen = levelCompletedScreen.Get();
    return !screen || screen->TapShown();
}

// With no offer the revive counts as spent, and SetReviveAlreadyUsed(false) cannot change that, as
// there is nowhere to store it.
bool LevelViews::ReviveAlreadyUsed() const {
    const AReviveOffer* screen = reviveScreen.Get();
    return !screen || screen->alreadyUse;
}

void LevelViews::SetReviveAlreadyUsed(bool used) {
    if (AReviveOffer* screen = reviveScreen.Get()) screen->alreadyUse = used;
}

void LevelViews::DangerDone() {
    if (DangerScreen* screen = dangerScreen.Get()) screen->DangerDone();
}

void LevelViews::StopTutorialHand() {
    if (GameScreen* screen = gameScreen.Get())
        if (TutorialHand* hand = screen->tutHand.Get()) hand->StopTutorial();
}

// Needs both the screen and its wheel; with either missing, nothing is cancelled.
void LevelViews::CancelBonusWheel() {
    if (LevelCompletedScreen* screen = levelCompletedScreen.Get())
        if (ABonusWheel* wheel = screen->bonusRV.Get()) wheel->CancelButtonTapped();
}

// The active check keeps CloseTapped from running on a hidden screen.
void LevelViews::PlayFromUpgradeScreen() {
    if (ViewScript* screen = upgradeScreen.Get(); screen && screen->active()) screen->CloseTapped();
}

void LevelViews::SetOfflinePopupLastTime(float levelTime) {
    if (AOfflinePopup* popup = offlinePopup.Get()) popup->lastTime = levelTime;
}

// The follow-up has to run even with no popup, or LevelCompletedScreen would stop there and its
// view would not be revealed. On that road an empty function is accepted.
void LevelViews::ShowOffline(std::function<void()> done) {
    if (AOfflinePopup* popup = offlinePopup.Get())
        popup->ShowOffline(std::move(done));
    else if (done)
        done();
}

void LevelViews::HideGemCounter() {
    if (GemUIAnimator* gems = gemAnimator.Get()) gems->Hide();
}

namespace {
// A local static is created on the first call, so the opener can be set before any LevelViews
// exists, whatever the start-up order of other files.
std::function<void(bool)>& SurvivalTabOpener() {
    static std::function<void(bool)> opener;
    return opener;
}
} // namespace

// Replaces the former opener; an empty function clears it. The opener outlives any one LevelViews,
// so what it captures has to stay valid until it is replaced.
void LevelViews::SetSurvivalTabOpener(std::function<void(bool)> opener) {
    SurvivalTabOpener() = std::move(opener);
}

void LevelViews::OpenSurvivalHomeTab(bool preserveOriginalGame) {
    if (SurvivalTabOpener())
        SurvivalTabOpener()(preserveOriginalGame);
    else
        platform::log::Info("LevelViews: no navigation bar to open the survival tab on");
}

} // namespace Level::Hud
