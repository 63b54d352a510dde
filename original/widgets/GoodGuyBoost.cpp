/*
 * Runs two start-screen offers for extra soldiers. Both hook their button in Awake, rebuild what
 * they show in OnEnable and unhook in OnDestroy. The video offer settles its amount first and then
 * spins the label for show, so a tap during the spin still asks the screen for the settled amount.
 * The gem offer fixes its price when enabled and compares it with the balance again on the tap. A
 * used button stays disabled until the offer is enabled again.
 */
#include "original/widgets/GoodGuyBoost.h"

#include "level/hud/ClassicScreen.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunServices.h"
#include "original/widgets/ButtonParts.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/config/RemoteRecords.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

#include <algorithm>

namespace Original::Widgets {

namespace {

// Returns 0 when the part has no button; the offers keep the result in m_ClickToken, and
// Disconnect takes 0 as nothing to remove.
int Connect(const platform::Handle<platform::Object>& part, std::function<void()> onClick) {
    platform::ui::Button* b = ButtonOf(part);
    return b ? b->OnClick().AddListener(std::move(onClick)) : 0;
}

void Disconnect(const platform::Handle<platform::Object>& part, int token) {
    if (platform::ui::Button* b = token ? ButtonOf(part) : nullptr) b->OnClick().RemoveListener(token);
}

} // namespace

// Rewarded bonus soldiers.

std::vector<int> GoodGuyBoost::PossibleAmounts() {
    std::vector<int> amounts;
    auto settings = QvGameManager::AdditionalUnitsRvSettings();
    if (!settings || !settings->enabled) {
        amounts = QvGameGlobals::goodGuyBoosts;
    } else if (QvGameManager::PreserveOriginalGame()) {
        // The floor of 7 keeps n - 7 from going negative. With 10 the list is 3, 5, 7, 10, 7, 5,
        // 3; with 7 it starts as 0, 2, 4, 7, 4, 2, 0 and loses both zeros below. Repeats stay, so
        // each smaller amount fills two places to the peak's one.
        const int n = std::max(settings->amountOfUnits, 7);
        amounts = {n - 7, n - 5, n - 3, n, n - 3, n - 5, n - 7};
    } else {
        amounts = {settings->fixedAmountOfUnits};
    }
    // A video for no soldier at all is no offer.
    std::erase_if(amounts, [](int amount) { return amount < 1; });
    // Draw indexes the list without checking for empty, so at least one amount must remain.
    if (amounts.empty()) amounts.push_back(1);
    return amounts;
}

void GoodGuyBoost::Awake() {
    // The closure holds a handle and looks the component up on every click instead of keeping a
    // raw pointer.
    m_ClickToken = Connect(button, [self = platform::Handle<GoodGuyBoost>(this)] {
        if (GoodGuyBoost* offer = self.Get()) offer->ButtonTapped();
    });
}

void GoodGuyBoost::OnDestroy() {
    Disconnect(button, m_ClickToken);
}

void GoodGuyBoost::OnEnable() {
    m_Amounts = PossibleAmounts();
    // Enabling again during a spin restarts it, so two draws don't write the label at once.
    StopRoutine(kDrawRoutine);
    StartRoutine(kDrawRoutine, Draw());
}

bool GoodGuyBoost::Interactable() const {
    const platform::ui::Button* b = ButtonOf(button);
    return b && b->Interactable();
}

void GoodGuyBoost::SetInteractable(bool on) {
    if (platform::ui::Button* b = ButtonOf(button)) b->SetInteractable(on);
}

void GoodGuyBoost::SetLabel(int amount) {
    m_LabelText = platform::Format("+{}", amount);
    if (platform::ui::Text* t = label.Get()) t->SetText(m_LabelText);
}

platform::Routine GoodGuyBoost::Draw() {
    const auto pick = [this] {
        return m_Amounts[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(m_Amounts.size())))];
    };
    // The result is fixed before the spin; the amounts shown while spinning are separate picks
    // that leave boost alone.
    boost = pick();
    SetInteractable(true);
    // A single amount has nothing to spin through, so the label goes straight to it. Otherwise it
    // changes about fifteen times: 1.5 seconds in steps of 0.1.
    const float duration = m_Amounts.size() >= 2 ? kDrawSeconds : 0.0f;
    float elapsed = 0;
    while (elapsed < duration) {
        SetLabel(pick());
        Level::IRunServices::Get().VibrateLightImpact();
        co_await platform::WaitForSeconds{kTickSeconds};
        elapsed += kTickSeconds;
    }
    SetLabel(boost);
}

void GoodGuyBoost::ButtonTapped() {
    // A tap in mid-spin shows the settled amount, and stopping the routine keeps a later tick from
    // overwriting it.
    SetLabel(boost);
    StopRoutine(kDrawRoutine);
    if (Level::Hud::ClassicScreen* screen = Level::Hud::ClassicScreen::view()) screen->ShowRV(boost);
    SetInteractable(false);
}

// Bonus soldiers bought with gems.

int GoodGuyBoostWithGems::CostAt(int levelIndex) {
    auto settings = QvGameManager::UnitsWithGemsSettings();
    const UnitsWithGemsSettings defaults;
    const UnitsWithGemsSettings& s = settings ? *settings : defaults;
    // With a cost of 50 and an increase of 10, level index 0 asks 50 and level index 3 asks 80.
    return s.cost + levelIndex * s.costIncreasePerLevel;
}

void GoodGuyBoostWithGems::Awake() {
    m_ClickToken = Connect(button, [self = platform::Handle<GoodGuyBoostWithGems>(this)] {
        if (GoodGuyBoostWithGems* offer = self.Get()) offer->ButtonTapped();
    });
}

void GoodGuyBoostWithGems::OnDestroy() {
    Disconnect(button, m_ClickToken);
}

bool GoodGuyBoostWithGems::Interactable() const {
    const platform::ui::Button* b = ButtonOf(button);
    return b && b->Interactable();
}

void GoodGuyBoostWithGems::SetInteractable(bool on) {
    if (platform::ui::Button* b = ButtonOf(button)) b->SetInteractable(on);
    if (platform::Component* pulse = uiScaleWave.Get()) pulse->SetEnabled(on);
}

void GoodGuyBoostWithGems::OnEnable() {
    auto settings = QvGameManager::UnitsWithGemsSettings();
    const int amount = settings ? settings->amountOfUnits : UnitsWithGemsSettings{}.amountOfUnits;
    if (platform::ui::Text* t = unitAmountText.Get()) t->SetText(platform::Format("+{}", amount));
    // Kept for the tap, which charges this stored price even if the settings or the level change
    // in the meantime.
    _cost = CostAt(QvPlayerData::level());
    if (platform::ui::Text* t = costText.Get()) t->SetText(platform::Format("{}", _cost));
    SetInteractable(QvPlayerData::coins() >= _cost);
}

void GoodGuyBoostWithGems::ButtonTapped() {
    // The balance may have dropped since the offer showed: never sell below the price.
    if (QvPlayerData::coins() < _cost) {
        SetInteractable(false);
        return;
    }
    auto settings = QvGameManager::UnitsWithGemsSettings();
    const int amount = settings ? settings->amountOfUnits : UnitsWithGemsSettings{}.amountOfUnits;
    if (Level::Hud::ClassicScreen* screen = Level::Hud::ClassicScreen::view())
        StartRoutine(kSpawnRoutine, screen->Spawn_Units_CR(amount));
    QvPlayerData::SpendGems(_cost, TransactionInfo::NotUsed());
    SetInteractable(false);
}

} // namespace Original::Widgets
