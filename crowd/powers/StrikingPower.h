#pragma once
// What the legacy and hero powers share: the contact gate (budget, one carried effect per unit,
// one cooldown for the whole crowd), the timed gate (budget, the next tick, a random visible
// enemy) and the strikes themselves, each a new effect instance under the level's debris node.
#include "crowd/powers/Power.h"
#include "platform/core/Math.h"

#include <string_view>

namespace platform {
class Object;
}

namespace Powers {

class FireScript;

// The effect templates the powers place.
struct PowerPaths {
    static constexpr std::string_view EarthBoulder = "Powers/EarthBoulder";
    static constexpr std::string_view EarthEffect = "Powers/EarthEffect";
    static constexpr std::string_view WindEffect = "Powers/WindEffect";
    static constexpr std::string_view FireEffect = "Powers/FireEffect";
    static constexpr std::string_view LightningEffect = "Powers/LightningEffect";
    static constexpr std::string_view WaterEffect = "Powers/WaterEffect";
};

class StrikingPower : public Power {
public:
    using Power::Power;

    // A new instance of the template under the debris node at `at`, or none (logged by the
    // template cache) when the template is missing.
    static platform::Object* PlaceEffect(std::string_view path, const platform::Vec3& at);
    // A boulder rolling from `from` toward `to`, and the dust where it starts.
    static void RollBoulder(Crowd::GuyController& from, Crowd::GuyController& to);
    static void BlowGust(Crowd::GuyController& from, Crowd::GuyController& to);
    static FireScript* LightFlame(Crowd::GuyController& carrier, float radiusMultiplier, int maxUse,
                                  float damageMultiplier);
    static void StrikeLightning(Crowd::GuyController& target, float fraction);
    // The rain cloud over the battle's enemy nearest the world origin; none without enemies.
    void Rain();

protected:
    // A new, empty list of own units carrying an effect (the contact powers' battle start).
    void ResetCarriers();
    // The contact gate: budget left, `goodGuy` free of effects and the crowd's cooldown over.
    bool ContactReady(const Crowd::GuyController& goodGuy) const;
    // Books a contact strike: the cooldown restarts and one strike is spent.
    void ContactStruck();
    // `goodGuy` carries an effect until it reports PowerDone.
    void Carry(Crowd::GuyController& goodGuy);
    // The timed gate: when a strike is due and an enemy can be struck, one strike is spent,
    // the next tick is drawn from rateRange and the picked enemy is returned; else none and
    // nothing changes. `skipConverting` also passes over enemies already on their way to the
    // other side (a second conversion would make a second soldier of one enemy).
    Crowd::GuyController* DueTarget(bool skipConverting = false);
};

} // namespace Powers
