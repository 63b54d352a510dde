#pragma once
// One balance counter that can sit inside any screen; while enabled it follows its currency and
// answers doober flights to it. With `_useTextFormat` the label's own text at first display is
// the format, "{0}" standing for the balance.
#include "framework/di/InjectDescriptor.h"
#include "platform/core/Component.h"
#include "shell/player/hud/CurrencyInfo.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/ui/UIFrame.h"
#include "shell/player/PlayerModel.h"

class CurrencyPanel final : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CurrencyPanel, d) {
        d.Field(&CurrencyPanel::_playerModel);
        d.Field(&CurrencyPanel::_uiFrame);
    }

public:
    CurrencyPanel();
    Project::Screens::CurrencyInfo _currencyInfo;
    bool _useTextFormat = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    std::optional<platform::Vec2> GetScreenPosition(const Data::CurrencyData& currency) const;

private:
    void ReInitialize();
    void Show();

    std::optional<std::string> _textFormat;
    PlayerModel* _playerModel = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    std::unique_ptr<Project::Screens::CurrencyTargetProvider> m_Provider;
    int m_CurrencyToken = 0;
    bool m_Started = false;
};
