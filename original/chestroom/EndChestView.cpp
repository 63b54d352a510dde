/*
 * Plays the end of a won level: the bar gains experience, and on a level-up the chest view opens,
 * grants gems and closes itself. EndChestLevelEnd listens to the current run, starts the bar and
 * then reads from EndChestManager whether a level was gained. In the chest view both buttons lead
 * to OpenChest, and _isOpening lets one choice through at a time. The steps are delayed calls kept
 * in m_Pending, so that closing, showing again or destroying the view can cancel them together.
 */
#include "original/chestroom/EndChestView.h"

#include "level/hud/GemUIAnimator.h"
#include "level/run/QvGameManager.h"
#include "original/chestroom/EndChestManager.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"
#include "shell/player/TransactionInfo.h"

#include <cmath>
#include <string>

namespace Original {

using platform::tween::TweenEngine;

// The progress bar.

void EndChestProgressView::Write(float fraction) {
    // The tween reads its start from m_Value, so the value is kept even when no image or label is
    // set.
    m_Value = fraction;
    if (platform::ui::Image* fill = FillImage.Get()) fill->SetFillAmount(fraction);
    if (platform::ui::Text* label = PercentText.Get())
        label->SetText(std::to_string(static_cast<int>(std::nearbyint(fraction * 100))));
}

void EndChestProgressView::DoProgress() {
    EndChestManager* manager = EndChestManager::Instance();
    if (!manager) return;
    const float from = manager->PercentProgress();
    // The old fraction has to be read and written before AddExp changes the store. With 40 of 100
    // stored, the bar starts at 0.4 and runs to 0.5.
    Write(from);
    manager->AddExp(kXpPerShow);
    // After a level-up the stored experience is only the remainder, so its fraction would run the
    // bar backwards; it fills to the end instead.
    const float to = manager->LastIsLevelUp() ? 1.0f : manager->PercentProgress();
    if (m_Tween.IsActive()) m_Tween.Kill();
    m_Tween = TweenEngine::Get()
                  .ToLinked(
                      *this, [this] { return m_Value; }, [this](float v) { Write(v); }, to, kTweenSeconds)
                  .SetUpdate(true);
}

void EndChestProgressView::OnDestroy() {
    if (m_Tween.IsActive()) m_Tween.Kill();
}

// The chest view.

namespace {
// Answers 0 when there is no button, which Unlisten takes as nothing to remove.
int Listen(const platform::Handle<platform::Object>& part, std::function<void()> onClick) {
    const platform::Object* o = part.Get();
    platform::ui::Button* button = o ? o->GetComponent<platform::ui::Button>() : nullptr;
    return button ? button->OnClick().AddListener(std::move(onClick)) : 0;
}
void Unlisten(const platform::Handle<platform::Object>& part, int token) {
    const platform::Object* o = part.Get();
    if (platform::ui::Button* button = o && token ? o->GetComponent<platform::ui::Button>() : nullptr)
        button->OnClick().RemoveListener(token);
}
void Pop(const platform::Handle<platform::Object>& chest) {
    platform::Object* o = chest.Get();
    if (!o) return;
    // The scale goes back to 1 first, so a repeated pop doesn't grow from a size left halfway. Two
    // yoyo loops of 0.25 seconds take it to 1.25 and back within CHEST_ROTATION_DURATION.
    o->GetTransform().SetLocalScale({1, 1, 1});
    TweenEngine::Get()
        .Scale(*o, 1.25f, EndChestView::CHEST_ROTATION_DURATION / 2)
        .SetLoops(2, platform::tween::LoopType::Yoyo)
        .SetUpdate(true);
}
} // namespace

void EndChestView::Awake() {
    ViewScript::Awake();
    s_instance = this;
    m_RvToken = Listen(rvButton, [this] { OnRVClicked(); });
    m_NoThanksToken = Listen(noThanksButton, [this] { OnNoThanksClicked(); });
}

void EndChestView::OnDestroy() {
    Unlisten(rvButton, m_RvToken);
    Unlisten(noThanksButton, m_NoThanksToken);
    KillPending();
    // The shared handle is cleared only if it still points here, so a view that registered later
    // stays reachable.
    if (s_instance.Get() == this) s_instance.Reset();
}

void EndChestView::Later(float seconds, std::function<void()> call) {
    // Finished calls are dropped at each new one, which keeps the list from growing while the view
    // lives.
    std::erase_if(m_Pending, [](const platform::tween::Tween& t) { return !t.IsActive(); });
    m_Pending.push_back(TweenEngine::Get().DelayedCall(seconds, std::move(call), true));
}

void EndChestView::KillPending() {
    // This covers the wait before the fade but not the fade itself, which is a tween on the canvas
    // group and is stopped through that group.
    if (_currentTween.IsActive()) _currentTween.Kill();
    for (platform::tween::Tween& t : m_Pending)
        if (t.IsActive()) t.Kill();
    m_Pending.clear();
}

void EndChestView::SetAppear(float alpha) {
    if (platform::ui::CanvasGroup* group = Anim.Get()) {
        // A fade still running would write its own alpha over the one set here.
        TweenEngine::Get().Kill(group);
        group->SetAlpha(alpha);
    }
}

void EndChestView::Show() {
    ViewScript::Show();
    if (platform::ui::Text* label = RewardQuantity.Get()) label->GetObject().SetActive(false);
    _isOpening = false;
    // Calls left from an earlier showing go first; an old Close among them would hide the view
    // again.
    KillPending();
    SetAppear(0);
    _currentTween = TweenEngine::Get().DelayedCall(
        kAppearDelaySeconds,
        [this] {
            if (platform::ui::CanvasGroup* group = Anim.Get())
                TweenEngine::Get()
                    .ToLinked(
                        *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                        1.0f, kAppearSeconds)
                    .SetUpdate(true);
        },
        true);
    if (auto* gems = Level::Hud::GemUIAnimator::instance()) gems->CleanUpLevel();
}

void EndChestView::OnRVClicked() {
    if (_isOpening) return;
    _isOpening = true;
    HoplitRV* rv = _rv.Get();
    // The answer may come after the view is gone, so the callback holds a handle and looks the
    // view up again instead of capturing this.
    auto done = [self = platform::Handle<EndChestView>(this)](bool success) {
        EndChestView* view = self.Get();
        if (!view) return;
        if (!success) {
            // Without a completed video the choice is open again, and either button works.
            view->_isOpening = false;
            return;
        }
        if (view->_currentTween.IsActive()) view->_currentTween.Kill();
        view->OpenChest(true);
        // The view closes 2.75 seconds after the opening, 2 seconds after the gems are granted at
        // 0.75. Close cancels whatever is pending, so it must come later than the grant.
        view->Later(GEM_ANIM_WAIT + GEM_ANIM_DURATION, [view] { view->Close(); });
    };
    if (!rv) {
        done(false);
        return;
    }
    rv->Request(std::move(done), kPlacement);
}

void EndChestView::OnNoThanksClicked() {
    if (_isOpening) return;
    _isOpening = true;
    // Both the waiting appearance and a fade already running are stopped, or they would bring the
    // choice back while it fades out.
    if (_currentTween.IsActive()) _currentTween.Kill();
    if (platform::ui::CanvasGroup* group = Anim.Get()) {
        TweenEngine::Get().Kill(group);
        TweenEngine::Get()
            .ToLinked(
                *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                kAppearSeconds)
            .SetUpdate(true);
    }
    Later(CHEST_ROTATION_DURATION, [this] { OpenChest(false); });
    // Counted from the click, the grey chest opens at 0.5 seconds, the gems come at 1.25 and the
    // view closes at 2.75. A longer rotation or gem wait must keep the grant ahead of Close, which
    // would cancel it.
    Later(GEM_ANIM_WAIT + GEM_ANIM_DURATION, [this] { Close(); });
}

void EndChestView::OpenChest(bool golden) {
    Pop(golden ? GoldenChestAnim : GreyChestAnim);
    EndChestManager* manager = EndChestManager::Instance();
    // The amount is drawn once and captured below, so the label and the gems granted agree.
    const int amount = manager ? manager->GetReward(golden) : 0;
    if (platform::ui::Text* label = RewardQuantity.Get()) label->SetText("+" + std::to_string(amount));
    Later(GEM_ANIM_WAIT, [this, amount, golden] {
        if (platform::ui::Text* label = RewardQuantity.Get()) label->GetObject().SetActive(true);
        if (auto* gems = Level::Hud::GemUIAnimator::instance())
            gems->Blast(golden ? kGoldenIcons : kGreyIcons);
        QvPlayerData::AddGems(amount, TransactionInfo::Unknown());
        platform::log::Infof("End chest: {} chest opened, +{} gems", golden ? "golden" : "grey", amount);
    });
}

void EndChestView::Close() {
    KillPending();
    Hide();
}

// The wiring to the level end.

void EndChestLevelEnd::Start() {
    HideBar();
    Attach();
}

void EndChestLevelEnd::Attach() {
    QvGameManager* run = QvGameManager::Instance();
    // Update calls this each frame, so an unchanged run returns at once. When the run changes, the
    // old one's listeners are removed before the new one's are added.
    if (run == m_Run.Get()) return;
    if (QvGameManager* old = m_Run.Get()) {
        old->onLevelCompleted.Remove(m_CompletedToken);
        old->onLevelLoaded.Remove(m_LoadedToken);
    }
    m_Run = run;
    if (!run) return;
    m_CompletedToken = run->onLevelCompleted.Add([this] { OnLevelCompleted(); });
    m_LoadedToken = run->onLevelLoaded.Add([this] { HideBar(); });
}

void EndChestLevelEnd::OnDestroy() {
    if (QvGameManager* run = m_Run.Get()) {
        run->onLevelCompleted.Remove(m_CompletedToken);
        run->onLevelLoaded.Remove(m_LoadedToken);
    }
    if (m_Pending.IsActive()) m_Pending.Kill();
}

void EndChestLevelEnd::HideBar() {
    if (platform::Object* root = progressRoot.Get()) root->SetActive(false);
}

void EndChestLevelEnd::OnLevelCompleted() {
    if (QvGameManager::isSurvival) return;
    EndChestProgressView* bar = progress.Get();
    if (!bar) return;
    if (platform::Object* root = progressRoot.Get()) root->SetActive(true);
    // DoProgress has to run before LastIsLevelUp is read, since the AddExp inside it sets that
    // answer.
    bar->DoProgress();
    EndChestManager* manager = EndChestManager::Instance();
    const bool chest = manager && manager->LastIsLevelUp();
    if (m_Pending.IsActive()) m_Pending.Kill();
    // On a level-up the wait of 1.2 seconds outlasts the bar's 1-second fill, so the chest appears
    // after the bar is full. Without one the bar stays for 2.5 seconds and only hides.
    m_Pending = TweenEngine::Get().DelayedCall(
        chest ? kChestDelaySeconds : kBarSeconds,
        [this, chest] {
            HideBar();
            if (EndChestView* view = chestView.Get(); view && chest) {
                view->Show();
                m_SelfPlayWait = kSelfPlayDeclineSeconds;
            }
        },
        true);
}

void EndChestLevelEnd::Update() {
    Attach();
    EndChestView* view = chestView.Get();
    if (!view || !view->active() || view->IsOpening() || !QvPlayerDataHost::Get().SelfPlaying()) return;
    // The wait runs down only while the chest view is up and no choice has been made. Unscaled
    // time lets it pass even when the game's time is stopped. Declining sets _isOpening, which
    // ends the countdown through the test above.
    m_SelfPlayWait -= GetEngine().GetTime().UnscaledDeltaTime();
    if (m_SelfPlayWait <= 0) view->OnNoThanksClicked();
}

} // namespace Original
