/*
 * Ties type names used in content to component classes, each with a reader that fills the fields
 * content may set. State worked out at run time, such as a cell's outline and area, is not read
 * here.
 */
#include "level/terrain/DiggingTypes.h"

#include "level/terrain/DiggableSand.h"
#include "level/terrain/Poly.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "level/terrain/SandBush.h"
#include "platform/resources/FieldReader.h"

void RegisterDiggingTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<DiggableSand>("DiggableSand", [](DiggableSand& s, FieldReader& f) {
        f.Read("blockSize", s.blockSize);
        f.Read("simplifyEpsilonPercent", s.simplifyEpsilonPercent);
        f.Read("resolutionX", s.resolutionX);
        f.Read("resolutionY", s.resolutionY);
        f.Read("depth", s.depth);
    });
    // These colours count only when the theme gives no material, and then the first cell to need
    // the shared sand material sets them for all.
    registry.Register<Delvo::Poly>("Delvo.Poly", [](Delvo::Poly& p, FieldReader& f) {
        f.Read("color", p.color);
        f.Read("edgeColor", p.edgeColor);
    });
    // The digger halves the diameter into its radius in Awake, so a value read after that would
    // not change the circle drawn round a touch.
    registry.Register<Delvo::RuntimeCircleClipper>("Delvo.RuntimeCircleClipper",
                                                   [](Delvo::RuntimeCircleClipper& d, FieldReader& f) {
                                                       f.Read("diameter", d.diameter);
                                                       f.Read("segmentCount", d.segmentCount);
                                                       f.Read("touchMoveDistance", d.touchMoveDistance);
                                                   });
    registry.Register<Delvo::Bush>("Delvo.Bush",
                                   [](Delvo::Bush& b, FieldReader& f) { f.Read("color", b.color); });
}
