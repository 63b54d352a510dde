#pragma once
// The base of the two things a growth gate does to a unit that enters it: multiply it or kill it.
// It owns the value the gate shows and its labels.
#include "level/course/GrowthEffectorTheme.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace platform::ui {
class Text;
}
namespace platform::render {
class MeshRenderer;
}
namespace Crowd {
class IGuyController;
}

class AGrowthEffectorBehaviour : public platform::Component {
public:
    std::vector<platform::Handle<platform::ui::Text>> valueText;
    std::string valuePrefix;
    const GrowthEffectorTheme* theme = nullptr;
    std::vector<platform::Handle<platform::render::MeshRenderer>> backgrounds;

    int Value() const { return _value; }
    // Stores the value (never below 0) and writes prefix + value into every label.
    void SetValue(int value);
    void Init(int value) {
        SetValue(value);
        OnInit();
    }

    virtual void OnInit() = 0;
    // True when the behaviour acted on the unit.
    virtual bool OnGuyInteraction(Crowd::IGuyController& guy) = 0;

protected:
    void TintBackgrounds(platform::Color color);

    int _value = 0;
};
