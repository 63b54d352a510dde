#pragma once
// One floor of the end pyramid. It hands out its standing places in order, one per climbing own
// unit, and keeps the last place for everyone after. A large knight or a hero that reaches the
// floor takes the first place and sends every climber to the last one.
#include "level/course/GrowthEffectorTheme.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

#include <span>
#include <vector>

class PyramidTargetScript;
namespace Crowd {
class IGuyController;
}

class PyramidBaseScript final : public platform::Component, public platform::physics::IContactListener {
public:
    static constexpr float kSideJitter = 0.15f;

    const GrowthEffectorTheme* theme = nullptr;
    // The floor's multiplier value, for its colour.
    int multiplier = 1;
    // The floor number given to units sent up from here.
    int nextFloorNumber = 1;

    std::span<PyramidTargetScript* const> Targets() const { return _targetList; }
    PyramidTargetScript* FirstTarget() const { return _firstTarget.Get(); }
    platform::Color SourceColor() const { return _sourceColor; }

    void OnGuyEntered(Crowd::IGuyController& guy);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    void SendLeader(Crowd::IGuyController& guy);
    void SendClimber(Crowd::IGuyController& guy);

    // The free places in order. Places live and die with the floor, so plain pointers hold.
    std::vector<PyramidTargetScript*> _targetList;
    platform::Handle<PyramidTargetScript> _firstTarget;
    platform::Color _sourceColor{};
};
