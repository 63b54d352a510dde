/*
 * Keeps a strip of balance counters in step with the player model and lets icon flights find them.
 * Opening registers the position providers and fills in the balances; once opened, a change signal
 * looks up its counter and passes it to the virtual ShowChange, which writes the number at once in
 * the base class and starts a timed count-up in the derived one. Closing undoes the registration,
 * then the subscription. The derived class also wires its buttons while enabled, apart from the
 * open and close cycle.
 */
#include "shell/player/hud/CurrencyHudScreen.h"

#include "framework/ui/UIFrame.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/hud/DooberScreen.h"

#include <algorithm>
#include <cmath>

namespace Project::Screens {

namespace {

// The newer meta's star flights land on the bar itself.
class StarTargetProvider final : public Qor::UI::DooberPositionProvider<Home::CurrencyHudZunKey> {
public:
    explicit StarTargetProvider(CurrencyHudScreenZun& hud) : m_Hud(hud) {}
    using Qor::UI::DooberPositionProvider<Home::CurrencyHudZunKey>::GetScreenPosition;
    std::optional<platform::Vec2> GetScreenPosition(const Home::CurrencyHudZunKey&,
                                                    const platform::render::Camera*) override {
        // The key is not looked at: the flight lands on the first counter in list order that has
        // an icon target.
        for (const CurrencyInfo& counter : m_Hud._currencyInfos)
            if (auto at = TargetPosition(counter)) return at;
        return std::nullopt;
    }

private:
    CurrencyHudScreenZun& m_Hud;
};

Castle::DooberScreen* Doobers(Corvane::UIFramework::UIFrame* frame) {
    return frame ? frame->GetScreen<Castle::DooberScreen>() : nullptr;
}

} // namespace

// The provider calls back into this screen for each lookup, so counters filled in after
// construction are found too.
CurrencyHudScreen::CurrencyHudScreen()
    : m_Provider(std::make_unique<CurrencyTargetProvider>(
          [this](const Data::CurrencyData& currency) { return CounterOf(currency); })) {}

const CurrencyInfo* CurrencyHudScreen::CounterOf(const Data::CurrencyData& currency) {
    return FindCounter(_currencyInfos, currency);
}

void CurrencyHudScreen::RegisterProviders(bool on) {
    Castle::DooberScreen* doobers = Doobers(_uiFrame);
    if (!doobers) return;
    if (on)
        doobers->RegisterDooberPositionProvider<CurrencyKey>(m_Provider.get());
    else
        doobers->UnregisterDooberPositionProvider<CurrencyKey>(m_Provider.get());
}

void CurrencyHudScreen::ShowAll() {
    if (!_playerModel) return;
    for (CurrencyInfo& counter : _currencyInfos)
        if (counter.CurrencyData) counter.SetAmount(_playerModel->GetCurrencyValue(*counter.CurrencyData));
}

void CurrencyHudScreen::ShowChange(CurrencyInfo& counter) {
    if (_playerModel && counter.CurrencyData)
        counter.SetAmount(_playerModel->GetCurrencyValue(*counter.CurrencyData));
}

void CurrencyHudScreen::OnOpening() {
    RegisterProviders(true);
    ShowAll();
}

void CurrencyHudScreen::OnOpened() {
    if (!_playerModel) return;
    // Dropping the earlier token first keeps one subscription, even if this runs twice without a
    // close between.
    _playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    m_CurrencyToken = _playerModel->OnCurrencyChanged().Add([this](const Data::CurrencyData& currency) {
        if (CurrencyInfo* counter = FindCounter(_currencyInfos, currency)) ShowChange(*counter);
    });
}

void CurrencyHudScreen::OnClosing() {
    RegisterProviders(false);
}

void CurrencyHudScreen::OnClosed() {
    if (_playerModel) _playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    m_CurrencyToken = 0;
}

CurrencyHudScreenZun::CurrencyHudScreenZun() : m_StarProvider(std::make_unique<StarTargetProvider>(*this)) {}

void CurrencyHudScreenZun::RegisterProviders(bool on) {
    // Both keys are served: the base call handles flights addressed by currency, the rest those
    // addressed to the bar.
    CurrencyHudScreen::RegisterProviders(on);
    Castle::DooberScreen* doobers = Doobers(_uiFrame);
    if (!doobers) return;
    if (on)
        doobers->RegisterDooberPositionProvider<Home::CurrencyHudZunKey>(m_StarProvider.get());
    else
        doobers->UnregisterDooberPositionProvider<Home::CurrencyHudZunKey>(m_StarProvider.get());
}

void CurrencyHudScreenZun::OnEnable() {
    if (platform::ui::Button* noAds = _noAdsButton.Get()) {
        noAds->GetObject().SetActive(!QvPlayerData::no_ads());
        noAds->OnClick().AddListener([this] {
            if (_uiFrame) _uiFrame->Open<NoAdsPopupZun>();
        });
    }
    // The settings and league screens belong to the castle meta: its classes, or their stand-ins.
    auto opens = [this](platform::ui::Button* button, Game::Flow::FlowScreen screen) {
        if (!button) return;
        button->OnClick().AddListener([this, screen] {
            if (!_uiFrame || !Game::Flow::UIFrameFlowScreens::OpenOn(screen, *_uiFrame))
                platform::log::Warningf("CurrencyHudScreenZun: no screen for {}",
                                        Game::Flow::ToString(screen));
        });
    };
    opens(_settingsButton.Get(), Game::Flow::FlowScreen::SettingsScreenZun);
    opens(_leaderboardButton.Get(), Game::Flow::FlowScreen::LeagueLeaderboardScreen);
}

// OnEnable adds listeners afresh each time, so without this a second enable would make one click
// open its screen twice.
void CurrencyHudScreenZun::OnDisable() {
    for (auto* button : {_noAdsButton.Get(), _settingsButton.Get(), _leaderboardButton.Get()})
        if (button) button->OnClick().RemoveAllListeners();
}

void CurrencyHudScreenZun::OnOpening() {
    RegisterProviders(true);
    for (CurrencyInfo& counter : _currencyInfos) {
        // A count-up left running would write its older steps over the balance set below.
        if (counter.CurrencyData) StopRoutine("CountUp." + counter.CurrencyData->Uid());
        if (_playerModel && counter.CurrencyData)
            counter.SetAmount(_playerModel->GetCurrencyValue(*counter.CurrencyData));
    }
    if (platform::ui::Button* league = _leaderboardButton.Get()) league->GetObject().SetActive(false);
}

void CurrencyHudScreenZun::ShowChange(CurrencyInfo& counter) {
    if (!counter.CurrencyData) return;
    // One count-up per counter: a newer change starts again from the number shown.
    const std::string name = "CountUp." + counter.CurrencyData->Uid();
    StopRoutine(name);
    StartRoutine(name, CountUp(&counter));
}

// Works through a pointer into _currencyInfos, so the vector must not grow or shrink while a
// count-up is alive. Start and target are read only after the delay, and the target is then fixed;
// a later change restarts the routine through ShowChange.
platform::Routine CurrencyHudScreenZun::CountUp(CurrencyInfo* counter) {
    co_await platform::WaitForSeconds{kCountUpDelay};
    const float start = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    const int from = counter->CurrentAmount;
    const int to = _playerModel ? _playerModel->GetCurrencyValue(*counter->CurrencyData) : from;
    for (float elapsed = 0; elapsed < kCountUpDuration;
         elapsed = static_cast<float>(GetEngine().GetTime().TimeSinceStart()) - start) {
        const float share = std::clamp(elapsed / kCountUpDuration, 0.0f, 1.0f);
        // The cast drops the fraction. Going from 100 to 201, 0.25 s in, the share is 0.5 and 100
        // + 50 = 150 shows; a falling balance works the same way with a negative difference.
        counter->SetAmount(from + static_cast<int>(static_cast<float>(to - from) * share));
        co_await platform::WaitForNextFrame{};
    }
    // The loop ends on elapsed time, so its last step usually falls short of the target; this
    // write lands on it exactly.
    counter->SetAmount(to);
}

} // namespace Project::Screens
