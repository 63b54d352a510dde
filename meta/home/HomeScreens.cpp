/*
 * Connects the home tabs' screens and HUD widgets to the game flow, the castle, the player's data
 * and the music. The screens' own callbacks carry the control: opening refreshes what is shown or
 * starts the castle, and closing or disabling undoes it. Buttons hand on to the game's state
 * machine or to the active navigation bar. The HUD counter stores its new values first, because
 * its clip's events may apply them later.
 */
#include "meta/home/HomeScreens.h"

#include "shell/player/QvPlayerDataHost.h"

#include "framework/di/ProjectContext.h"
#include "meta/home/NavBarScreen.h"
#include "meta/league/LeagueWidgets.h"
#include "original/upgrades/UpgradeUnitsButtons.h"
#include "original/widgets/LevelProgressScript.h"
#include "platform/core/Object.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/boot/MetaServices.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>

void HomeScreen::Start() {
    if (Original::UpgradeUnitsButtons* upgrades = _upgrades.Get()) upgrades->Show();
}

void HomeScreen::OnEnable() {
    if (platform::ui::Button* play = _playButton.Get())
        play->OnClick().AddListener([this] { StartPlayMode(); });
    if (Original::UpgradeUnitsButtons* upgrades = _upgrades.Get()) {
        m_UpgradeToken = upgrades->OnUpgraded.Add([this](bool success) { HandleUnitsUpgrade(success); });
        m_Subscribed = true;
    }
}

// Clears the play button completely, including listeners added elsewhere. The flag keeps the
// default token from being removed when there were no upgrade buttons at enable time.
void HomeScreen::OnDisable() {
    if (platform::ui::Button* play = _playButton.Get()) play->OnClick().RemoveAllListeners();
    if (m_Subscribed)
        if (Original::UpgradeUnitsButtons* upgrades = _upgrades.Get())
            upgrades->OnUpgraded.Remove(m_UpgradeToken);
    m_Subscribed = false;
}

void HomeScreen::HandleUnitsUpgrade(bool success) {
    if (!success) return;
    if (Original::UpgradeUnitsButtons* upgrades = _upgrades.Get()) upgrades->Show();
}

// m_ShownFor is both timer and latch: OnOpening sets it to 0, and -1 marks the start as done, so
// play starts once per opening. With frames of 0.4 seconds it reaches 0.4, 0.8, then 1.2, and
// starts on the third.
void HomeScreen::Update() {
    if (!QvPlayerDataHost::Get().SelfPlaying() || GetState() != Corvane::UIFramework::ScreenState::Opened ||
        m_ShownFor < 0)
        return;
    m_ShownFor += GetEngine().GetTime().DeltaTime();
    if (m_ShownFor < kSelfPlayStartSeconds) return;
    m_ShownFor = -1;
    StartPlayMode();
}

void HomeScreen::OnOpening() {
    m_ShownFor = 0;
    if (Original::Widgets::LevelProgressScript* progress = _levelProgress.Get()) progress->Show();
    if (Original::UpgradeUnitsButtons* upgrades = _upgrades.Get()) upgrades->UpdateButtons();
    if (PlayerAvatarButton* avatar = _avatarButton.Get()) avatar->UpdateStats();
}

void HomeScreen::StartPlayMode() {
    if (_gameFsm) _gameFsm->ChangeState<Game::Flow::MatchmakingState>();
}

namespace Home {

void CastleScreen::Start() {
    if (!_signalHub) return;
    // The listeners are registered under this screen so that OnDestroyed can remove them together.
    _signalHub->Get<Raid::OpenRaidSignal>().AddListener(this, [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayGameMusic();
    });
    _signalHub->Get<Raid::ExitRaidSignal>().AddListener(this, [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayCityMusic();
    });
}

void CastleScreen::OnDestroyed() {
    // At shutdown the screens go after the project scope has freed the hub: only a hub still
    // bound is told.
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    // The stored pointer is only compared until it is known to be the bound hub; a different hub
    // bound since then is left alone.
    if (_signalHub && container.Has<Corvane::SignalHub::SignalHub>() &&
        &container.Get<Corvane::SignalHub::SignalHub>() == _signalHub)
        _signalHub->RemoveAllListeners(this);
}

void CastleScreen::OnOpening() {
    StartRoutine("OpenCastle", OpenCastleWhenBound());
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCityMusic();
}

// Checks once a frame. The flag is set only after Open, so OnClosing closes only a castle that
// this screen opened.
platform::Routine CastleScreen::OpenCastleWhenBound() {
    while (!_diContainer || !_diContainer->Has<Castle::ICastleManager>())
        co_await platform::WaitForNextFrame{};
    _diContainer->Get<Castle::ICastleManager>().Open();
    m_CastleOpen = true;
}

void CastleScreen::OnClosing() {
    // The wait is stopped first; otherwise a tab closed before the manager was bound would still
    // open the castle later.
    StopRoutine("OpenCastle");
    if (m_CastleOpen && _diContainer && _diContainer->Has<Castle::ICastleManager>())
        _diContainer->Get<Castle::ICastleManager>().Close();
    m_CastleOpen = false;
}

} // namespace Home

namespace Heroes {

bool HeroesUnlockScreen::WasDisplayed() {
    return platform::storage::PlayerPrefs::GetInt(HeroesUnlockedPrefKey, 0) == 1;
}

void HeroesUnlockScreen::SetWasDisplayed(bool value) {
    platform::storage::PlayerPrefs::SetInt(HeroesUnlockedPrefKey, value ? 1 : 0);
    platform::storage::PlayerPrefs::Save();
}

void HeroesUnlockScreen::OnCreated() {
    if (platform::ui::Button* button = continueButton.Get())
        button->OnClick().AddListener([this] { OnContinueClicked(); });
}

// Recorded on opening rather than on continue, so quitting with the popup still up counts as
// having seen it.
void HeroesUnlockScreen::OnOpening() {
    SetWasDisplayed(true);
}

void HeroesUnlockScreen::OnContinueClicked() {
    if (_uiFrame) {
        const bool original = Game::Flow::FlowConfig::PreserveOriginalGame(_remoteConfigManager);
        // A missing screen stays null through the cast, so the check below covers both bars.
        Home::NavBarScreen* bar =
            original ? _uiFrame->GetScreen<Home::NavBarScreen>()
                     : static_cast<Home::NavBarScreen*>(_uiFrame->GetScreen<Home::NavBarScreenZun>());
        if (bar)
            if (auto type = Game::Flow::UIFrameFlowScreens::MappedType(Game::Flow::FlowScreen::HeroesScreen))
                bar->Open(type);
    }
    // The popup closes even when no bar or tab type was found.
    UI_Close();
}

} // namespace Heroes

// Replaces each "{0}", going on after the inserted digits: "Level {0}" with 12 gives "Level 12". A
// format without the mark comes back unchanged.
std::string LevelLabel::LevelText(std::string_view format, int levelNumber) {
    std::string text(format);
    const std::string number = std::to_string(levelNumber);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

// The stored index counts from zero, so index 4 shows as level 5.
void LevelLabel::OnEnable() {
    if (platform::ui::Text* label = _levelLabel.Get())
        label->SetText(LevelText(platform::services::Localization::Get().Translate("level-x"),
                                 QvPlayerData::levelIndex() + 1));
}

namespace Home {

void HomeHudCounter::Awake() {
    animator = GetObject().GetComponent<platform::tween::Animator>();
}

// With a playable clip nothing changes here: the clip's events must call UpdateText and Fill.
// Otherwise both values are applied at once. The overload without a fill passes 0, which empties
// the bar of a counter that has one.
void HomeHudCounter::UpdateCounter(const std::string& text, float fill, bool immediate) {
    newText = text;
    newFill = fill;
    platform::tween::Animator* a = animator.Get();
    if (immediate || !a || updateClip.empty() || !a->HasState(updateClip)) {
        if (platform::ui::Image* image = fillTarget.Get()) image->SetFillAmount(newFill);
        UpdateText();
        return;
    }
    a->Play(updateClip);
}

void HomeHudCounter::UpdateText() {
    for (platform::Handle<platform::ui::Text>& label : texts)
        if (platform::ui::Text* t = label.Get()) t->SetText(newText);
}

void HomeHudCounter::Fill() {
    if (!fillTarget) return;
    StartRoutine("Fill", FillRoutine());
}

// Runs in a straight line from the fill now shown: from 0.2 to 0.8 over 0.3 seconds, it stands at
// 0.5 after 0.15. newFill is read again each frame, so a later update redirects a running fill. A
// fillTime of zero skips to the end value.
platform::Routine HomeHudCounter::FillRoutine() {
    platform::ui::Image* image = fillTarget.Get();
    if (!image) co_return;
    const float start = image->FillAmount();
    float t = 0;
    while (t < fillTime) {
        image->SetFillAmount(start + std::clamp(t / fillTime, 0.0f, 1.0f) * (newFill - start));
        co_await platform::WaitForNextFrame{};
        t += GetEngine().GetTime().DeltaTime();
        // The image may be destroyed during the wait, which would leave the raw pointer dangling.
        if (!fillTarget) co_return;
    }
    // The loop ends before t reaches fillTime, so the exact value is set here.
    image->SetFillAmount(newFill);
}

} // namespace Home
