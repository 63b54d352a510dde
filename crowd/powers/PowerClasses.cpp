/*
 * Turns a power's data into the object that plays it, and teaches the component registry how to
 * read the effect components from content. The type in the data picks a pair of classes, and the
 * hero flag picks one of the two. The readers fill the component's fields first and then report
 * values out of range through the reader.
 */
#include "crowd/powers/PowerClasses.h"

#include "crowd/powers/BoulderScript.h"
#include "crowd/powers/EffectEmitter.h"
#include "crowd/powers/FireScript.h"
#include "crowd/powers/HeroPowers.h"
#include "crowd/powers/LegacyPowers.h"
#include "crowd/powers/PowerData.h"
#include "crowd/powers/WaterScript.h"
#include "crowd/powers/WindScript.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace Powers {

namespace {

// Keeps the legacy or hero choice in one place, so each case of the switch only names its pair.
// Both classes must derive from Power and be constructible from PowerData.
template <class Legacy, class Hero> std::unique_ptr<Power> Make(PowerData& data, bool hero) {
    if (hero) return std::make_unique<Hero>(data);
    return std::make_unique<Legacy>(data);
}

} // namespace

// A new power type needs a case here as well as a row in the content name table. The caller must
// handle null, which is the answer for none and for a value outside the enum. For example, fire
// with heroEnabled false gives PowerFire, and with true PowerFireHero.
std::unique_ptr<Power> MakePower(PowerData& data, bool heroEnabled) {
    using namespace LegacyPowers;
    using namespace HeroPowers;
    switch (data.powerType) {
    case PowerType::earth:
        return Make<PowerEarth, PowerEarthHero>(data, heroEnabled);
    case PowerType::wind:
        return Make<PowerWind, PowerWindHero>(data, heroEnabled);
    case PowerType::fire:
        return Make<PowerFire, PowerFireHero>(data, heroEnabled);
    case PowerType::ice:
        return Make<PowerIce, PowerIceHero>(data, heroEnabled);
    case PowerType::lightning:
        return Make<PowerLightning, PowerLightningHero>(data, heroEnabled);
    case PowerType::water:
        return Make<PowerWater, PowerWaterHero>(data, heroEnabled);
    case PowerType::magnet:
        return Make<PowerMagnet, PowerMagnetHero>(data, heroEnabled);
    // Listed although it builds nothing, so that every enumerator has its case and there is no
    // default to hide a forgotten one.
    case PowerType::none:
        break;
    }
    return nullptr;
}

void RegisterPowerEffectTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<BoulderScript>("BoulderScript", [](BoulderScript& c, FieldReader& f) {
        f.Read("defaultDamagePercent", c.defaultDamagePercent);
        f.ReadRef("model", c.model);
        // Written as a negated comparison so that NaN, which fails every comparison, is rejected
        // too; a plain test for less than 0 would let it through. Zero is accepted. The checks
        // below follow the same pattern.
        if (!(c.defaultDamagePercent >= 0)) f.Error("defaultDamagePercent", "must not be negative");
    });
    registry.Register<FireScript>("FireScript", [](FireScript& c, FieldReader& f) {
        f.Read("defaultDamage", c.defaultDamage);
        if (!(c.defaultDamage >= 0)) f.Error("defaultDamage", "must not be negative");
    });
    registry.Register<WindScript>("WindScript",
                                  [](WindScript& c, FieldReader& f) { f.Read("speed", c.speed); });
    registry.Register<WaterScript>("WaterScript", [](WaterScript& c, FieldReader& f) {
        f.Read("distance", c.distance);
        f.ReadRef("model", c.model);
        f.ReadRef("party", c.party);
    });
    registry.Register<EffectEmitter>("EffectEmitter", [](EffectEmitter& c, FieldReader& f) {
        f.Read("rate", c.rate);
        f.Read("spread", c.spread);
        f.Read("emitting", c.emitting);
        if (!(c.rate >= 0)) f.Error("rate", "must not be negative");
        if (!(c.spread >= 0)) f.Error("spread", "must not be negative");
    });
    registry.Register<EffectFade>("EffectFade", [](EffectFade& c, FieldReader& f) {
        f.Read("duration", c.duration);
        f.Read("endScale", c.endScale);
        if (!(c.duration >= 0)) f.Error("duration", "must not be negative");
    });
}

} // namespace Powers
