/*
 * Fits a node's box, then climbs its parents and refits each until one has no ContentSizeFitter.
 * The child goes first so that its new size is in place when the parent is fitted. A static flag
 * limits nested calls to their own node.
 */
#include "framework/toolbox/ReverseContentSizeFitter.h"

#include "platform/core/Object.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

namespace {

// From the object tree, which holds before the first layout pass too.
platform::ui::RectTransform* ParentRectOf(const platform::ui::RectTransform& rect) {
    platform::Object* parent = rect.GetObject().Parent();
    return parent ? parent->GetComponent<platform::ui::RectTransform>() : nullptr;
}

void FitOne(platform::ui::RectTransform& rect) {
    platform::ui::ContentSizeFitter* fitter = rect.Parts().fitter;
    if (!fitter) fitter = rect.GetComponent<platform::ui::ContentSizeFitter>();
    if (!fitter) return;
    const platform::ui::RectTransform* parent = ParentRectOf(rect);
    // Without a parent rect, the node's own size stands in for the parent's.
    fitter->Fit(rect, parent ? parent->Size() : rect.Size());
}

} // namespace

void ReverseContentSizeFitter::ApplyLayout() {
    platform::ui::RectTransform* rect = RectIfAny();
    if (!rect) return;
    FitOne(*rect);
    if (_applyingLayout) return;
    // Cleared by the destructor even on an exception; a flag left set would stop the walk for
    // every instance.
    struct Guard {
        Guard() { _applyingLayout = true; }
        ~Guard() { _applyingLayout = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard;
    for (platform::ui::RectTransform* parent = ParentRectOf(*rect); parent; parent = ParentRectOf(*parent)) {
        if (!parent->GetComponent<platform::ui::ContentSizeFitter>()) break;
        FitOne(*parent);
    }
}

} // namespace Qor::UI
