/*
 * Runs survival between its battles. Init starts a run, and Show prepares two boost offers, plus a
 * combo of both when a video is available, once per level. A tap selects, DelayedPlay applies the
 * choice to the run and then reveals the play button, and PlayButtonTapped starts the level and
 * brings in the extra soldiers. During battles the hooks set in Awake let lower layers read the
 * power and trigger shields; a quit from the game screen comes back here to spend a revive or end
 * the run.
 */
#include "original/survival/SurvivalScreen.h"

#include "crowd/powers/PowerWorld.h"
#include "crowd/units/GuyController.h"
#include "crowd/zones/ZoneWorld.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/hud/GameScreen.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunPlayerDataHost.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "original/survival/SurvivalBoostWidgets.h"
#include "original/survival/SurvivalPalette.h"
#include "original/upgrades/UpgradeCamManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/MenuStates.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Original {

namespace {

using T = SurvivalBoostType;

std::string Translate(std::string_view key) {
    return Level::Hud::HudServices::Text(key);
}

} // namespace

int SurvivalScreen::themeID() {
    return ThemeManager::survivalThemeID;
}

void SurvivalScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    // The tune is read now so the screen has values to work with, and again when Brindle finishes
    // its initialisation, as the item may differ by then.
    s_remoteTune = *Brindle::GetItemOrDefault<SurvivalManagerRemote>();
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent(
        [] { s_remoteTune = *Brindle::GetItemOrDefault<SurvivalManagerRemote>(); });
    auto self = platform::Handle<SurvivalScreen>(this);
    ConnectClick(playButton, [self] {
        if (SurvivalScreen* s = self.Get()) s->PlayButtonTapped();
    });
    ConnectClick(quitButton, [self] {
        if (SurvivalScreen* s = self.Get()) s->OnQuitButtonTapped();
    });
    SetShown(quitButton, false);

    // The parts below the original game reach the run through these hooks while the screen exists.
    Crowd::ZoneWorld::Current().survivalBattleInit = [](int enemies) {
        if (SurvivalScreen* s = view()) s->BattleInit(enemies);
    };
    Powers::PowerWorld& powers = Powers::PowerWorld::Current();
    // The hooks look up view() at each call instead of capturing this, so they answer with neutral
    // values, no power and a share of 0, when no screen is alive.
    powers.survivalPower = [] { return view() ? view()->run.power : Powers::PowerType::none; };
    powers.survivalPowerShare = [] { return view() ? view()->run.PowerShare() : 0.0f; };
    // The lambda reads s_remoteTune when called, so it also reports the values of the later
    // refresh.
    Level::RunPlayerDataHost::SetSurvivalTune([] {
        return Level::RunPlayerDataHost::SurvivalTune{s_remoteTune.enabled, s_remoteTune.difficultyIncrease};
    });
    Level::Hud::GameScreen::survivalQuit = [] {
        if (SurvivalScreen* s = view()) s->RestartSurvivalLevelButtonTapped();
    };
}

void SurvivalScreen::OnDestroy() {
    // Dropped before the view check, because each instance subscribed for itself whether or not it
    // is still the current view.
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    // When another screen has become the view, the hooks serve that one and must stay in place.
    if (s_view.Get() != this) return;
    s_view.Reset();
    Crowd::ZoneWorld::Current().survivalBattleInit = nullptr;
    Powers::PowerWorld& powers = Powers::PowerWorld::Current();
    powers.survivalPower = nullptr;
    powers.survivalPowerShare = nullptr;
    Level::RunPlayerDataHost::SetSurvivalTune(nullptr);
    Level::Hud::GameScreen::survivalQuit = nullptr;
}

// A run.

void SurvivalScreen::Init() {
    // The level goes back to 1 before the steps below, since the offers, texts and shield times
    // all derive from it.
    QvPlayerData::set_survivalLevel(1);
    run.Start();
    m_ShieldsGiven = 0;
    QvPlayerData::SetupSurvivalMode();
    // In order: the survival sections rise in difficulty from the first.
    if (LevelManager* levels = LevelManager::instance) levels->SetupLevelsOfSurvival(false);
    InitBoosts();
    if (QvGameManager* loop = QvGameManager::Instance()) loop->ResetLevel();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuMusic();
    platform::log::Info("Survival: a run starts at survival level 1");
}

void SurvivalScreen::InitBoosts() {
    // Index 0 also matches the fresh run's reviveLevel of 0, so the next Show does not take the
    // revive entry for one whose charge was just spent.
    for (auto& handle : boosts)
        if (SurvivalBoostScript* entry = handle.Get()) entry->boost = SurvivalBoost(entry->type, 0);
}

// Rebuilds the boost bar from the run: a kind is visible only while its amount is above 0. Gems go
// straight to the balance, so they never keep a place in the bar.
void SurvivalScreen::ResetBoosts() {
    for (auto& handle : boosts) {
        SurvivalBoostScript* entry = handle.Get();
        if (!entry) continue;
        const bool shown = entry->type != T::gems && run.Amount(entry->type) > 0;
        entry->GetObject().SetActive(shown);
        if (shown) entry->SetLabel(run.Amount(entry->type));
    }
}

// Gives the bar entry of a kind, or null when the bar has none; callers must test the result.
SurvivalBoostScript* SurvivalScreen::Entry(SurvivalBoostType type) const {
    for (const auto& handle : boosts)
        if (SurvivalBoostScript* entry = handle.Get(); entry && entry->type == type) return entry;
    return nullptr;
}

void SurvivalScreen::Show() {
    ViewScript::Show();
    // A reveal of the play button still pending from an earlier choice must not fire into this
    // showing.
    StopRoutine(kDelayedPlayRoutine);
    const int level = QvPlayerData::survivalLevel();
    // Quitting is offered from level 2 on, so a run that has just begun shows no quit button.
    SetShown(quitButton, level > 1);
    if (SurvivalBoostScript* revive = Entry(T::revive); revive && revive->boost.index != run.reviveLevel) {
        // A charge was spent since the bar last showed it.
        revive->boost.index = run.reviveLevel;
        revive->SetLabel(run.reviveLevel);
        Invoke("BounceRevive", kFirstBoostDelay, [entry = platform::Handle<SurvivalBoostScript>(revive)] {
            if (SurvivalBoostScript* e = entry.Get()) e->Bounce();
        });
    }
    if (run.lastLevel == level) return; // prepared already: a retry or a revive of this level
    // Only a change of level gets past this point, so offers are drawn once per level and a retry
    // cannot reroll them. Init resets lastLevel through run.Start, which lets level 1 through
    // again in a new run.
    run.lastLevel = level;
    SetShown(playButton, false);
    if (UpgradeCamManager* stage = UpgradeCamManager::Instance()) stage->ShowGuys();
    ResetBoosts();

    m_LevelInfo = Level::Hud::HudServices::Text("survival-level", level);
    // Falls back to 10 because the value is a divisor below and must not be 0.
    const int themeLevels = QvGameGlobals::themeLevels > 0 ? QvGameGlobals::themeLevels : 10;
    // With 10 levels per theme, levels 10, 20 and 30 show the boss text in place of the level
    // number.
    if (level % themeLevels == 0) m_LevelInfo = Translate("boss-level");
    if (platform::ui::Text* t = levelInfoLabel.Get()) t->SetText(m_LevelInfo);
    if (platform::ui::Text* t = bestLevelLabel.Get())
        t->SetText(Level::Hud::HudServices::Text("survival-best-level", QvPlayerData::bestSurvivalLevel()));
    SetShown(levelInfoBanner, !m_LevelInfo.empty());
    Brindle::ShowGDPRBanner();
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);

    const SurvivalBoost first = GetRandomBoost();
    if (SurvivalBoostButton* b = boost1Button.Get()) b->Init(first);
    // Skipping the first kind gives the two buttons different kinds, except when gems are all that
    // is left; then both may be gems.
    const SurvivalBoost second = GetRandomBoost(first.type);
    if (SurvivalBoostButton* b = boost2Button.Get()) b->Init(second);
    if (SurvivalBoostButton* c = comboButton.Get()) {
        // The combo grants both offers, so it is filled with the same two boosts and shown only
        // when a rewarded video can be played.
        const bool video = Level::Hud::HudServices::RewardedVideoAvailable();
        c->GetObject().SetActive(video);
        if (video) c->Init(first, second);
    }
    for (auto* b : {boost1Button.Get(), boost2Button.Get()})
        if (b) b->GetObject().SetActive(true);
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance())
        analytics->LogCustomEvent("SurvivalModeShowScreen");
}

void SurvivalScreen::Hide() {
    ViewScript::Hide();
    StopRoutine(kDelayedPlayRoutine);
}

// The bag.

SurvivalBoost SurvivalScreen::GetRandomBoost() const {
    return run.Draw(s_remoteTune);
}

SurvivalBoost SurvivalScreen::GetRandomBoost(SurvivalBoostType skipBoostType) const {
    return run.Draw(s_remoteTune, skipBoostType);
}

// Fills in what a bag entry, made from just a kind and an index, lacks: colours, step, upgrade
// mark and heading. It works on its own copy and reads the current run, so the result is valid
// only for the state at the time of the call.
SurvivalBoost SurvivalScreen::GetBoostData(SurvivalBoost boost) const {
    const int level = QvPlayerData::survivalLevel();
    boost.icon = SurvivalPalette::Icon(boost.type, boost.index);
    boost.illustration = SurvivalPalette::Illustration(boost.type, boost.index);
    switch (boost.type) {
    case T::attack:
    case T::defense: {
        const bool attack = boost.type == T::attack;
        // Index is the variant, not the amount: variant 1 adds 1 and variant 2 adds 3.
        boost.step = boost.index == 2 ? 3 : 1;
        boost.upgrade = boost.index;
        const int limit = attack ? run.attackLimit : run.defenseLimit;
        const int now = attack ? QvPlayerData::attackSurvival() : QvPlayerData::defenseSurvival();
        // The heading names the level reached, not the gain: at 4 with a step of 3 it says 7, and
        // never more than the limit.
        boost.heading = Level::Hud::HudServices::Text(attack ? "boost-attack" : "boost-defense",
                                                      std::min(limit, now + boost.step));
        break;
    }
    case T::army:
    case T::knight:
        boost.step = boost.index;
        boost.heading =
            Level::Hud::HudServices::Text(boost.type == T::army ? "boost-army" : "boost-knight", boost.step);
        break;
    case T::power:
        // Carries the level held before this boost; Apply adds one by itself. The upgrade mark
        // therefore appears from the second power boost on.
        boost.step = run.powerLevel;
        boost.upgrade = run.powerLevel != 0 ? 1 : 0;
        boost.heading =
            Translate(std::string(Powers::ToString(static_cast<Powers::PowerType>(boost.index))) + "-power");
        break;
    case T::revive:
        boost.heading = Translate("boost-revive");
        break;
    case T::shield:
        // The first shield shows no upgrade mark; later ones do.
        boost.upgrade = run.shieldLevel > 0 ? boost.index : 0;
        boost.step = boost.index;
        boost.heading = Level::Hud::HudServices::Text("boost-shield", boost.index);
        break;
    case T::gems:
        boost.step = SurvivalRun::GemsStep(level, boost.index);
        boost.heading = std::to_string(boost.step);
        break;
    }
    return boost;
}

// Choosing.

void SurvivalScreen::SetInteractable(bool on) {
    for (auto* b : {boost1Button.Get(), boost2Button.Get(), comboButton.Get()})
        if (b) b->SetInteractable(on);
}

// Handles a tap on any of the three buttons. A single boost hides the other two, while the combo
// hides only itself and keeps both offers in view.
void SurvivalScreen::BoostButtonTapped(SurvivalBoostButton& button) {
    SurvivalBoostButton* b1 = boost1Button.Get();
    SurvivalBoostButton* b2 = boost2Button.Get();
    SurvivalBoostButton* combo = comboButton.Get();
    auto hide = [](SurvivalBoostButton* b) {
        if (b) b->Hide();
    };
    if (&button == b1) {
        hide(combo);
        hide(b2);
    } else if (&button == b2) {
        hide(b1);
        hide(combo);
    } else {
        hide(combo);
    }
    selectedBoostButton = &button;
    button.Select();
    // DelayedPlay looks only at the two boost buttons, so the combo takes effect by selecting both
    // of them. This has to happen before the routine starts.
    if (&button == combo) {
        if (b1) b1->Select();
        if (b2) b2->Select();
    }
    // Blocks a second choice while the first one is being applied.
    SetInteractable(false);
    StopRoutine(kDelayedPlayRoutine);
    StartRoutine(kDelayedPlayRoutine, DelayedPlay());
    // The run loop's hub when this screen was made outside the project's injection.
    QvGameManager* loop = QvGameManager::Instance();
    if (Corvane::SignalHub::SignalHub* hub = _signalHub ? _signalHub : (loop ? loop->signalHub : nullptr))
        hub->Get<Signals::GameModeStartSignal>().Dispatch(Signals::GameMode::Survival);
    if (_gameFsm) _gameFsm->ChangeState<Game::Flow::SurvivalGameplayState>();
}

// Applies the chosen boosts, then reveals the play button after a pause. The run is updated before
// the wait, so stopping the routine during it loses only the reveal, not the boosts.
platform::Routine SurvivalScreen::DelayedPlay() {
    // The chosen boosts, the lower kind first (boost 1 first on a tie).
    std::vector<SurvivalBoostButton*> chosen;
    for (auto* b : {boost1Button.Get(), boost2Button.Get()})
        if (b && b->selected) chosen.push_back(b);
    // The order sets which entry bounces first: for a combo of gems and attack, attack comes
    // before gems even when gems are on button 1.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const SurvivalBoostButton* a, const SurvivalBoostButton* b) {
                         return static_cast<int>(a->boost.type) < static_cast<int>(b->boost.type);
                     });
    float delay = kFirstBoostDelay;
    for (SurvivalBoostButton* b : chosen) {
        // The boost takes effect at once; the delay holds back only the bounce of its bar entry.
        AddBoost(b->boost, b, delay);
        delay = kSecondBoostDelay;
    }
    if (LevelManager* levels = LevelManager::instance) levels->UpdateAppearance();
    co_await platform::WaitForSeconds{kPlayButtonDelay};
    SetShown(playButton, true);
}

// Adds a boost to the run and plays its feedback. Apply comes first because the stage refresh and
// the label both depend on the new amounts. A null button is allowed and leaves the gem blast
// without an origin.
void SurvivalScreen::AddBoost(const SurvivalBoost& boost, SurvivalBoostButton* button, float delay) {
    const int amount = run.Apply(boost);
    SurvivalBoostScript* entry = Entry(boost.type);
    switch (boost.type) {
    case T::attack:
    case T::defense:
        SetShown(upgradeFX, true);
        if (UpgradeCamManager* stage = UpgradeCamManager::Instance()) {
            stage->MarkUpgraded(boost.type == T::attack, boost.type == T::defense);
            stage->ShowGlitter();
            stage->RefreshGuys();
        }
        break;
    case T::power:
        if (entry)
            if (platform::ui::Image* icon = entry->icon.Get()) icon->SetColor(boost.icon);
        break;
    case T::revive:
        // Keeps the entry in step with the run; otherwise the next Show would see a difference and
        // bounce the entry as if a charge had been spent.
        if (entry) entry->boost.index = run.reviveLevel;
        break;
    case T::gems:
        if (Level::Hud::GemUIAnimator* gems = Level::Hud::GemUIAnimator::instance()) {
            auto* origin = button ? button->GetObject().GetComponent<platform::ui::RectTransform>() : nullptr;
            gems->SetupBlastProperties(origin, nullptr, true, false);
            // Only the animation is capped: a boost of 140 gems credits all 140 but passes 50 to
            // the blast.
            gems->Blast(std::min(boost.step, 50));
        }
        break;
    default:
        break;
    }
    if (!entry) return;
    entry->SetLabel(amount);
    // The kind is part of the call's name, so the bounces of two different kinds in a combo have
    // separate names.
    Invoke(std::string("Bounce") + std::string(ToString(boost.type)), delay,
           [handle = platform::Handle<SurvivalBoostScript>(entry)] {
               if (SurvivalBoostScript* e = handle.Get()) e->Bounce();
           });
}

// Starts the reinforcements and the level. The spawn routines are started first but wait
// kSpawnWait before adding anyone.
void SurvivalScreen::PlayButtonTapped() {
    if (run.armyLevel > 0) StartRoutine(Spawn(Crowd::GoodGuyType::GoodGuy));
    if (run.knightLevel > 0) StartRoutine(Spawn(Crowd::GoodGuyType::LargeKnight));
    if (QvGameManager* loop = QvGameManager::Instance()) loop->StartLevel();
    Hide();
    if (UpgradeCamManager* stage = UpgradeCamManager::Instance()) stage->Hide();
}

// Adds the run's army soldiers or knights one at a time, kSpawnGap apart. The count is taken
// before the first wait, so later changes to the run do not alter a spawn already under way.
platform::Routine SurvivalScreen::Spawn(Crowd::GoodGuyType type) {
    const int count = type == Crowd::GoodGuyType::LargeKnight ? run.knightLevel : run.armyLevel;
    co_await platform::WaitForSeconds{kSpawnWait};
    for (int i = 0; i < count; ++i) {
        // Looked up again on each turn, because the level manager may have gone during a wait; the
        // rest of the group is then dropped.
        LevelManager* levels = LevelManager::instance;
        if (!levels) co_return;
        const float angle = platform::Random::Range(0.0f, 6.2831853f);
        // The square root spreads the soldiers evenly over the unit disc: a value of 0.25 gives
        // radius 0.5, which encloses a quarter of the area. Without it they would crowd the
        // centre.
        const float radius = std::sqrt(platform::Random::Value());
        const float below = platform::Random::Range(5.0f, 10.0f);
        if (Crowd::IGuyController* guy =
                levels->AddGoodGuy({radius * std::cos(angle), radius * std::sin(angle) - below, 0}, type))
            guy->SetLevels();
        co_await platform::WaitForSeconds{kSpawnGap};
    }
}

// Battles.

void SurvivalScreen::BattleInit(int enemyCount) {
    // The charges are set anew for each battle, so unused ones do not carry over. Level 4 of 10
    // against 30 enemies gives 6.
    run.shields = SurvivalRun::ShieldCharges(run.shieldLevel, run.shieldLimit, enemyCount);
    if (run.shields > 0) MagicShield();
}

// Spends one charge on a random soldier and schedules itself for the next, so the shields appear
// one after another.
void SurvivalScreen::MagicShield() {
    LevelManager* levels = LevelManager::instance;
    if (!levels || run.shields <= 0) return;
    std::vector<Crowd::GuyController*> candidates;
    for (Crowd::IGuyController* guy : levels->goodGuys) {
        auto* unit = dynamic_cast<Crowd::GuyController*>(guy);
        // Soldiers already invincible are left out, so a charge is never spent on one whose shield
        // still runs.
        if (unit && !unit->IsDead() && unit->IsVisible() && !unit->IsInvincible()) candidates.push_back(unit);
    }
    // Ends the chain without using a charge; nothing calls again until the next battle begins.
    if (candidates.empty()) return;
    --run.shields;
    Crowd::GuyController* chosen =
        candidates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())))];
    run.shieldTime = SurvivalRun::ShieldSeconds(QvPlayerData::survivalLevel());
    chosen->SetInvincible(run.shieldTime);
    ++m_ShieldsGiven;
    // Goes on only if someone else was eligible besides the soldier just chosen. With 3 charges
    // and 5 eligible soldiers, three shields come 0.1 to 0.15 s apart.
    if (candidates.size() >= 2 && run.shields > 0)
        Invoke(kMagicShieldCall, platform::Random::Range(0.1f, 0.15f), [this] { MagicShield(); });
}

// The other buttons.

void SurvivalScreen::MainMenuButtonTapped() {
    // Cleared before the level is, so whatever ClearLevel reads already sees the main game's mode.
    QvGameManager::isSurvival = false;
    if (QvGameManager* loop = QvGameManager::Instance()) loop->ClearLevel();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuMusic();
    Hide();
}

void SurvivalScreen::OnQuitButtonTapped() {
    Hide();
    EndRun();
}

void SurvivalScreen::EndRun() {
    // Out of survival before the flow reaches the menu: the menu's screens and the level built
    // next are the main game's (a survival tab, when there is one, enters survival again). The
    // run loop's end of the run sends the mode's end once; a second one would count two ends.
    QvGameManager::isSurvival = false;
    if (QvGameManager* loop = QvGameManager::Instance()) loop->RestartSurvivalButtonTapped();
}

// Reached from the game screen's quit hook. With a revive charge left, the same level is played
// again; without one, the run ends.
void SurvivalScreen::RestartSurvivalLevelButtonTapped() {
    QvGameManager* loop = QvGameManager::Instance();
    if (run.reviveLevel != 0) {
        --run.reviveLevel;
        // Takes further revives out of the bag for the rest of the run. The lower reviveLevel no
        // longer matches the bar entry, which makes the next Show update and bounce it.
        run.reviveUsed = true;
        if (loop) loop->RestartSurvivalLevelButtonTapped();
        return;
    }
    EndRun();
}

void SurvivalScreen::EnterFromMenu() {
    if (_gameFsm) _gameFsm->ChangeState<Game::Flow::MenuSurvivalState>();
}

// Self-play: takes the first boost (the combo on even levels when a video is there), then plays.

void SurvivalScreen::Update() {
    if (!QvPlayerDataHost::Get().SelfPlaying() || !active()) {
        // Counting starts over whenever the screen is inactive, so self-play waits its full pause
        // after each showing.
        m_SelfPlayFrames = 0;
        return;
    }
    SelfPlay();
}

void SurvivalScreen::SelfPlay() {
    constexpr int kThinkFrames = 30;
    // Waits 30 updates before acting. Once the count is reached, every update acts until a branch
    // below resets it.
    if (++m_SelfPlayFrames < kThinkFrames) return;
    if (PlayShown()) {
        m_SelfPlayFrames = 0;
        PlayButtonTapped();
        return;
    }
    // A boost is chosen and the play button is not up yet. The counter is left running, so play is
    // tapped on the first update after the button appears once the pause has passed.
    if (selectedBoostButton.Get() && selectedBoostButton.Get()->selected) return;
    SurvivalBoostButton* combo = comboButton.Get();
    const bool comboShown = combo && combo->GetObject().ActiveSelf() && combo->Interactable();
    // Levels 2, 4 and so on take the combo if it is on offer; in every other case the first boost
    // is tapped.
    if (comboShown && QvPlayerData::survivalLevel() % 2 == 0) {
        combo->Tapped();
    } else if (SurvivalBoostButton* b1 = boost1Button.Get(); b1 && b1->Interactable()) {
        b1->Tapped();
    }
    m_SelfPlayFrames = 0;
}

} // namespace Original
