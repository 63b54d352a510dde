/*
 * Offers a freeze of all enemies for a rewarded video when the final battle starts. Start
 * subscribes to the run's events; the battle event checks OfferAllowed and schedules the offer,
 * and DoReset withdraws it. A press waits briefly, pauses the run, requests the video and ends in
 * ONComplete, which freezes on success. The round number, raised by a loss or a level load, lets
 * delayed callbacks notice that their battle is over.
 */
#include "level/hud/FreezeRV.h"

#include "framework/tween/MBTweenAnimation.h"
#include "level/build/LevelManager.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvPlayerData.h"

namespace Level::Hud {

void FreezeRV::Start() {
    if (!_container.Get()) _container = GetEngine().CreateObject("FreezeOffer", &GetObject());
    _container.Get()->SetActive(false);
    if (auto* button = _container.Get()->GetComponentInChildren<platform::ui::Button>(true))
        button->OnClick().AddListener([self = platform::Handle<FreezeRV>(this)] {
            if (FreezeRV* offer = self.Get()) offer->OnButtonClicked();
        });
    // The run loop must exist by now; one that appears later is not picked up.
    if (QvGameManager* run = QvGameManager::Instance())
        Subscribe(*run);
    else
        platform::log::Warning("FreezeRV: no run loop in the scene; the freeze offer never shows");
    m_ConqueredToken =
        Crowd::IBattleZone::OnBattleZoneConquered().Add([this](Crowd::IBattleZone&) { DoReset(); });
}

void FreezeRV::Subscribe(QvGameManager& run) {
    // Kept so that OnDestroy removes the tokens from the same run they came from, even if the
    // current instance is another one by then.
    m_Run = &run;
    m_BattleToken = run.onFinalBattleStart.Add([this] { ONFinalBattleStart(); });
    m_GameOverToken = run.onGameOver.Add([this] {
        // Raising the round is what cancels a press already under way, since DoReset only stops an
        // offer that is waiting or visible.
        ++m_Round;
        DoReset();
    });
    m_LoadedToken = run.onLevelLoaded.Add([this] {
        ++m_Round;
        DoReset();
    });
    // A won level withdraws a standing offer too: it must not stay over the result screen.
    m_CompletedToken = run.onLevelCompleted.Add([this] { DoReset(); });
}

void FreezeRV::OnDestroy() {
    if (QvGameManager* run = m_Run.Get()) {
        run->onFinalBattleStart.Remove(m_BattleToken);
        run->onGameOver.Remove(m_GameOverToken);
        run->onLevelLoaded.Remove(m_LoadedToken);
        run->onLevelCompleted.Remove(m_CompletedToken);
    }
    Crowd::IBattleZone::OnBattleZoneConquered().Remove(m_ConqueredToken);
    if (_currentTween.IsActive()) _currentTween.Kill();
}

bool FreezeRV::OfferShown() const {
    const platform::Object* o = _container.Get();
    return o && o->ActiveSelf();
}

// The cohort skips only the comparison of strength; the level, survival and purchase rules still
// apply to it. For other players, 20 enemies against 30 own units give no offer unless it is a
// boss level, while equal numbers do.
bool FreezeRV::OfferAllowed() const {
    if (QvPlayerData::level() < kFirstLevel) return false;
    if (HudServices::Cohort().value_or("") != kAlwaysOfferCohort) {
        LevelManager* builder = LevelManager::instance;
        Level::IRunLevel* level = Level::IRunLevel::Get();
        // Both sizes count the lists as they are, without testing for dead units. With no run
        // level both are 0, which passes the comparison.
        const size_t enemies = level ? level->BadGuys().size() : 0;
        const size_t own = level ? level->GoodGuys().size() : 0;
        if (!(builder && builder->bossLevel) && enemies < own) return false;
    }
    if (QvGameManager::isSurvival) {
        platform::log::Info("No freezebutton in survival mode");
        return false;
    }
    if (!HudServices::IapEnabled()) {
        platform::log::Info("No freezebutton in China app, because the text could not be rendered correctly");
        return false;
    }
    return true;
}

void FreezeRV::ONFinalBattleStart() {
    if (!OfferAllowed()) return;
    // At most one offer may be pending, so a repeated battle start begins the wait anew.
    if (_currentTween.IsActive()) _currentTween.Kill();
    _currentTween = platform::tween::TweenEngine::Get().DelayedCall(
        kShowDelaySeconds,
        [self = platform::Handle<FreezeRV>(this)] {
            FreezeRV* offer = self.Get();
            // Asked when the wait ends, because a video can become available or run out in the
            // meantime.
            if (!offer || !HudServices::RewardedVideoAvailable()) return;
            if (platform::Object* o = offer->_container.Get()) o->SetActive(true);
            if (MBTweens::MBTweenAnimationAbstract* anim = offer->_anim.Get()) {
                // Back to the begin state first, so an offer shown again plays its entrance from
                // the start.
                anim->SetBeginStateImmediately();
                anim->SetEndState(0);
            }
            ++offer->m_AnimRestarts;
        },
        true);
}

void FreezeRV::DoReset() {
    // A pending call has to be killed as well as the object hidden, or the offer would appear
    // after the reset.
    if (_currentTween.IsActive()) _currentTween.Kill();
    if (platform::Object* o = _container.Get()) o->SetActive(false);
}

void FreezeRV::OnButtonClicked() {
    // Hidden before the delay starts, so the same offer cannot be pressed twice.
    if (platform::Object* o = _container.Get()) o->SetActive(false);
    // A conquered zone does not withdraw a press; a new level or a loss does, so the video is not
    // played for a battle that is gone and the next level's enemies are not frozen.
    platform::tween::TweenEngine::Get().DelayedCall(
        kPressDelaySeconds,
        [self = platform::Handle<FreezeRV>(this), round = m_Round] {
            FreezeRV* offer = self.Get();
            // The round was copied at the press. Pressed in round 3 and lost before the delay
            // ends, the run is in round 4, and this returns before pausing or requesting anything.
            if (!offer || offer->m_Round != round) return;
            QvGameManager* run = QvGameManager::Instance();
            if (run) run->paused = true;
            HudServices::RequestRewarded(
                [self, round](bool success) {
                    // Unpausing comes before the round check: a level that ended during the video
                    // must not leave the run paused, even though its reward is dropped.
                    if (QvGameManager* r = QvGameManager::Instance()) r->paused = false;
                    FreezeRV* o = self.Get();
                    if (o && o->m_Round == round) o->ONComplete(success);
                },
                kPlacement, offer->_container.Get());
        },
        true);
}

void FreezeRV::ONComplete(bool success) {
    if (QvGameManager* run = QvGameManager::Instance()) run->paused = false;
    if (success) FreezeOpponents();
}

void FreezeRV::FreezeOpponents() {
    if (LevelManager* builder = LevelManager::instance) {
        builder->FreezeOpponents();
        builder->DidFreezeOpponents();
        return;
    }
    // A scene without the builder (tests, stripped-down scenes) freezes through the unit list.
    Level::IRunLevel* level = Level::IRunLevel::Get();
    if (!level) return;
    // Two passes, so every living enemy is frozen before the first DidFreeze runs. The second pass
    // also reaches enemies that were frozen beforehand.
    for (Crowd::IGuyController* guy : level->BadGuys())
        if (!guy->IsDead() && !guy->IsFrozen()) guy->Freeze();
    for (Crowd::IGuyController* guy : level->BadGuys())
        if (!guy->IsDead()) guy->DidFreeze();
}

} // namespace Level::Hud
