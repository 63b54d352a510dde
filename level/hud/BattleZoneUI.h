#pragma once
// The counter of enemies left in a battle zone: pops from a large scale back to its own on every
// change of the count, and turns into the zone-cleared sign at 0.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <string>

namespace platform {
class Object;
}
namespace platform::ui {
class Text;
}
namespace Crowd {
class IBattleZone;
}

namespace Level::Hud {

class BattleZoneUI final : public platform::Component {
public:
    float _animationMaxScale = 1.5f;
    float _animSeconds = 0.5f;
    platform::Handle<platform::ui::Text> _remaining;
    // The counter object (the label's parent); its own child when built without a label.
    platform::Handle<platform::Object> _counter;
    platform::Handle<platform::Object> _zoneCleared;
    int _previousRemaining = 0;
    platform::Vec3 _startAnimation{};
    platform::Vec3 _targetAnimation{};
    float _timePassed = 0;

    // The zone watched; by default the zone this label sits in. Not owned.
    void SetBattleZone(Crowd::IBattleZone* zone);
    const std::string& RemainingText() const { return m_Text; }
    bool CounterShown() const;
    bool ClearedShown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnInit();
    void SetText(int value);
    Crowd::IBattleZone* Zone() const;

    Crowd::IBattleZone* _battleZone = nullptr;
    platform::Handle<platform::Component> m_ZoneComponent;
    bool m_ZoneIsComponent = false;
    Qor::Event<>::Token m_InitToken = 0;
    std::string m_Text;
};

} // namespace Level::Hud
