/*
 * Registers the shared framework components and the shaker preset asset, starting with the motion
 * types, which have their own function. Most readers copy named template fields straight into the
 * object without a range check here. The touch manager is the exception, as its margins are
 * validated once its fields are in. The keys are what the templates must spell, and they differ
 * from the member names, so renaming a member leaves existing data readable while renaming a key
 * does not.
 */
#include "framework/commons/CommonsTypes.h"

#include "framework/commons/DebugOverlays.h"
#include "framework/commons/MotionTypes.h"
#include "framework/commons/Shaker.h"
#include "framework/commons/TouchManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/UiContentTypes.h"

namespace {
// Maps anchor names to values; both debug overlays read their anchor through this one table.
const auto kAnchors = platform::ui::TextAnchorNames();
} // namespace

void RegisterFrameworkCommonsTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    RegisterCommonsMotionTypes(registry);
    using namespace LudrekVantorel::Commons;
    // Registered without a reader, so no template fields are read for it here.
    registry.Register<Shake::Shaker>("Shaker");
    // Registered as an asset, not as a component, so it is data rather than something attached to
    // an object.
    registry.RegisterAsset<Shake::ShakerPreset>("ShakerPreset", [](Shake::ShakerPreset& p, FieldReader& f) {
        f.Read("stress", p._stress);
        f.Read("maximumTranslationShake", p._maximumTranslationShake);
        f.Read("maximumAngularShake", p._maximumAngularShake);
        f.Read("frequency", p._frequency);
        f.Read("traumaExponent", p._traumaExponent);
        f.Read("recoverySpeed", p._recoverySpeed);
        f.Read("endless", p._endless);
    });
    registry.Register<Controls::TouchManager>("TouchManager", [](Controls::TouchManager& t, FieldReader& f) {
        f.Read("topMargin", t._topMargin);
        f.Read("bottomMargin", t._bottomMargin);
        f.Read("rightMargin", t._rightMargin);
        f.Read("leftMargin", t._leftMargin);
        f.Read("minSwipeViewportLength", t._minSwipeViewportLength);
        f.Read("maxSwipeTime", t._maxSwipeTime);
        // Must follow the four margin reads, or it would check the margins held before the
        // template's values arrived.
        t.ValidateMargins();
    });
    registry.Register<DebugUtilities::DebugLabel>("DebugLabel",
                                                  [](DebugUtilities::DebugLabel& d, FieldReader& f) {
                                                      f.Read("textColor", d._textColor);
                                                      f.Read("fontSize", d._fontSize);
                                                      f.Read("textAnchor", d._textAnchor, kAnchors);
                                                  });
    registry.Register<DebugUtilities::FpsDisplay>("FpsDisplay",
                                                  [](DebugUtilities::FpsDisplay& d, FieldReader& f) {
                                                      f.Read("fontSize", d.m_fontSize);
                                                      f.Read("textColor", d.m_textColor);
                                                      f.Read("textAnchor", d.m_textAnchor, kAnchors);
                                                  });
}
