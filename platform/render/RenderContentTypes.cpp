/*
 * Teaches the component registry to fill mesh renderers, particle bursts and cameras from named
 * content fields. Each type gets a callback that receives the component and a FieldReader. Most
 * component values are copied out, offered to the reader and set back, while particle settings are
 * read in place. Problems found here are reported through the reader, and the callback carries on
 * with the remaining fields.
 */
#include "platform/render/RenderContentTypes.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/resources/FieldReader.h"

#include <array>

namespace platform::render {

using resources::EnumName;
using resources::FieldReader;

namespace {
// The names content may use for each value.
constexpr std::array<EnumName<Projection>, 2> kProjections = {{
    {"Perspective", Projection::Perspective},
    {"Orthographic", Projection::Orthographic},
}};
constexpr std::array<EnumName<ClearFlags>, 3> kClearFlags = {{
    {"Color", ClearFlags::Color},
    {"Depth", ClearFlags::Depth},
    {"Nothing", ClearFlags::Nothing},
}};
} // namespace

void RegisterRenderTypes(resources::ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& c, FieldReader& f) {
        // "mesh": a built-in shape by name ("Cube") or a registered mesh path.
        std::string mesh;
        f.Read("mesh", mesh);
        if (!mesh.empty()) {
            Renderer& renderer = Engine::Get().Service<Renderer>();
            std::shared_ptr<Mesh> loaded;
            // Built-in names are tried before registered paths, so "Cube" gives the built-in shape
            // even if a mesh is registered under that name. The loop ends once a mesh is found.
            for (size_t i = 0; i < kPrimitiveNames.size() && !loaded; ++i)
                if (kPrimitiveNames[i] == mesh) loaded = renderer.Primitive(static_cast<PrimitiveType>(i));
            if (!loaded) loaded = renderer.LoadMesh(mesh);
            if (!loaded)
                f.Error("mesh", "names no built-in shape or registered mesh");
            else
                c.SetMesh(std::move(loaded));
            // Only fills a gap, so a material the component already has is kept. It runs even when
            // the mesh was not found, and a "material" field read below still replaces it.
            if (!c.SharedMaterial()) c.SetSharedMaterial(renderer.DefaultMaterial());
        }
        // "material": a shared material by name, coloured by whoever owns it (the theme).
        std::string material;
        f.Read("material", material);
        // An empty or absent name leaves the current material in place.
        if (!material.empty()) c.SetSharedMaterial(Engine::Get().Service<Renderer>().NamedMaterial(material));
        // Starting from the current value means the set below changes nothing if the read leaves
        // the variable alone; the other copied fields follow the same pattern.
        Color tint = c.Tint();
        f.Read("color", tint);
        c.SetTint(tint);
        bool visible = c.Visible();
        f.Read("visible", visible);
        c.SetVisible(visible);
    });
    registry.Register<ParticleBurst>("ParticleBurst", [](ParticleBurst& c, FieldReader& f) {
        // A reference, so each read writes straight into the component and the checks below see
        // values already stored.
        ParticleSettings& s = c.Settings();
        f.Read("count", s.count);
        f.Read("speed", s.speed);
        f.Read("speedSpread", s.speedSpread);
        f.Read("lifetime", s.lifetime);
        f.Read("lifetimeSpread", s.lifetimeSpread);
        f.Read("color", s.color);
        f.Read("endColor", s.endColor);
        f.Read("size", s.size);
        f.Read("endSize", s.endSize);
        f.Read("gravity", s.gravity);
        f.Read("playOnEnable", s.playOnEnable);
        // Zero is allowed and simply emits nothing.
        if (s.count < 0) f.Error("count", "must not be negative");
        // Reporting does not alter the stored value; Emit still applies its own floor to each
        // particle's lifetime.
        if (s.lifetime <= 0) f.Error("lifetime", "must be positive");
    });
    registry.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        Projection projection = c.GetProjection();
        f.Read("projection", projection, kProjections);
        c.SetProjection(projection);
        float value = c.FieldOfView();
        f.Read("fieldOfView", value);
        c.SetFieldOfView(value);
        // The variable is shared by two fields, so it must be loaded again here, or the field of
        // view would carry over as the orthographic size.
        value = c.OrthographicSize();
        f.Read("orthographicSize", value);
        c.SetOrthographicSize(value);
        // The planes are read separately but set in one call, so content that names only one of
        // them still passes the other's current value.
        float nearPlane = c.NearClipPlane(), farPlane = c.FarClipPlane();
        f.Read("nearClipPlane", nearPlane);
        f.Read("farClipPlane", farPlane);
        c.SetClipPlanes(nearPlane, farPlane);
        Color background = c.BackgroundColor();
        f.Read("backgroundColor", background);
        c.SetBackgroundColor(background);
        ClearFlags flags = c.GetClearFlags();
        f.Read("clearFlags", flags, kClearFlags);
        c.SetClearFlags(flags);
        float depth = c.Depth();
        f.Read("depth", depth);
        c.SetDepth(depth);
    });
}

} // namespace platform::render
