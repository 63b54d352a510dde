/*
 * Asks the engine's UI service about the pointer, and refits nested content-size fitters depth
 * first, so that a parent measures children that already have their new size.
 */
#include "framework/util/UiUtils.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace Utils {

bool InputUtils::IsPointerOverUi() {
    platform::Engine* engine = platform::Engine::TryGet();
    // With no engine the answer is false, so callers need no check of their own.
    return engine && engine->Service<platform::ui::UiService>().IsPointerOverUi();
}

void ContentSizeFitterUpdater::UpdateContentSizeFitters() {
    // Children are refitted even when this object lacks a fitter or rectangle, because the early
    // return comes after the loop.
    for (auto& child : m_ChildContentSizeFittersUpdaters)
        if (ContentSizeFitterUpdater* c = child.Get()) c->UpdateContentSizeFitters();
    if (!m_ContentSizeFitter) m_ContentSizeFitter = GetComponent<platform::ui::ContentSizeFitter>();
    platform::ui::ContentSizeFitter* fitter = m_ContentSizeFitter.Get();
    auto* rect = GetComponent<platform::ui::RectTransform>();
    if (!fitter || !rect) return;
    fitter->SetEnabled(false);
    fitter->SetEnabled(true);
    platform::Object* parent = GetObject().Parent();
    auto* parentRect = parent ? parent->GetComponent<platform::ui::RectTransform>() : nullptr;
    fitter->Fit(*rect, parentRect ? parentRect->Size() : rect->Size());
}

} // namespace Utils
