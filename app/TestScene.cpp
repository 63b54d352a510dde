/*
 * Builds a small level from primitives: a fogged track with walls and gates, and a crowd object
 * that carries the units, the camera and a particle burst as children. Marcher moves that one
 * object, so everything attached to it travels along with no code of its own. The renderer service
 * must exist before the build. The returned handles let the caller reach the crowd, the camera and
 * the burst, which is set up here but not played.
 */
#include "app/TestScene.h"

#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include <cmath>
#include <memory>

namespace app {
namespace {

using platform::Color;
using platform::Object;
using platform::Vec3;
using namespace platform::render;

constexpr float kTrackWidth = 7;
constexpr float kTrackLength = 160;

// Moves the crowd up the track and loops back, so that the window shows something alive.
class Marcher final : public platform::Component {
public:
    void Update() override {
        Vec3 p = GetTransform().LocalPosition();
        p.y += kSpeed * GetEngine().GetTime().DeltaTime();
        // At 3 units a second the 120 units (160 - 40) take 40 seconds, then the crowd starts
        // again at 0. Turning back early keeps the default crowd, about 11 units deep, on the
        // track, whose far end is at y = 150.
        if (p.y > kTrackLength - 40) p.y = 0;
        GetTransform().SetLocalPosition(p);
    }

private:
    static constexpr float kSpeed = 3;
};

std::shared_ptr<Material> Lit(const char* name, Color color, Color edge = {0, 0, 0, 0}) {
    auto m = std::make_shared<Material>(name);
    m->SetColor(Material::kColor, color);
    m->SetColor(Material::kEdgeColor, edge);
    return m;
}

void AddBox(platform::Engine& engine, Object* parent, const char* name, Vec3 position, Vec3 scale,
            const std::shared_ptr<Material>& material) {
    Object* o = engine.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalScale(scale);
    o->AddComponent<MeshRenderer>(engine.Service<Renderer>().Primitive(PrimitiveType::Cube), material);
}

} // namespace

TestScene BuildTestScene(platform::Engine& engine, int units) {
    Renderer& renderer = engine.Service<Renderer>();
    RenderSettings& settings = renderer.Settings();
    // One colour serves both the fog and the camera's background, so the far end of the track
    // fades into the sky instead of ending in a visible edge.
    Color sky{0.62f, 0.80f, 0.95f, 1};
    settings.fog = true;
    settings.fogColor = sky;
    settings.fogDensity = 0.012f;

    // The level's axes: x across the track, y along it, -z up towards the camera.
    Object* world = engine.CreateObject("World");
    // The centre is at 160 / 2 - 10 = 70, so the box runs from y = -10 to 150 and leaves ground
    // behind the starting point. At z 0.5 and 1 thick, its upper face lies at z = 0, the level the
    // gates and the units stand on.
    AddBox(engine, world, "Track", {0, kTrackLength / 2 - 10, 0.5f}, {kTrackWidth, kTrackLength, 1},
           Lit("Track", {0.47f, 0.72f, 0.3f, 1}, {0.62f, 0.45f, 0.28f, 1}));
    auto wall = Lit("Wall", {0.93f, 0.90f, 0.84f, 1});
    // Each wall is centred 3.5 + 0.25 = 3.75 from the middle and is 0.5 wide, so its inner face
    // meets the track's edge. It rises 0.6 above the track.
    for (float side : {-1.0f, 1.0f})
        AddBox(engine, world, "Wall", {side * (kTrackWidth / 2 + 0.25f), kTrackLength / 2 - 10, 0},
               {0.5f, kTrackLength, 1.2f}, wall);
    // Gates across the track every 20 units, in pairs of colours.
    auto good = Lit("GateGood", {0.25f, 0.55f, 1.0f, 1});
    auto bad = Lit("GateBad", {1.0f, 0.32f, 0.3f, 1});
    // i from 1 to 7 puts gates at y = 20 to 140. Each half is 3.3 wide and centred 1.75 from the
    // middle, so it covers 0.1 to 3.4 and leaves a gap of 0.2 between the two.
    for (int i = 1; i < 8; ++i) {
        float y = static_cast<float>(i) * 20;
        AddBox(engine, world, "Gate", {-kTrackWidth / 4, y, -0.15f}, {kTrackWidth / 2 - 0.2f, 0.3f, 0.3f},
               good);
        AddBox(engine, world, "Gate", {kTrackWidth / 4, y, -0.15f}, {kTrackWidth / 2 - 0.2f, 0.3f, 0.3f},
               bad);
    }

    Object* crowd = engine.CreateObject("Crowd");
    crowd->AddComponent<Marcher>();
    auto capsule = renderer.Primitive(PrimitiveType::Capsule);
    // The units share one mesh and one material. Their differences in shade are set as a tint on
    // each renderer, since a change to the material would recolour the whole crowd.
    auto unit = Lit("Unit", {0.2f, 0.45f, 0.95f, 1});
    const int columns = 12;
    const float spacing = 0.46f;
    for (int i = 0; i < units; ++i) {
        int row = i / columns, column = i % columns;
        Object* o = engine.CreateObject("Unit", crowd);
        // Centres the columns: (0 - 5.5) * 0.46 = -2.53 for the first and +2.53 for the last. With
        // at most 0.08 of scatter they stay well inside the track's half width of 3.5. The default
        // 300 units fill 25 rows.
        float x = (static_cast<float>(column) - (columns - 1) * 0.5f) * spacing +
                  platform::Random::Range(-0.08f, 0.08f);
        float y = static_cast<float>(row) * spacing + platform::Random::Range(-0.08f, 0.08f);
        // Capsules stand along -z: 0.8 tall, 0.4 across, their feet on the track.
        o->GetTransform().SetLocalPosition({x, y, -0.4f});
        o->GetTransform().SetLocalEulerAngles({-90, 0, 0});
        o->GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        auto* r = o->AddComponent<MeshRenderer>(capsule, unit);
        float shade = platform::Random::Range(0.85f, 1.1f);
        r->SetTint({shade, shade, shade, 1});
    }

    Object* cameraObject = engine.CreateObject("Main Camera", crowd);
    cameraObject->SetTag(Camera::kMainCameraTag);
    // Both points are relative to the crowd, which is the camera's parent. The up vector is -z to
    // match the level's axes; with another one the picture would be rolled.
    Vec3 eye{0, -13, -12}, target{0, 5, 0};
    cameraObject->GetTransform().SetLocalPosition(eye);
    cameraObject->GetTransform().SetLocalRotation(LookRotation(target - eye, {0, 0, -1}));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50);
    camera->SetClipPlanes(0.3f, 300);
    camera->SetBackgroundColor(sky);

    Object* burstObject = engine.CreateObject("Burst", crowd);
    burstObject->GetTransform().SetLocalPosition({0, 6, -1.5f});
    auto* burst = burstObject->AddComponent<ParticleBurst>();
    burst->Settings().count = 80;
    burst->Settings().speed = 6;
    burst->Settings().lifetime = 0.9f;
    // Positive z is down in this level, so the particles fall back towards the track.
    burst->Settings().gravity = {0, 0, 9};
    burst->Settings().size = 0.45f;

    return {crowd, camera, burst};
}

} // namespace app
