/*
 * Blends start and end values by a factor and writes the result to canvas components.
 * UpdateTweenWithFactor resolves the target handle on each call, so a target that has gone is
 * reported instead of written to. An Awake defined here fills an unset target from the tween's own
 * object; canvas group, text colour and sprite tweens need theirs assigned. MoveTo and
 * ChangeLayoutTo take the element's present values as the start and fill the fields before calling
 * SetEndState.
 */
#include "framework/tween/UiTweens.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

namespace MBTweens {

using platform::Color;
using platform::Vec2;
using platform::Vec3;
namespace ui = platform::ui;

namespace {

float Clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}

// Reuses a tween already on the node, so repeated calls drive one component rather than adding a
// second that writes the same values.
template <class T> T& TweenOn(platform::Object& node) {
    if (T* tween = node.GetComponent<T>()) return *tween;
    return *node.AddComponent<T>();
}

} // namespace

// UI position ---------------------------------------------------------------------------------

void MBTweenUIPosition::Awake() {
    // A target assigned earlier, perhaps on another object, is kept. The lookup comes before the
    // base Awake so that the target is settled by then.
    if (!target) target = GetObject().GetComponent<ui::RectTransform>();
    MBTweenBase::Awake();
}

void MBTweenUIPosition::UpdateTweenWithFactor(float factor) {
    ui::RectTransform* rect = target.Get();
    if (!rect) return ReportMissingTarget("MBTweenUIPosition");
    Vec2 start{startPosition.x, startPosition.y};
    Vec2 end{endPosition.x, endPosition.y};
    // The factor is not clamped, so an overshooting curve carries the node past its end: from x 0
    // to 100, factor 1.1 gives 110.
    rect->SetAnchoredPosition(start + (end - start) * factor);
}

MBTweenUIPosition& MBTweenUIPosition::MoveTo(ui::RectTransform& rect, Vec3 targetPos, float duration) {
    MBTweenUIPosition& tween = TweenOn<MBTweenUIPosition>(rect.GetObject());
    Vec2 present = rect.AnchoredPosition();
    tween.startPosition = {present.x, present.y, 0};
    tween.endPosition = targetPos;
    tween.target = &rect;
    // A reused tween may still hold listeners from an earlier move, which would stay attached for
    // this one. Callers must therefore add theirs after MoveTo returns.
    tween.OnEndStateSet.Clear();
    tween.OnBeginStateSet.Clear();
    tween.SetEndState(0, duration);
    return tween;
}

void MBTweenRectTransformPosition::Awake() {
    if (!target) target = GetObject().GetComponent<ui::RectTransform>();
    MBTweenBase::Awake();
}

void MBTweenRectTransformPosition::UpdateTweenWithFactor(float factor) {
    ui::RectTransform* rect = target.Get();
    if (!rect) return ReportMissingTarget("MBTweenRectTransformPosition");
    rect->SetAnchoredPosition(startPosition + (endPosition - startPosition) * factor);
}

void MBTweenRectTransformSize::Awake() {
    if (!target) target = GetObject().GetComponent<ui::RectTransform>();
    MBTweenBase::Awake();
}

void MBTweenRectTransformSize::UpdateTweenWithFactor(float factor) {
    ui::RectTransform* rect = target.Get();
    if (!rect) return ReportMissingTarget("MBTweenRectTransformSize");
    rect->SetSizeDelta(startSize + (endSize - startSize) * Clamp01(factor));
}

// Canvas group --------------------------------------------------------------------------------

float MBTweenCanvasGroup::GetFactor(int startFactor) const {
    const ui::CanvasGroup* group = target.Get();
    if (!smooth || !group) return static_cast<float>(startFactor);
    // Passes the distance already covered and the whole span, both without sign, so fading in and
    // out are treated alike: from 1 to 0 with the group at 0.75, that is 0.25 and 1.
    return SmoothFactor(std::fabs(startAlpha - group->Alpha()), std::fabs(endAlpha - startAlpha));
}

void MBTweenCanvasGroup::UpdateTweenWithFactor(float factor) {
    ui::CanvasGroup* group = target.Get();
    if (!group) return ReportMissingTarget("MBTweenCanvasGroup");
    group->SetAlpha(startAlpha + (endAlpha - startAlpha) * factor);
}

// Colours and fill ----------------------------------------------------------------------------

void MBTweenTextColor::UpdateTweenWithFactor(float factor) {
    ui::Text* label = target.Get();
    if (!label) return ReportMissingTarget("MBTweenTextColor");
    label->SetColor(Color::Lerp(startColor, endColor, Clamp01(factor)));
}

void MBTweenImageFill::Awake() {
    if (!target) target = GetObject().GetComponent<ui::Image>();
    MBTweenBase::Awake();
}

void MBTweenImageFill::UpdateTweenWithFactor(float factor) {
    ui::Image* image = target.Get();
    if (!image) return ReportMissingTarget("MBTweenImageFill");
    image->SetFillAmount(startFill + (endFill - startFill) * Clamp01(factor));
}

// Sprite flip-book ----------------------------------------------------------------------------

int MBTweenSpriteAnimation::SpriteIndex(float factor, size_t count) {
    if (count == 0) return -1;
    float step = 1.0f / static_cast<float>(count);
    // A factor below 0 (an overshooting curve) shows the first sprite rather than reading
    // before the list.
    float slot = std::floor(std::max(factor, 0.0f) / step);
    // With 4 sprites a step is 0.25, so factor 0.6 gives slot 2, while factor 1 gives 4 and wraps
    // to 0. The negated test also catches NaN, which must not reach the cast to int.
    if (!(slot < static_cast<float>(count))) return 0;
    return static_cast<int>(slot);
}

void MBTweenSpriteAnimation::UpdateTweenWithFactor(float factor) {
    int index = SpriteIndex(factor, sprites.size());
    // With an empty list the image is left as it is, and a missing image goes unreported.
    if (index < 0) return;
    ui::Image* image = targetImage.Get();
    if (!image) return ReportMissingTarget("MBTweenSpriteAnimation");
    image->SetSprite(sprites[static_cast<size_t>(index)]);
}

// Layout element ------------------------------------------------------------------------------

void MBTweenLayoutElement::Awake() {
    if (!target) target = GetObject().GetComponent<ui::LayoutElement>();
    MBTweenBase::Awake();
}

void MBTweenLayoutElement::UpdateTweenWithFactor(float factor) {
    ui::LayoutElement* element = target.Get();
    if (!element) return ReportMissingTarget("MBTweenLayoutElement");
    float f = Clamp01(factor);
    // Pairs less than 1e-5 apart (1e-10 squared) count as equal and are not written, which leaves
    // that size of the element alone.
    auto changes = [](Vec2 a, Vec2 b) { return (b - a).SqrLength() >= 1e-10f; };
    auto at = [f](Vec2 a, Vec2 b) { return Vec2{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)}; };
    if (changes(startFlexible, endFlexible)) {
        // Both axes are written even if only one differs: (0, 1) to (1, 1) at 0.5 sets width 0.5
        // and height 1.
        Vec2 v = at(startFlexible, endFlexible);
        element->SetFlexibleWidth(v.x);
        element->SetFlexibleHeight(v.y);
    }
    if (changes(startPrefrred, endPrefrred)) {
        Vec2 v = at(startPrefrred, endPrefrred);
        element->SetPreferredWidth(v.x);
        element->SetPreferredHeight(v.y);
    }
    if (changes(startMin, endMin)) {
        Vec2 v = at(startMin, endMin);
        element->SetMinWidth(v.x);
        element->SetMinHeight(v.y);
    }
}

// Passing the element's present values for a pair keeps the tween from writing that pair. Unlike
// in MoveTo, listeners on a reused tween stay attached.
MBTweenLayoutElement& MBTweenLayoutElement::ChangeLayoutTo(ui::LayoutElement& element, Vec2 flex,
                                                           Vec2 preffered, Vec2 min, float duration) {
    MBTweenLayoutElement& tween = TweenOn<MBTweenLayoutElement>(element.GetObject());
    tween.startFlexible = {element.FlexibleWidth(), element.FlexibleHeight()};
    tween.endFlexible = flex;
    tween.startPrefrred = {element.PreferredWidth(), element.PreferredHeight()};
    tween.endPrefrred = preffered;
    tween.startMin = {element.MinWidth(), element.MinHeight()};
    tween.endMin = min;
    tween.target = &element;
    tween.SetEndState(0, duration);
    return tween;
}

} // namespace MBTweens
