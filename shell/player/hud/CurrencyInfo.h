#pragma once
// One balance counter of a currency HUD, and the doober provider every counter holder answers
// with: the screen point of the counter's icon target, for its own currency only.
#include "framework/toolbox/DooberPositionProvider.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace Data {
class CurrencyData;
}

namespace Project::Screens {

struct CurrencyInfo {
    const Data::CurrencyData* CurrencyData = nullptr;
    platform::Handle<platform::ui::RectTransform> DooberTarget;
    platform::Handle<platform::ui::Text> CurrencyText;
    int CurrentAmount = 0;

    void SetAmount(int newAmount) {
        CurrentAmount = newAmount;
        if (platform::ui::Text* text = CurrencyText.Get()) text->SetText(std::to_string(newAmount));
    }
};

// The first counter of that currency (by asset identity), or none.
CurrencyInfo* FindCounter(std::span<CurrencyInfo> counters, const Data::CurrencyData& currency);
// The screen point of a counter's icon target; none without one.
std::optional<platform::Vec2> TargetPosition(const CurrencyInfo& counter);

using CurrencyKey = const Data::CurrencyData*;

// Asks its owner for the counter of a currency.
class CurrencyTargetProvider final : public Qor::UI::DooberPositionProvider<CurrencyKey> {
public:
    explicit CurrencyTargetProvider(std::function<const CurrencyInfo*(const Data::CurrencyData&)> find)
        : m_Find(std::move(find)) {}
    using Qor::UI::DooberPositionProvider<CurrencyKey>::GetScreenPosition;
    std::optional<platform::Vec2> GetScreenPosition(const CurrencyKey& currency,
                                                    const platform::render::Camera* camera) override;

private:
    std::function<const CurrencyInfo*(const Data::CurrencyData&)> m_Find;
};

} // namespace Project::Screens
