/*
 * Teaches a component registry to fill tweens from data: each registration pairs a type name with
 * a function that reads the component's fields from a FieldReader. Types that go through the Tween
 * helper get the shared settings from ReadBase and then their own values and references; the
 * animation and the composite are registered directly. RegisterFrameworkTweenTypes begins by
 * calling RegisterFrameworkRevealTweenTypes, so it covers the smaller set too. The quoted names
 * and keys are the spelling the data has to use, so changing one changes the format.
 */
#include "framework/tween/TweenTypes.h"

#include "framework/tween/MBTweenAnimation.h"
#include "framework/tween/RenderTweens.h"
#include "framework/tween/TransformTweens.h"
#include "framework/tween/UiTweens.h"
#include "platform/core/Engine.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"

#include <array>
#include <string>
#include <vector>

namespace {

using platform::resources::EnumName;
using platform::resources::FieldReader;
using namespace MBTweens;

// The array size is written by hand: a longer list does not compile until it is raised, and a size
// above the list leaves empty entries at the end.
constexpr std::array<EnumName<EasingMethod>, 6> kMethods = {{
    {"None", EasingMethod::None},
    {"Curve", EasingMethod::Curve},
    {"EaseIn", EasingMethod::EaseIn},
    {"EaseOut", EasingMethod::EaseOut},
    {"EaseInOut", EasingMethod::EaseInOut},
    {"DoubleCurve", EasingMethod::DoubleCurve},
}};
constexpr std::array<EnumName<EasingType>, 7> kTypes = {{
    {"Step", EasingType::Step},
    {"Linear", EasingType::Linear},
    {"Sine", EasingType::Sine},
    {"Quadratic", EasingType::Quadratic},
    {"Cubic", EasingType::Cubic},
    {"Quartic", EasingType::Quartic},
    {"Quintic", EasingType::Quintic},
}};
constexpr std::array<EnumName<LoopType>, 3> kLoops = {{
    {"None", LoopType::None},
    {"Loop", LoopType::Loop},
    {"PingPong", LoopType::PingPong},
}};

// A curve is a list of keys {"time", "value", "inTangent", "outTangent"}.
void ReadCurve(FieldReader& f, const char* key, platform::tween::AnimationCurve& out) {
    // Without this check a missing key would replace the default linear curve with one built from
    // no keys.
    if (!f.Has(key)) return;
    std::vector<platform::tween::Keyframe> keys;
    f.ReadStructs(key, keys, [](platform::tween::Keyframe& k, FieldReader& kf) {
        kf.Read("time", k.time);
        kf.Read("value", k.value);
        kf.Read("inTangent", k.inTangent);
        kf.Read("outTangent", k.outTangent);
    });
    out = platform::tween::AnimationCurve(std::move(keys));
}

void ReadBase(MBTweenBase& t, FieldReader& f) {
    f.Read("playOnAwake", t.playOnAwake);
    f.Read("duration", t.duration);
    f.Read("durationScale", t.durationScale);
    f.Read("smooth", t.smooth);
    f.Read("delay", t.delay);
    f.Read("easingMethod", t.easingMethod, kMethods);
    f.Read("easingType", t.easingType, kTypes);
    // All three curves are read whatever the easing method; ChooseCurve picks one later, and only
    // for Curve and DoubleCurve.
    ReadCurve(f, "curve", t.curve);
    ReadCurve(f, "beginStateCurve", t.beginStateCurve);
    ReadCurve(f, "endStateCurve", t.endStateCurve);
    f.Read("looping", t.looping, kLoops);
    f.Read("ignoreTimeScale", t.ignoreTimeScale);
    // Zero is accepted: RelativeTime counts such a run as at its end when going forward, so the
    // end value is applied in one step after the delay. A negative value has already been stored
    // when the error is reported.
    if (t.duration < 0) f.Error("duration", "a tween's duration cannot be negative");
}

template <class T, class F>
void Tween(platform::resources::ComponentRegistry& registry, const char* name, F own) {
    // own is captured by copy because the registered function can run after Tween has returned.
    // ReadBase goes first, so a type's own reader finds the shared settings in place.
    registry.Register<T>(name, [own](T& t, FieldReader& f) {
        ReadBase(t, f);
        own(t, f);
    });
}

// Takes the base type so that the MBTweenBatchScale reader can use it before reading its other
// nodes.
void ReadScale(MBTweenScale& t, FieldReader& f) {
    f.Read("startScale", t.startScale);
    f.Read("endScale", t.endScale);
    f.ReadRef("target", t.target);
}

} // namespace

// Registers the smaller set, the scale tween and the animation. A registry needs either this call
// or the full one, not both, since the full one makes this call itself.
void RegisterFrameworkRevealTweenTypes(platform::resources::ComponentRegistry& registry) {
    Tween<MBTweenScale>(registry, "MBTweenScale", ReadScale);
    // Registered without the helper, so ReadBase does not run: playOnAwake, looping and
    // durationScale are read here, and easing keys at this level are not.
    registry.Register<MBTweenAnimation>("MBTweenAnimation", [](MBTweenAnimation& a, FieldReader& f) {
        f.Read("playOnAwake", a.playOnAwake);
        f.Read("needSortTweens", a.needSortTweens);
        f.ReadRef("rootToDeactivate", a.rootToDeactivate);
        f.ReadRefs("renderersToDeactivate", a.renderersToDeactivate);
        f.ReadStructs("animations", a.animations, [](MBTweenAnimation::AnimationEntry& e, FieldReader& ef) {
            ef.ReadRef("animation", e.animation);
            ef.Read("delay", e.delay);
        });
        f.ReadStructs("tweens", a.tweens, [](MBTweenAnimation::TweenEntry& e, FieldReader& ef) {
            ef.ReadRef("tween", e.tween);
            ef.Read("delay", e.delay);
            ef.Read("isForwardOnlyTween", e.isForwardOnlyTween);
        });
        f.Read("looping", a.looping, kLoops);
        f.ReadRefs("additionalsToDeactivate", a.additionalsToDeactivate);
        // The entries resolve later: the animation passes a scale other than 1 on when it wakes.
        float scale = a.DurationScale();
        // scale starts as the present value, so when Read leaves it alone the setter puts the same
        // value back.
        f.Read("durationScale", scale);
        a.SetDurationScale(scale);
    });
}

void RegisterFrameworkTweenTypes(platform::resources::ComponentRegistry& registry) {
    RegisterFrameworkRevealTweenTypes(registry);
    Tween<MBTweenBatchScale>(registry, "MBTweenBatchScale", [](MBTweenBatchScale& t, FieldReader& f) {
        ReadScale(t, f);
        f.ReadRefs("otherTarget", t.otherTarget);
    });
    // anchorTarget and useAnchorTarget have no keys: Awake works both out from the target.
    Tween<MBTweenPosition>(registry, "MBTweenPosition", [](MBTweenPosition& t, FieldReader& f) {
        f.Read("startPosition", t.startPosition);
        f.Read("endPosition", t.endPosition);
        f.ReadRef("target", t.target);
    });
    Tween<MBTweenPositionGlobal>(registry, "MBTweenPositionGlobal",
                                 [](MBTweenPositionGlobal& t, FieldReader& f) {
                                     f.Read("startPosition", t.startPosition);
                                     f.Read("endPosition", t.endPosition);
                                     f.ReadRef("target", t.target);
                                 });
    Tween<MBTweenUIPosition>(registry, "MBTweenUIPosition", [](MBTweenUIPosition& t, FieldReader& f) {
        f.Read("startPosition", t.startPosition);
        f.Read("endPosition", t.endPosition);
        f.ReadRef("target", t.target);
    });
    Tween<MBTweenRectTransformPosition>(registry, "MBTweenRectTransformPosition",
                                        [](MBTweenRectTransformPosition& t, FieldReader& f) {
                                            f.Read("startPosition", t.startPosition);
                                            f.Read("endPosition", t.endPosition);
                                            f.ReadRef("target", t.target);
                                        });
    Tween<MBTweenRectTransformSize>(registry, "MBTweenRectTransformSize",
                                    [](MBTweenRectTransformSize& t, FieldReader& f) {
                                        f.Read("startSize", t.startSize);
                                        f.Read("endSize", t.endSize);
                                        f.ReadRef("target", t.target);
                                    });
    Tween<MBTweenRotation>(registry, "MBTweenRotation", [](MBTweenRotation& t, FieldReader& f) {
        f.Read("startRotation", t.startRotation);
        f.Read("endRotation", t.endRotation);
        f.ReadRef("target", t.target);
    });
    Tween<MBTweenRotationEulers>(registry, "MBTweenRotationEulers",
                                 [](MBTweenRotationEulers& t, FieldReader& f) {
                                     f.Read("startRotation", t.startRotation);
                                     f.Read("endRotation", t.endRotation);
                                     f.ReadRef("target", t.target);
                                 });
    Tween<MBTweenCanvasGroup>(registry, "MBTweenCanvasGroup", [](MBTweenCanvasGroup& t, FieldReader& f) {
        f.Read("startAlpha", t.startAlpha);
        f.Read("endAlpha", t.endAlpha);
        f.ReadRef("target", t.target);
    });
    // Only the colours and the target are read on top of the shared settings; Awake finds the
    // graphic and the renderer's material from the target.
    Tween<MBTweenColor>(registry, "MBTweenColor", [](MBTweenColor& t, FieldReader& f) {
        f.Read("startColor", t.startColor);
        f.Read("endColor", t.endColor);
        f.ReadRef("target", t.target);
    });
    Tween<MBTweenTextColor>(registry, "MBTweenTextColor", [](MBTweenTextColor& t, FieldReader& f) {
        f.Read("startColor", t.startColor);
        f.Read("endColor", t.endColor);
        f.ReadRef("target", t.target);
    });
    Tween<MBTweenImageFill>(registry, "MBTweenImageFill", [](MBTweenImageFill& t, FieldReader& f) {
        f.Read("startFill", t.startFill);
        f.Read("endFill", t.endFill);
        f.ReadRef("target", t.target);
    });
    Tween<MBTweenSpriteAnimation>(
        registry, "MBTweenSpriteAnimation", [](MBTweenSpriteAnimation& t, FieldReader& f) {
            f.ReadRef("targetImage", t.targetImage);
            std::vector<std::string> names;
            // Sprites are listed by name and looked up in the atlas here, so the UI service has to
            // be available before a component with a non-empty list is read.
            f.Read("sprites", names);
            // An empty list leaves sprites as it was and returns before the service is asked for.
            if (names.empty()) return;
            const auto& atlas = platform::Engine::Get().Service<platform::ui::UiService>().Sprites();
            t.sprites.clear();
            for (const std::string& name : names) {
                // An unknown name is reported and skipped without leaving a gap: a, x, b with x
                // unknown gives two sprites, a and b.
                if (auto found = atlas.Find(name))
                    t.sprites.push_back(*found);
                else
                    f.Error("sprites", "no sprite named '" + name + "' in the UI atlas");
            }
        });
    Tween<MBTweenLayoutElement>(registry, "MBTweenLayoutElement",
                                [](MBTweenLayoutElement& t, FieldReader& f) {
                                    f.Read("startFlexible", t.startFlexible);
                                    f.Read("endFlexible", t.endFlexible);
                                    // These keys match the field names letter for letter, and data
                                    // has to spell them the same way.
                                    f.Read("startPrefrred", t.startPrefrred);
                                    f.Read("endPrefrred", t.endPrefrred);
                                    f.Read("startMin", t.startMin);
                                    f.Read("endMin", t.endMin);
                                    f.ReadRef("target", t.target);
                                });
    // Serves both shader tweens through their base class. The readers below capture it by copy
    // because this local is gone once the function returns, while they can run later.
    auto readShader = [](MBTweenShader& t, FieldReader& f) {
        f.ReadRefs("renderers", t.renderers);
        // A copy is read into and handed back through SetPropertyName, which also drops the cached
        // property id.
        std::string name = t.propertyName();
        f.Read("propertyName", name);
        // Checked before the move below, after which the contents of name can no longer be relied
        // on.
        if (name.empty()) f.Error("propertyName", "a shader tween needs the parameter it drives");
        t.SetPropertyName(std::move(name));
    };
    Tween<MBTweenShaderColor>(registry, "MBTweenShaderColor",
                              [readShader](MBTweenShaderColor& t, FieldReader& f) {
                                  readShader(t, f);
                                  f.Read("startColor", t.startColor);
                                  f.Read("endColor", t.endColor);
                              });
    Tween<MBTweenShaderFloat>(registry, "MBTweenShaderFloat",
                              [readShader](MBTweenShaderFloat& t, FieldReader& f) {
                                  readShader(t, f);
                                  f.Read("startParam", t.startParam);
                                  f.Read("endParam", t.endParam);
                              });
    // With no target given, Awake uses the camera on the tween's own object.
    Tween<MBTweenFOV>(registry, "MBTweenFOV", [](MBTweenFOV& t, FieldReader& f) {
        f.Read("startFOV", t.startFOV);
        f.Read("endFOV", t.endFOV);
        f.ReadRef("target", t.target);
    });

    // Reads just two references and none of the shared tween settings, so it bypasses the helper.
    registry.Register<MBTweenAnimationComposite>("MBTweenAnimationComposite",
                                                 [](MBTweenAnimationComposite& c, FieldReader& f) {
                                                     f.ReadRef("showAnim", c.showAnim);
                                                     f.ReadRef("hideAnim", c.hideAnim);
                                                 });
}
