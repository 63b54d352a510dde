/*
 * Tells the component registry how to build the two ticket components by name: HoplitRV has its
 * fields filled by a reader, HoplitsVisible has none to fill.
 */
#include "original/rewards/OriginalRewardTypes.h"

#include "original/rewards/HoplitRV.h"
#include "platform/resources/FieldReader.h"
#include "shell/player/CurrencyData.h"

namespace Original {

void RegisterOriginalRewardTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<HoplitRV>("HoplitRV", [](HoplitRV& c, platform::resources::FieldReader& f) {
        f.ReadRef("_videoView", c._videoView);
        f.ReadRef("_hoplitsView", c._hoplitsView);
        f.ReadRef("_hoplitsAnimator", c._hoplitsAnimator);
        f.Read("_hoplitDuration", c._hoplitDuration);
        // Read through a local because the member points to const. If the asset is missing the
        // member becomes null and an error is reported against the field.
        Data::CurrencyData* ticket = nullptr;
        f.ReadAsset("_skipCurrencyData", ticket);
        c._skipCurrencyData = ticket;
        if (!ticket) f.Error("_skipCurrencyData", "the offer needs the ticket currency");
    });
    registry.Register<HoplitsVisible>("HoplitsVisible");
}

} // namespace Original
