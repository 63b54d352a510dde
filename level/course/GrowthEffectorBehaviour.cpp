#include "level/course/GrowthEffectorBehaviour.h"

#include "platform/log/Format.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

void AGrowthEffectorBehaviour::SetValue(int value) {
    _value = value < 0 ? 0 : value;
    // The label shows the value as given, as the gate was authored to show it.
    const std::string text = platform::Format("{}{}", valuePrefix, value);
    for (auto& label : valueText)
        if (platform::ui::Text* t = label.Get()) t->SetText(text);
}

void AGrowthEffectorBehaviour::TintBackgrounds(platform::Color color) {
    for (auto& background : backgrounds)
        if (platform::render::MeshRenderer* r = background.Get())
            r->UniqueMaterial().SetColor(platform::render::Material::kColor, color);
}
