/*
 * Gives the registry the readers that fill the tutorial's manager and steps from template data,
 * and reports values the tutorial cannot work with.
 */
#include "original/tutorial/TutorialTypes.h"

#include "original/tutorial/TutorialManager.h"
#include "original/tutorial/TutorialStep.h"
#include "platform/resources/FieldReader.h"

namespace Original {

using platform::resources::FieldReader;

void RegisterTutorialTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<TutorialManager>("TutorialManager", [](TutorialManager& c, FieldReader& f) {
        f.ReadRefs("steps", c.steps);
        if (c.steps.empty()) f.Error("steps", "a tutorial needs at least one step");
    });
    // Only the authored fields are read; the points, the progress and both path ends are computed
    // by TutorialStep::Init.
    registry.Register<TutorialStep>("TutorialStep", [](TutorialStep& c, FieldReader& f) {
        f.ReadRef("endTransform", c.endTransform);
        f.Read("radius", c.radius);
        f.ReadRef("curve", c.curve);
        f.Read("pointTemplate", c.pointTemplate);
        // Written as a negated comparison so that NaN is reported along with zero and negative
        // values.
        if (!(c.radius > 0)) f.Error("radius", "the outline's caps need a positive radius");
    });
}

} // namespace Original
