/*
 * Runs the castle's popups: each takes its numbers from the player model, game info, raid report
 * or remote config as it opens, and some change the unit balance on the way. Units coming home
 * pass through two of them. UnitOverflowScreen credits them and notes the count in the model's
 * overflow, and IncomingUnitScreen later reads and clears that overflow and replays the flight
 * without crediting anything. Both start a routine that ends in BurstCurrency, whose completion
 * callback closes the popup. RaidedCastleScreen picks one offer and raises OnRaidBack for whoever
 * starts the raid.
 */
#include "meta/castle/CastlePopups.h"

#include "meta/castle/BuildingObjects.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CastleManager.h"
#include "meta/castle/CastleRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/boot/ProjectShortcuts.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/player/QvPlayerDataHost.h"

#include <algorithm>
#include <cctype>

namespace Castle {

namespace {
// Upper case of the ASCII letters, as the invariant culture leaves other scripts alone.
std::string Upper(std::string text) {
    // The unsigned char parameter matters: a byte above 127 in UTF-8 text could otherwise reach
    // toupper as a negative value, which is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
} // namespace

// ---- castle unlock

bool CastleUnlockScreen::WasDisplayed() {
    // A key that was never written reads as 0, so a new player counts as not having seen the
    // popup.
    return platform::storage::PlayerPrefs::GetInt(CastleUnlockedPrefKey, 0) == 1;
}

void CastleUnlockScreen::SetWasDisplayed(bool on) {
    platform::storage::PlayerPrefs::SetInt(CastleUnlockedPrefKey, on ? 1 : 0);
    platform::storage::PlayerPrefs::Save();
}

void CastleUnlockScreen::OnCreated() {
    OnClick(continueButton, [this] { OnContinueClicked(); });
}

void CastleUnlockScreen::OnOpening() {
    // Rearms the self-play timer, which a previous showing may have left at -1.
    m_ShownFor = 0;
    auto settings = _remoteConfigManager ? _remoteConfigManager->GetConfig<CastleSettings>() : nullptr;
    if (!settings || !settings->setFullUnits || !unitCurrency || !playerModel) return;
    const int balance = playerModel->GetCurrencyValue(*unitCurrency);
    // Tops the balance up to 100 and never lowers it: a balance of 30 gains 70, one of 130 gains
    // 0.
    playerModel->ChangeCurrency(*unitCurrency, std::max(0, 100 - balance),
                                TransactionInfo(TransactionPlacement::seeding));
}

// The flag is set by showing the popup, not by the continue button, so it holds however the popup
// gets closed.
void CastleUnlockScreen::OnOpened() {
    SetWasDisplayed(true);
}

// Time counts only in self-play and while the screen is fully opened; a negative m_ShownFor means
// the close was already requested.
void CastleUnlockScreen::Update() {
    if (!QvPlayerDataHost::Get().SelfPlaying() || GetState() != Corvane::UIFramework::ScreenState::Opened ||
        m_ShownFor < 0)
        return;
    m_ShownFor += GetEngine().GetTime().DeltaTime();
    if (m_ShownFor < kSelfPlayCloseSeconds) return;
    // Set before closing, so an Update that still finds the screen opened does not close it a
    // second time.
    m_ShownFor = -1;
    UI_Close();
}

// Without a container or a bound GameFSM the state stays as it is and the popup merely closes. The
// self-play close skips this method, so it changes no state either.
void CastleUnlockScreen::OnContinueClicked() {
    if (_diContainer && _diContainer->Has<Game::Flow::GameFSM>()) {
        auto& fsm = _diContainer->Get<Game::Flow::GameFSM>();
        if (PreserveOriginalGame(_remoteConfigManager))
            fsm.ChangeState<Game::Flow::MenuOriginalCastleState>();
        else
            fsm.ChangeState<Game::Flow::MenuZunMetaState>();
    }
    UI_Close();
}

// ---- onboarding pointer

CastleOnboardingScreen::~CastleOnboardingScreen() {
    Unsubscribe();
}

// A token of 0 means not subscribed. That lets both OnDisable and the destructor call this:
// whichever comes second finds 0 and leaves the model alone.
void CastleOnboardingScreen::Unsubscribe() {
    if (playerModel && m_Token) playerModel->OnBuildingUpgraded().Remove(m_Token);
    m_Token = 0;
}

void CastleOnboardingScreen::OnDisable() {
    Unsubscribe();
    UIScreen::OnDisable();
}

void CastleOnboardingScreen::OnOpened() {
    // The token check keeps a repeated opening from adding a second listener. The upgraded
    // building is ignored, since Refresh reads the town hall's level itself.
    if (playerModel && !m_Token)
        m_Token = playerModel->OnBuildingUpgraded().Add(
            [this](const Qor::Toolbox::UniqueDataAsset&) { Refresh(); });
    if (WorldPin* pin = group.Get())
        pin->SetTarget(&buildingManager->GetBuildingSlot(BuildingType::Townhall).GetObject(), mainCamera);
    Refresh();
}

// The pointer shows only while the town hall is at level 0, so its first upgrade hides it. Missing
// town hall data hides it too.
void CastleOnboardingScreen::Refresh() {
    const BuildingData* hall = _buildingConfigData->GetBuildingByType(BuildingType::Townhall);
    ShowObject(group.Get(), hall && playerModel->GetBuildingLevel(*hall) == 0);
}

// ---- incoming units

void IncomingUnitScreen::OnOpened() {
    // Read before ClearOverflowCount drops it, then passed by value, because the routine needs it
    // two frames later.
    const int count = playerModel->UnitOverflowCount();
    SetLabel(unitCountText, FillText("+{0}", {std::to_string(count)}));
    playerModel->ClearOverflowCount();
    StartRoutine(BurstLater(count));
}

platform::Routine IncomingUnitScreen::BurstLater(int count) {
    co_await platform::WaitForNextFrame{};
    co_await platform::WaitForNextFrame{};
    // With no currency there is no burst to call back, so the routine has to close the popup
    // itself.
    if (!unitCurrency) {
        UI_Close();
        co_return;
    }
    // A count of 25 still reads +25 on the label but flies 10 icons at the default maximum. A
    // count of 0 flies none, and BurstCurrency closes the popup at once.
    BurstCurrency(signalHub, *unitCurrency, 100, dooberOrigin.Get(), count, maxDooberCount,
                  dooberBurstDuration, {}, [this] { UI_Close(); });
}

// ---- raided while away

int RaidedCastleScreen::GetMaxUnits() const {
    return UnitCapacity(*buildingConfigData, *playerModel);
}

void RaidedCastleScreen::OnCreated() {
    // Kept as a template: each opening fills {0} with the stolen amount and {1} with the
    // currency's font sprite.
    m_StolenLabel = Upper(Translate("raid-stolen")) + " {0}{1}";
    // The sprite tag is joined on outside Upper, so only the translated words change case.
    SetLabel(rVRaidBackText, "<sprite=3>" + Upper(Translate("free-raid-back")));
    SetLabel(raidBackText, "<sprite=2>" + Upper(Translate("raid-back")));
    for (auto* button : {&closeButton, &overlayButton, &continueButton})
        OnClick(*button, [this] { UI_Close(); });
    // The revenge starts the raid, which closes the castle and this popup with it.
    OnClick(raidBackButton, [this] { OnRaidBack.Raise(); });
    OnClick(rvRaidButton, [this] { OnRvRaid(); });
}

void RaidedCastleScreen::OnOpened() {
    if (raidedInfo && raidedInfo->OpponentProfileInfo) {
        SetLabel(opponentNameText, raidedInfo->OpponentProfileInfo->Nickname);
        if (platform::ui::Image* image = opponentImage.Get())
            if (auto found = platform::Engine::Get().Service<platform::ui::UiService>().Sprites().Find(
                    raidedInfo->OpponentProfileInfo->Avatar))
                image->SetSprite(*found);
    }
    SetLabel(stolenCurrencyText,
             FillText(m_StolenLabel, {std::to_string(raidedInfo ? raidedInfo->StolenCurrency : 0),
                                      stolenCurrency ? stolenCurrency->FontSprite() : std::string()}));
    // All three are hidden first, so a button from an earlier opening cannot stay beside the new
    // offer.
    ShowObject(raidBackButton.Get(), false);
    ShowObject(rvRaidButton.Get(), false);
    ShowObject(continueButton.Get(), false);
    const bool rv = Project::AdsManager::IsRvAvailable();
    const int units = unitCurrency ? playerModel->GetCurrencyValue(*unitCurrency) : 0;
    switch (OfferFor(rv, units, raidConfigData ? raidConfigData->MinUnitForRaid : 0)) {
    case Offer::Video:
        ShowObject(rvRaidButton.Get(), true);
        break;
    case Offer::RaidBack:
        ShowObject(raidBackButton.Get(), true);
        break;
    case Offer::Continue:
        ShowObject(continueButton.Get(), true);
        break;
    }
}

// The minimum itself suffices: with no video and a minimum of 5, 5 units give RaidBack and 4 give
// Continue.
RaidedCastleScreen::Offer RaidedCastleScreen::OfferFor(bool rvAvailable, int units, int minUnitsForRaid) {
    if (rvAvailable) return Offer::Video;
    return units >= minUnitsForRaid ? Offer::RaidBack : Offer::Continue;
}

// The reward is handled in the callback. If the video fails, nothing is credited and the popup
// stays open with its button.
void RaidedCastleScreen::OnRvRaid() {
    auto done = [this](bool ok) {
        if (!ok || !unitCurrency) return;
        const int cap = GetMaxUnits();
        // The capacity is both the amount offered and the limit, so the reward fills the castle
        // rather than adding a fixed number.
        const int units = UnitsThatFit(cap, playerModel->GetCurrencyValue(*unitCurrency), cap);
        playerModel->ChangeCurrency(*unitCurrency, units, TransactionInfo::Unit());
        UI_Close();
        // Raised last, so the raid's listeners already see the new unit balance.
        OnRaidBack.Raise();
    };
    Project::AdsManager::ShowRv(done, "RaidMoreUnits");
}

// ---- units brought home

int UnitOverflowScreen::GetMaxUnits() const {
    return UnitCapacity(*_buildingConfigData, *playerModel);
}

void UnitOverflowScreen::OnOpened() {
    const int count = gameInfo ? gameInfo->RemainingUnitCount : 0;
    // The overflow gets the full count, even units beyond the capacity. With 90 of 100 held and 30
    // coming home, the label says +30 while 10 are credited.
    playerModel->ChangeUnitOverflow(count);
    SetLabel(unitCountText, FillText("+{0}", {std::to_string(count)}));
    // Credited now rather than when the icons land: a flight that cannot land must not lose them.
    if (unitCurrency) {
        const int units = UnitsThatFit(count, playerModel->GetCurrencyValue(*unitCurrency), GetMaxUnits());
        playerModel->ChangeCurrency(*unitCurrency, units, TransactionInfo::Unit());
    }
    // Cleared once the count has been used, so opening the popup again does not credit the same
    // units twice.
    if (gameInfo) gameInfo->RemainingUnitCount = 0;
    StartRoutine(BurstLater(count));
}

platform::Routine UnitOverflowScreen::BurstLater(int count) {
    co_await platform::WaitForNextFrame{};
    co_await platform::WaitForNextFrame{};
    if (!unitCurrency) {
        UI_Close();
        co_return;
    }
    // If unitCountText is gone the target is null, and BurstCurrency aims at the currency's own
    // counter instead.
    BurstCurrency(
        signalHub, *unitCurrency, 100, dooberOrigin.Get(), count, maxDooberCount, dooberBurstDuration, {},
        [this] { UI_Close(); },
        // The play tab shows no unit counter: the icons gather on the popup's own count.
        unitCountText.Get() ? unitCountText.Get()->GetComponent<platform::ui::RectTransform>() : nullptr);
}

} // namespace Castle
