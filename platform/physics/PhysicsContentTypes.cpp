/*
 * Teaches the component registry how to fill each physics component from content fields.
 * Registration first names the layers, then adds one reader function per type; the collider
 * readers share ReadCollider for their common fields before reading their own. Most values pass
 * through a local variable into the component's setter, and where Check wraps the setter, a
 * refusal is reported against the key that caused it.
 */
#include "platform/physics/PhysicsContentTypes.h"

#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/LayerNames.h"

#include <array>

namespace platform::physics {

using resources::EnumName;
using resources::FieldReader;

namespace {

// The spellings accepted for "bodyType", handed to the reader along with the variable to fill.
constexpr std::array<EnumName<BodyType>, 3> kBodyTypes = {{
    {"Dynamic", BodyType::Dynamic},
    {"Kinematic", BodyType::Kinematic},
    {"Static", BodyType::Static},
}};

// A setter that refuses a value logs why; the load fails at that key.
void Check(FieldReader& f, std::string_view key, bool accepted) {
    if (!accepted) f.Error(key, "the value is refused (see above)");
}

// Each local starts from the collider's present value, so a read that stores nothing just sets
// back what was there. The setters that can refuse run only when their key is present, so an error
// names a field the content really has.
void ReadCollider(Collider2D& c, FieldReader& f) {
    bool trigger = c.IsTrigger();
    f.Read("isTrigger", trigger);
    c.SetTrigger(trigger);
    if (f.Has("offset")) {
        Vec2 offset = c.Offset();
        f.Read("offset", offset);
        Check(f, "offset", c.SetOffset(offset));
    }
    if (f.Has("friction")) {
        float friction = c.Friction();
        f.Read("friction", friction);
        Check(f, "friction", c.SetFriction(friction));
    }
    if (f.Has("bounciness")) {
        float bounciness = c.Bounciness();
        f.Read("bounciness", bounciness);
        Check(f, "bounciness", c.SetBounciness(bounciness));
    }
}

// Names the game's layers once, so templates can write "layer": "Guy".
void NameLayers() {
    auto& names = resources::LayerNames::Instance();
    // Layers such as 1 to 8 and 21 to 31 have no name in the table and are passed over.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::string_view name = LayerName(layer);
        // A name that already finds its own number is left alone, so registering again does not
        // set it a second time.
        if (!name.empty() && names.Find(name) != layer) names.Set(layer, std::string(name));
    }
}

} // namespace

void RegisterPhysicsTypes(resources::ComponentRegistry& registry) {
    // Done as part of registration so that the layer names are in place before a template is read
    // through these types.
    NameLayers();
    registry.Register<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& c, FieldReader& f) {
        BodyType type = c.Type();
        f.Read("bodyType", type, kBodyTypes);
        c.SetType(type);
        float value = 0;
        if (f.Has("mass")) {
            f.Read("mass", value);
            Check(f, "mass", c.SetMass(value));
        }
        if (f.Has("drag")) {
            f.Read("drag", value);
            Check(f, "drag", c.SetDrag(value));
        }
        if (f.Has("angularDrag")) {
            f.Read("angularDrag", value);
            Check(f, "angularDrag", c.SetAngularDrag(value));
        }
        if (f.Has("gravityScale")) {
            f.Read("gravityScale", value);
            Check(f, "gravityScale", c.SetGravityScale(value));
        }
        // Only the rotation bits follow this field. Whatever else is set in the constraints passes
        // through both branches below unchanged, so a position freeze set earlier is kept. The
        // cast is needed because the bit operators promote uint8_t to int.
        constexpr uint8_t rotation = constraints::FreezeRotation;
        bool freezeRotation = (c.Constraints() & rotation) != 0;
        f.Read("freezeRotation", freezeRotation);
        c.SetConstraints(static_cast<uint8_t>(freezeRotation ? (c.Constraints() | rotation)
                                                             : (c.Constraints() & ~rotation)));
        bool simulated = c.Simulated();
        f.Read("simulated", simulated);
        c.SetSimulated(simulated);
    });
    registry.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldReader& f) {
        // The shared fields come first, then the box's own; the other collider readers keep the
        // same order.
        ReadCollider(c, f);
        if (f.Has("size")) {
            Vec2 size = c.Size();
            f.Read("size", size);
            Check(f, "size", c.SetSize(size));
        }
    });
    registry.Register<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, FieldReader& f) {
        ReadCollider(c, f);
        if (f.Has("radius")) {
            float radius = c.Radius();
            f.Read("radius", radius);
            Check(f, "radius", c.SetRadius(radius));
        }
    });
    registry.Register<PolygonCollider2D>("PolygonCollider2D", [](PolygonCollider2D& c, FieldReader& f) {
        ReadCollider(c, f);
        if (f.Has("points")) {
            // Starts empty, unlike the single values above, because the content gives the whole
            // outline and not a change to the present one.
            std::vector<Vec2> points;
            f.Read("points", points);
            Check(f, "points", c.SetPoints(points));
        }
    });
    registry.Register<EdgeCollider2D>("EdgeCollider2D", [](EdgeCollider2D& c, FieldReader& f) {
        ReadCollider(c, f);
        if (f.Has("points")) {
            std::vector<Vec2> points;
            f.Read("points", points);
            // SetPoints refuses a single point or one that is not finite and keeps the old
            // polyline; Check then ties that refusal to "points".
            Check(f, "points", c.SetPoints(points));
        }
        // Read after the points, so a change of loop is judged against the new polyline. When the
        // value equals the present one, SetLoop returns at once without touching the geometry.
        bool loop = c.Loop();
        f.Read("loop", loop);
        c.SetLoop(loop);
    });
    registry.Register<ConstantForce2D>("ConstantForce2D", [](ConstantForce2D& c, FieldReader& f) {
        Vec2 v = c.Force();
        if (f.Has("force")) {
            f.Read("force", v);
            Check(f, "force", c.SetForce(v));
        }
        if (f.Has("relativeForce")) {
            // The variable is shared with "force", so it is loaded afresh here; otherwise the
            // force just read would be the starting value for the relative one.
            v = c.RelativeForce();
            f.Read("relativeForce", v);
            Check(f, "relativeForce", c.SetRelativeForce(v));
        }
        if (f.Has("torque")) {
            float torque = c.Torque();
            f.Read("torque", torque);
            Check(f, "torque", c.SetTorque(torque));
        }
    });
}

} // namespace platform::physics
