#pragma once
// A coin field past the final zone, shown only when the zone is armed with no enemy left to
// fight; it then re-arms its coins. Hidden otherwise.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

class Coin;
namespace Crowd {
class IBattleZone;
}

class BonusEnding final : public platform::Component {
public:
    // The object of the zone whose arming decides; the zone above this object when not set.
    platform::Handle<platform::Object> _zone;

    size_t CoinCount() const { return _coins.size(); }

    void OnZoneInit();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Crowd::IBattleZone* Zone() const;

    std::vector<platform::Handle<Coin>> _coins;
    platform::Handle<platform::Component> _zoneComponent;
    Qor::Event<>::Token _token = 0;
    bool _decided = false;
};
