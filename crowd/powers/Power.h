#pragma once
// The selected power during one level: built by the power manager at each level set-up from the
// power's data, told of every battle start (OnPowerEnabled), of melee contacts between an own
// unit and an enemy (OnEnemyHit) and ticked every frame. The base keeps the battle's enemies and
// its strike budget; the legacy and hero classes strike.
#include "crowd/powers/HeroSettings.h"
#include "platform/core/Handle.h"

#include <optional>
#include <span>
#include <vector>

namespace Crowd {
class GuyController;
}

namespace Powers {

class PowerData;

class Power {
public:
    using GuyHandle = platform::Handle<Crowd::GuyController>;

    explicit Power(PowerData& data);
    virtual ~Power() = 0;
    Power(const Power&) = delete;
    Power& operator=(const Power&) = delete;

    PowerData& Data() const { return *_powerData; }
    // The data's stored level.
    int CurrentLevel() const;
    const Powers::HeroSettings& HeroSettings() const;
    float CurrentHealthMultiplier() const;
    float CurrentDamageMultiplier() const;

    // A battle starts with these enemies: they and the battle's strike budget replace the last
    // battle's. Subclasses call the base first.
    virtual void OnPowerEnabled(std::vector<Crowd::GuyController*> enemies);
    virtual void OnEnemyHit(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy);
    virtual void Tick();

    // An effect carried by the unit has ended.
    void RemoveGuy(Crowd::GuyController& guy);
    // The units of the list that are alive, visible and not frozen.
    static std::vector<Crowd::GuyController*> GetEnemiesToTarget(std::span<const GuyHandle> list);

    std::span<const GuyHandle> Enemies() const { return _enemies; }
    float EnemyCount() const { return _enemyCount; }
    int RemainingAttacks() const { return _remainingAttacks; }
    bool TickActive() const { return _tickActive; }

protected:
    // Game time.
    static float Now();

    PowerData* _powerData;
    std::vector<GuyHandle> _enemies;
    float _enemyCount = 0;
    // Own units carrying an effect of a contact power; none until such a power makes it.
    std::optional<std::vector<GuyHandle>> _guysWithPower;
    int _remainingAttacks = 0;
    float _lastContactTime = -1;
    bool _tickActive = false;
    float _nextTick = -1;
};

} // namespace Powers
