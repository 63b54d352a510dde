/*
 * Drives a single counter from enable to disable: it registers its provider, shows the balance and
 * subscribes to currency changes, then undoes the registration and the subscription. Start
 * performs the first set-up and OnEnable the later ones, both through ReInitialize.
 */
#include "shell/player/hud/CurrencyPanel.h"

#include "framework/ui/UIFrame.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/DooberScreen.h"

using Project::Screens::CurrencyKey;

CurrencyPanel::CurrencyPanel()
    : m_Provider(std::make_unique<Project::Screens::CurrencyTargetProvider>(
          [this](const Data::CurrencyData& currency) -> const Project::Screens::CurrencyInfo* {
              return &currency == _currencyInfo.CurrencyData ? &_currencyInfo : nullptr;
          })) {}

void CurrencyPanel::Start() {
    m_Started = true;
    ReInitialize();
}

void CurrencyPanel::OnEnable() {
    if (m_Started) ReInitialize();
}

void CurrencyPanel::ReInitialize() {
    if (_uiFrame)
        if (auto* doobers = _uiFrame->GetScreen<Castle::DooberScreen>()) {
            doobers->UnregisterDooberPositionProvider<CurrencyKey>(m_Provider.get());
            doobers->RegisterDooberPositionProvider<CurrencyKey>(m_Provider.get());
        }
    if (!_playerModel) return;
    Show();
    // Any earlier subscription goes first, so a repeated call leaves one listener. The listener
    // ignores which currency changed and simply reads its own again.
    _playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    m_CurrencyToken = _playerModel->OnCurrencyChanged().Add([this](const Data::CurrencyData&) { Show(); });
}

void CurrencyPanel::OnDisable() {
    if (_uiFrame)
        if (auto* doobers = _uiFrame->GetScreen<Castle::DooberScreen>())
            doobers->UnregisterDooberPositionProvider<CurrencyKey>(m_Provider.get());
    if (_playerModel) _playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    m_CurrencyToken = 0;
}

void CurrencyPanel::Show() {
    if (!_playerModel || !_currencyInfo.CurrencyData) return;
    const int balance = _playerModel->GetCurrencyValue(*_currencyInfo.CurrencyData);
    platform::ui::Text* label = _currencyInfo.CurrencyText.Get();
    if (!_useTextFormat || !label) {
        _currencyInfo.SetAmount(balance);
        return;
    }
    // Captured once, before the first write: afterwards the label holds a balance instead of the
    // placeholder.
    if (!_textFormat) _textFormat = label->GetText();
    std::string text = *_textFormat;
    const std::string value = std::to_string(balance);
    // Searching resumes after the inserted digits. With a balance of 25, "{0}/{0}" becomes
    // "25/{0}", then the search goes on from index 2 and gives "25/25".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    _currencyInfo.CurrentAmount = balance;
    label->SetText(text);
}

std::optional<platform::Vec2> CurrencyPanel::GetScreenPosition(const Data::CurrencyData& currency) const {
    if (&currency != _currencyInfo.CurrencyData) return std::nullopt;
    return Project::Screens::TargetPosition(_currencyInfo);
}
