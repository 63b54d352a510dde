/*
 * Builds, fills and copies a UI element made of a rect transform and a set of images. MakeCopy
 * uses the first source that is set: the copy factory, then the template path, and otherwise a
 * plain element from Create that takes over the animations, the layout and the first image's
 * colour. A plain copy comes back inactive, so the caller has to activate it.
 */
#include "framework/toolbox/DooberElement.h"

#include "framework/toolbox/TemplateInstantiation.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

DooberElement* DooberElement::Create(platform::Object& parent) {
    platform::Engine& engine = platform::Engine::Get();
    platform::Object* root = engine.CreateObject("Doober", &parent);
    root->SetActive(false); // before the components, so nothing wakes in the template
    root->AddComponent<platform::ui::RectTransform>();
    auto* element = root->AddComponent<DooberElement>();

    platform::Object* imageObject = engine.CreateObject("Image", root);
    imageObject->AddComponent<platform::ui::RectTransform>()->Stretch();
    // Registering the image is what lets SetSprite and the colour copy in MakeCopy reach it.
    element->AddImage(imageObject->AddComponent<platform::ui::Image>());
    return element;
}

void DooberElement::SetSprite(const platform::ui::Sprite& sprite) {
    for (const auto& image : _images)
        if (platform::ui::Image* i = image.Get()) i->SetSprite(sprite);
}

void DooberElement::AddImage(platform::ui::Image* image) {
    if (image) _images.emplace_back(image);
}

platform::ui::RectTransform* DooberElement::RectTransform() const {
    // Looked up on first use and again while the reference is null, so it also works on an
    // inactive element from Create that has not run Awake.
    if (!m_RectTransform) m_RectTransform = GetComponent<platform::ui::RectTransform>();
    return m_RectTransform.Get();
}

DooberElement* DooberElement::MakeCopy(platform::Object& parent) const {
    // The factory's result is final: a null from it is passed on without trying the template.
    if (_copyFactory) return _copyFactory(parent);
    if (!_copyTemplatePath.empty()) {
        platform::Object* root = Qor::Toolbox::TemplateInstantiation::Instantiate(_copyTemplatePath, &parent);
        if (!root) {
            platform::log::Errorf("DooberElement '{}': no template answers '{}'", GetObject().Path(),
                                  _copyTemplatePath);
            return nullptr;
        }
        if (auto* element = root->GetComponent<DooberElement>()) return element;
        platform::log::Errorf("DooberElement '{}': template '{}' has no DooberElement at its root",
                              GetObject().Path(), _copyTemplatePath);
        // The instance already sits under the parent, so it must be destroyed or it would stay
        // there unused.
        platform::Engine::Get().Destroy(root);
        return nullptr;
    }
    DooberElement* copy = Create(parent);
    copy->AnimIn = AnimIn;
    copy->AnimOut = AnimOut;
    if (const platform::ui::RectTransform* from = RectTransform()) {
        platform::ui::RectTransform* to = copy->RectTransform();
        to->SetAnchors(from->AnchorMin(), from->AnchorMax());
        to->SetPivot(from->Pivot());
        to->SetAnchoredPosition(from->AnchoredPosition());
        to->SetSizeDelta(from->SizeDelta());
    }
    // Only the first image's colour carries over, since Create makes a single image; the sprite is
    // not copied.
    if (!_images.empty() && !copy->_images.empty()) {
        const platform::ui::Image* from = _images.front().Get();
        platform::ui::Image* to = copy->_images.front().Get();
        if (from && to) to->SetColor(from->GetColor());
    }
    return copy;
}

void DooberElement::Awake() {
    // Fills the cached reference early, so later calls skip the component search.
    RectTransform();
}

// The copy factory is not among these fields, so reading them alone selects either the template
// path or the plain copy.
void DooberElement::ReadFields(platform::resources::FieldReader& fields) {
    fields.Read("AnimIn", AnimIn);
    fields.Read("AnimOut", AnimOut);
    fields.ReadRefs("_images", _images);
    fields.Read("_copyTemplatePath", _copyTemplatePath);
}

} // namespace Qor::UI
