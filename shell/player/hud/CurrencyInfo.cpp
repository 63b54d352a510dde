/*
 * Finds the counter for a currency and turns its icon target into a screen point, with an empty
 * result at whichever step has nothing to offer.
 */
#include "shell/player/hud/CurrencyInfo.h"

namespace Project::Screens {

CurrencyInfo* FindCounter(std::span<CurrencyInfo> counters, const Data::CurrencyData& currency) {
    // Compares addresses, so two assets with equal contents are different currencies; of duplicate
    // counters only the first is found.
    for (CurrencyInfo& counter : counters)
        if (counter.CurrencyData == &currency) return &counter;
    return nullptr;
}

std::optional<platform::Vec2> TargetPosition(const CurrencyInfo& counter) {
    platform::ui::RectTransform* target = counter.DooberTarget.Get();
    if (!target) return std::nullopt;
    return Qor::UI::RectTransformProvider{}.GetScreenPosition(target, nullptr);
}

std::optional<platform::Vec2>
CurrencyTargetProvider::GetScreenPosition(const CurrencyKey& currency,
                                          const platform::render::Camera* camera) {
    static_cast<void>(camera);
    if (!currency) return std::nullopt;
    const CurrencyInfo* counter = m_Find(*currency);
    return counter ? TargetPosition(*counter) : std::nullopt;
}

} // namespace Project::Screens
