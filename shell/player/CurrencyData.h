#pragma once
// The currency data assets: one per currency ("coin", "gem", "star", "unit", "hoplit"), the
// list of them all, and which one is the original game's gem count.
#include "framework/toolbox/UniqueDataAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Data {

class CurrencyData : public Qor::Toolbox::UniqueDataAsset {
public:
    // Localization key of the name.
    std::string Title;
    // Name of the inline sprite in rich-text labels.
    std::string FontSpriteName;
    // Sprite flown by doobers, and the icon of cells and tooltips (sprite names).
    std::string DooberSprite;
    std::string Icon;
    // Resource path of the feedback played when a doober lands; empty for none.
    std::string DooberFeedback;
    // Resource path of the building asset that produces the currency; empty for none. Kept as a
    // path: buildings belong to the castle, above this layer.
    std::string Source;
    // Localization key of a format: {0} the currency's title, {1} the producing building's.
    std::string CurrencyLocationDescription;
    bool CanBeMultipliedAsReward = false;

    // "<sprite name=" + FontSpriteName + ">".
    std::string FontSprite() const { return "<sprite name=" + FontSpriteName + ">"; }
};

class CurrencyConfigData {
public:
    std::vector<const CurrencyData*> currencies;

    // The first currency with that uid (exact comparison). An id no asset has is a configuration
    // error: logged and thrown as std::out_of_range.
    const CurrencyData& GetCurrencyById(std::string_view id) const;
};

class CrossVersionData {
public:
    // The currency whose balance is the original game's gem count.
    const CurrencyData* GemCurrency = nullptr;
};

} // namespace Data
