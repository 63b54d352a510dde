#pragma once
// Kills own units that enter its gate while its count lasts: a gate labelled N kills N units,
// one per entering unit, then hides its toggleable parts and lets the crowd through. Each kill
// pulses the gate, which flattens as its count runs down.
#include "level/course/GrowthEffectorBehaviour.h"
#include "platform/core/Math.h"

#include <vector>

class GrowthSubtractor final : public AGrowthEffectorBehaviour {
public:
    std::vector<platform::Handle<platform::Object>> toggleable;
    // Half a pulse, in seconds.
    float duration = 0.05f;

    int StartValue() const { return _startValue; }
    bool Animating() const { return _animating; }

    void OnInit() override;
    bool OnGuyInteraction(Crowd::IGuyController& guy) override;
    void Update() override;

private:
    void ShowToggleable(bool shown);

    float _animationTime = 0;
    platform::Vec3 _startScale{1, 1, 1};
    platform::Vec3 _endScale{1, 1, 1};
    bool _animating = false;
    int _startValue = 0;
};
