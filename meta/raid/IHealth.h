#pragma once
// The health view that building views and bars read, shared by the castle's own buildings and
// the raided opponent's. OnHpChanged carries nothing: readers ask Hp and MaxHp again.
#include "framework/util/Event.h"

namespace Raid {

class IHealth {
public:
    virtual ~IHealth() = default;
    virtual Qor::Event<>& OnHpChanged() = 0;
    virtual float Hp() const = 0;
    virtual float MaxHp() const = 0;
};

} // namespace Raid
