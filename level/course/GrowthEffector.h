#pragma once
// A growth gate across the track: every own unit that enters its band goes to its multiplier or
// its subtractor. A random gate cycles its value until the first unit arrives; a mystery gate
// hides its value from the "MysteryBox" cohort until then. Re-armed by its section at every
// build; the builder reads its multiply value to size the final army.
#include "level/build/CourseContracts.h"
#include "level/course/GrowthEffectorTheme.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform::physics {
class Collider2D;
}
namespace platform::render {
class MeshRenderer;
}
class AGrowthEffectorBehaviour;
class GrowthMultiplier;
class GrowthSubtractor;
class Trigger2DListener;

class GrowthEffector final : public platform::Component, public IInitializable, public IMultiplyGate {
public:
    static constexpr std::string_view kMysteryCohort = "MysteryBox";
    static constexpr std::string_view kRandomValueCall = "RandomValue";
    static constexpr float kFlashDuration = 0.1f;

    // Editor-set fields.
    bool mysteryBox = false;
    bool random = false;
    GrowthOperation operation = GrowthOperation::Multiply;
    int value = 0;
    float triggerAreaWidth = 1;
    platform::Handle<Trigger2DListener> trigger;
    platform::Handle<GrowthMultiplier> multiplier;
    platform::Handle<GrowthSubtractor> subtractor;
    std::vector<platform::Handle<platform::Object>> scalables;
    // The gate background that flashes on each handled unit (may be absent).
    platform::Handle<platform::render::MeshRenderer> backgroundSprite;

    GrowthOperation Operation() const { return operation; }
    int Value() const { return value; }
    AGrowthEffectorBehaviour* CurrentBehaviour() const;
    bool Flashing() const { return _flashBackground; }
    platform::Color SourceColor() const { return _sourceColor; }

    // IInitializable: picks the behaviour of the operation and shows the value (unless hidden).
    void Init() override;
    // IMultiplyGate
    std::optional<float> MultiplyValue() const override;

    // One step of the random cycle; schedules the next.
    void RandomValue();
    void OnTrigger(platform::physics::Collider2D& collider);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Hidden() const;
    void ApplyShownValue();

    int _randomIndex = 0;
    int _triggerToken = 0;
    bool _flashBackground = false;
    double _startFlashTime = 0;
    platform::Color _sourceColor{};
    platform::Color _destColor{};
};
