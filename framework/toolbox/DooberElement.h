#pragma once
// An icon template and its copies: the images that show the sprite and the clips played on
// arrival at the origin and at the target (states of the icon's Animator; empty: none).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform::resources {
class FieldReader;
}
namespace platform::ui {
class Image;
class RectTransform;
} // namespace platform::ui

namespace Qor::UI {

class DooberElement final : public platform::Component {
public:
    // Makes a copy of a template under `parent` (a content template instantiated by path, say).
    using CopyFactory = std::function<DooberElement*(platform::Object& parent)>;

    std::string AnimIn;
    std::string AnimOut;

    // The default template: an inactive "Doober" with a child "Image" stretched over it.
    static DooberElement* Create(platform::Object& parent);

    void SetSprite(const platform::ui::Sprite& sprite);
    void AddImage(platform::ui::Image* image);
    std::span<const platform::Handle<platform::ui::Image>> Images() const { return _images; }
    platform::ui::RectTransform* RectTransform() const;

    void SetCopyFactory(CopyFactory factory) { _copyFactory = std::move(factory); }
    // A resource path whose root carries a DooberElement; empty: none.
    const std::string& CopyTemplatePath() const { return _copyTemplatePath; }
    void SetCopyTemplatePath(std::string path) { _copyTemplatePath = std::move(path); }
    // Our core cannot clone an object tree, so copies come from, in this order: the factory;
    // the template at CopyTemplatePath (through TemplateInstantiation); else a Create-built icon
    // with this template's clips, rectangle and image colour. Null after a logged error.
    DooberElement* MakeCopy(platform::Object& parent) const;

    void Awake() override;
    void ReadFields(platform::resources::FieldReader& fields);

private:
    std::vector<platform::Handle<platform::ui::Image>> _images;
    mutable platform::Handle<platform::ui::RectTransform> m_RectTransform;
    CopyFactory _copyFactory;
    std::string _copyTemplatePath;
};

} // namespace Qor::UI
