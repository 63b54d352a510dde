/*
 * Fills the raid's screens from injected data and the shared RaidInfo, then runs their timing and
 * buttons. The versus screen needs no input: a routine reveals the opponent and closes it. The
 * offer and result screens pass the player's choice on through events, and what follows is up to
 * the listeners. The result screen also writes back: a granted multiplier changes the loot in
 * RaidInfo, so that has to happen before the loot is banked. Handles and injected pointers are
 * tested before use, so an unset one skips its step.
 */
#include "meta/raid/RaidModalScreens.h"

#include "shell/player/QvPlayerDataHost.h"

#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidText.h"
#include "meta/raid/RvMultiplierController.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/boot/ProjectShortcuts.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"

#include <cmath>
#include <limits>

namespace Raid {

namespace {

void SetText(const platform::Handle<platform::ui::Text>& label, const std::string& text) {
    if (platform::ui::Text* t = label.Get()) t->SetText(text);
}

void ShowAll(const std::vector<platform::Handle<platform::Object>>& objects, bool shown) {
    for (const auto& o : objects)
        if (platform::Object* object = o.Get()) object->SetActive(shown);
}

// An empty sprite name gives empty text rather than a tag with no name in it.
std::string AvatarText(const std::string& sprite) {
    return sprite.empty() ? std::string() : "<sprite name=" + sprite + ">";
}

} // namespace

// Rounds up, so 25 at 1.5 is 37.5, giving 38 stolen and 13 rewarded. If the product is not finite
// the loot stays as it was and the gain is 0.
MultipliedLoot MultiplyLoot(float stolen, float multiplier) {
    const float product = std::ceil(stolen * multiplier);
    const float whole = std::isfinite(product) ? product : stolen;
    const float gain = whole - stolen;
    // Casting a float outside the int range is undefined, so a gain that large, or NaN, which
    // fails the comparison, is reported as 0.
    const int rewarded =
        std::abs(gain) < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(gain) : 0;
    return {whole, rewarded};
}

void MatchMakingScreen::OnOpened() {
    if (!Game::Flow::FlowConfig::PreserveOriginalGame(_remoteConfigManager))
        ShowAll(_disableInNewMetaRoots, false);
    const Castle::BuildingData* townhall =
        _buildingConfigData ? _buildingConfigData->GetBuildingByType(Castle::BuildingType::Townhall)
                            : nullptr;
    // Level 0 is shown when the town hall's data or the player model is absent.
    const int townhallLevel = townhall && playerModel ? playerModel->GetBuildingLevel(*townhall) : 0;
    SetText(playerLevelText, FillFormat("{0}", {std::to_string(townhallLevel)}));
    SetText(playerNameText, std::string(kPlayerName));
    if (leagueModel && playerProfileData)
        SetText(playerAvatar,
                AvatarText(playerProfileData->GetAvatar(leagueModel->GetPlayerProfile().AvatarIndex)));
    if (raidInfo) {
        SetText(opponentLevelText, FillFormat("{0}", {std::to_string(raidInfo->OpponentLevel)}));
        if (raidInfo->OpponentProfile) {
            SetText(opponentNameText, raidInfo->OpponentProfile->Nickname);
            SetText(opponentImage, AvatarText(raidInfo->OpponentProfile->Avatar));
        } else
            platform::log::Error("Raid.MatchMakingScreen: opened without an opponent");
    }
    // The opponent's labels are already filled, but their group stays hidden until the first wait
    // in Sequence ends.
    if (platform::Object* group = opponentGroup.Get()) group->SetActive(false);
    // Stopping the old run first keeps a reopened screen from being closed early by a previous
    // sequence.
    StopRoutine("MatchMaking");
    StartRoutine("MatchMaking", Sequence());
}

// With the default durations the opponent appears after 1.5 seconds and the screen closes at 3.
platform::Routine MatchMakingScreen::Sequence() {
    co_await platform::WaitForSeconds{matchMakingDuration};
    if (platform::Object* group = opponentGroup.Get()) group->SetActive(true);
    co_await platform::WaitForSeconds{onScreenDuration};
    UI_Close();
}

void GetMoreUnitScreenBase::OnCreated() {
    // The label's own text serves as the pattern for OnInjected, so it must be read before the
    // number replaces the placeholder.
    if (auto* text = unitCountText.Get()) m_UnitCountLabel = text->GetText();
    // The listeners capture a handle instead of the raw pointer, so a click that comes after the
    // screen is gone does nothing.
    platform::Handle<GetMoreUnitScreenBase> self(this);
    if (auto* button = hireButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->Hire();
        });
    if (auto* button = continueButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->Continue();
        });
}

void GetMoreUnitScreenBase::OnInjected() {
    if (raidConfigData)
        SetText(unitCountText, FillFormat(m_UnitCountLabel, {std::to_string(raidConfigData->UnitForRv)}));
}

void GetMoreUnitScreenBase::Hire() {
    m_OnHire.Raise();
    UI_Close();
}

void GetMoreUnitScreenBase::Continue() {
    m_OnContinue.Raise();
    UI_Close();
}

void GetMoreUnitScreenZun::Update() {
    // A negative m_ShownFor means the offer was already declined; OnOpening sets it back to 0 for
    // the next showing.
    if (!QvPlayerDataHost::Get().SelfPlaying() || m_ShownFor < 0) return;
    m_ShownFor += GetEngine().GetTime().DeltaTime();
    if (m_ShownFor < kSelfPlayContinueSeconds) return;
    // Set before Continue, so further frames while the screen closes can't raise the event again.
    m_ShownFor = -1;
    Continue();
}

void RaidCompleteScreen::OnCreated() {
    if (auto* text = stolenCurrencyText.Get()) stolenCurrencyLabel = text->GetText();
    platform::Handle<RaidCompleteScreen> self(this);
    if (auto* widget = rvMultiplier.Get()) {
        widget->OnMultiplied().Add([self](float m) {
            if (self) self->Multiplied(m);
        });
        widget->OnCancel().Add([self] {
            if (self) self->Cancelled();
        });
    }
    if (auto* button = continueButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->m_OnContinue.Raise();
        });
}

void RaidCompleteScreen::OnOpening() {
    if (openFeedbackData) openFeedbackData->Play();
}

void RaidCompleteScreen::OnOpened() {
    // One building with HP left turns victory off. An empty building list counts as a victory, a
    // missing manager does not.
    bool victory = buildingManager != nullptr;
    if (buildingManager)
        for (RaidBuildingInfo* building : buildingManager->GetAllBuildings())
            if (building->Hp() > 0) victory = false;
    ShowAll(victoryGroup, victory);
    ShowAll(noMoreUnitGroup, !victory);
    RefreshLoot();
    const bool rv = isRvAvailable ? isRvAvailable() : Project::AdsManager::IsRvAvailable();
    // With a video on offer the continue button stays hidden until the multiplier is granted, or
    // until ShowMultiplierLater finds it can't show the widget.
    if (auto* button = continueButton.Get()) button->GetObject().SetActive(!rv);
    if (rv) {
        StopRoutine("Multiplier");
        StartRoutine("Multiplier", ShowMultiplierLater());
    }
    // Clears what an earlier opening may have left visible.
    if (auto* text = multiplierText.Get()) text->GetObject().SetActive(false);
    if (auto* widget = rvMultiplier.Get()) widget->Close();
}

void RaidCompleteScreen::OnClosing() {
    // A delay still running would otherwise show the widget on a screen that is closing.
    StopRoutine("Multiplier");
    if (auto* widget = rvMultiplier.Get()) widget->Close();
}

platform::Routine RaidCompleteScreen::ShowMultiplierLater() {
    co_await platform::WaitForSeconds{delayBeforeMultiplier};
    Core::RvMultiplierController* widget = rvMultiplier.Get();
    if (!widget || !raidConfigData) {
        // Without the widget or its configuration the button must come back, or the player would
        // have no way to leave the result.
        if (auto* button = continueButton.Get()) button->GetObject().SetActive(true);
        co_return;
    }
    platform::Handle<RaidCompleteScreen> self(this);
    // The widget gets a function rather than a number, so it reads the loot at the time it asks.
    widget->Show([self] { return self ? self->GetStolenCurrency() : 0; }, raidConfigData->RvMultipliers());
}

// Drops any fraction, so 12.7 reads as 12.
int RaidCompleteScreen::GetStolenCurrency() const {
    return raidInfo ? static_cast<int>(raidInfo->StolenCurrency) : 0;
}

void RaidCompleteScreen::RefreshLoot() {
    if (!raidInfo || !raidConfigData || !raidConfigData->StolenCurrency) return;
    SetText(stolenCurrencyText,
            FillFormat(stolenCurrencyLabel, {raidConfigData->StolenCurrency->FontSpriteName,
                                             FloatText(raidInfo->StolenCurrency)}));
}

void RaidCompleteScreen::Multiplied(float multiplier) {
    if (raidInfo) {
        // Both results come from the loot before the change, so they are computed before either
        // field is written.
        const MultipliedLoot loot = MultiplyLoot(raidInfo->StolenCurrency, multiplier);
        raidInfo->RewardedStolenCurrency = static_cast<float>(loot.rewarded);
        raidInfo->StolenCurrency = loot.stolen;
        // Raised after both fields are set, so listeners see a total and a rewarded part that
        // match.
        raidInfo->OnStolenCurrencyChanged().Raise();
    }
    if (auto* widget = rvMultiplier.Get()) widget->Close();
    RefreshLoot();
    if (auto* text = multiplierText.Get()) {
        text->SetText("x" + FloatText(multiplier));
        text->GetObject().SetActive(true);
    }
    if (auto* button = continueButton.Get()) button->GetObject().SetActive(true);
}

// Leaves the loot unmultiplied and raises the same event as the continue button, so no second tap
// is needed.
void RaidCompleteScreen::Cancelled() {
    if (auto* widget = rvMultiplier.Get()) widget->Close();
    m_OnContinue.Raise();
}

} // namespace Raid
