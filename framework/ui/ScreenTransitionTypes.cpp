/*
 * Tells a component registry how content fills the fields of the screen transitions and of
 * UIScrollSnap. Each Register call pairs a content name with a reader that moves named fields from
 * a FieldReader into the component. Directions and snap targets go through the two name tables,
 * eases through ReadEase; the readers share no state.
 */
#include "framework/ui/ScreenTransitionTypes.h"

#include "framework/ui/AnimatorTransition.h"
#include "framework/ui/TweenTransitions.h"
#include "framework/ui/TweenUITransition.h"
#include "framework/ui/UIScrollSnap.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"

#include <array>
#include <string>

namespace Corvane::UIFramework {

namespace {

using platform::resources::EnumName;
using platform::resources::FieldReader;
using Slide = ScreenSlideTransition::Direction;
using Snap = UIScrollSnap::SnapTarget;

// Name and enumerator are paired explicitly because Direction counts from 1: "Left" is entry 0
// here but has the value 1, so a position in the array can't stand in for the value.
constexpr std::array<EnumName<Slide>, 4> kSlideDirections{
    {{"Left", Slide::Left}, {"Right", Slide::Right}, {"Top", Slide::Top}, {"Bottom", Slide::Bottom}}};
constexpr std::array<EnumName<Snap>, 3> kSnapTargets{
    {{"Nearest", Snap::Nearest}, {"Previous", Snap::Previous}, {"Next", Snap::Next}}};

// An absent key leaves `out` as it was, so a component keeps its own default: without "openEase" a
// new SimpleScaleTransition stays on OutBack. A name that ParseEase doesn't know is reported
// against its key and leaves `out` alone too.
void ReadEase(FieldReader& fields, std::string_view key, platform::tween::Ease& out) {
    if (!fields.Has(key)) return;
    std::string name;
    fields.Read(key, name);
    if (auto ease = platform::tween::ParseEase(name))
        out = *ease;
    else
        fields.Error(key, "unknown ease \"" + name + "\"");
}

// Fits a T that has these four fields under these names. Scale and fade share it; the slide also
// has directions to read and so brings its own reader.
template <class T> void ReadOpenClose(T& t, FieldReader& f) {
    f.Read("openDuration", t.openDuration);
    ReadEase(f, "openEase", t.openEase);
    f.Read("closeDuration", t.closeDuration);
    ReadEase(f, "closeEase", t.closeEase);
}

} // namespace

void RegisterScreenTransitionTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<SimpleScaleTransition>("SimpleScaleTransition", ReadOpenClose<SimpleScaleTransition>);
    registry.Register<SimpleFadeTransition>("SimpleFadeTransition", ReadOpenClose<SimpleFadeTransition>);
    registry.Register<ScreenSlideTransition>("ScreenSlideTransition",
                                             [](ScreenSlideTransition& t, FieldReader& f) {
                                                 f.Read("openDirection", t.openDirection, kSlideDirections);
                                                 ReadEase(f, "openEase", t.openEase);
                                                 f.Read("openDuration", t.openDuration);
                                                 f.Read("closeDirection", t.closeDirection, kSlideDirections);
                                                 ReadEase(f, "closeEase", t.closeEase);
                                                 f.Read("closeDuration", t.closeDuration);
                                             });
    registry.Register<AnimatorTransition>("AnimatorTransition", [](AnimatorTransition& t, FieldReader& f) {
        f.Read("openAnimationStateName", t.openAnimationStateName);
        f.Read("closeAnimationStateName", t.closeAnimationStateName);
    });
    registry.Register<TweenUITransition>("TweenUITransition", [](TweenUITransition& t, FieldReader& f) {
        // The handle takes a plain Component; whether it implements ITweenStateAnimation is tested
        // by TweenUITransition each time it plays.
        f.ReadRef("_animation", t._animation);
    });
    registry.Register<UIScrollSnap>("UIScrollSnap", [](UIScrollSnap& s, FieldReader& f) {
        f.Read("contentItemSize", s.contentItemSize);
        f.Read("infinitelyScroll", s.infinitelyScroll);
        f.ReadRef("previousButton", s.previousButton);
        f.ReadRef("nextButton", s.nextButton);
        f.Read("snapTarget", s.snapTarget, kSnapTargets);
        f.Read("snappingSpeed", s.snappingSpeed);
        f.Read("useUnscaledTime", s.useUnscaledTime);
    });
}

} // namespace Corvane::UIFramework
