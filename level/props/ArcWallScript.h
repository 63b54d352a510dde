#pragma once
// A curved wall built at run time: 0.3 thick between radius R and R − 0.3, swept about the
// object's z axis from 0 to the arc angle, base at z 0.8 and a bevelled top at z −0.75/−0.8
// (−z faces the camera), with a polygon collider along its outline.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <memory>

class ArcWallScript : public platform::Component {
public:
    static constexpr float kThickness = 0.3f;
    static constexpr float kBaseZ = 0.8f;
    static constexpr float kTopZ = -0.75f;
    static constexpr float kTopBevelZ = -0.8f;
    static constexpr float kMinAngle = 0.05f;

    float _radius = 2;
    float _arcAngle = 45; // degrees

    // Segments of the sweep for an angle in degrees: trunc(radians × 9 + 1).
    static int SegmentCount(float arcAngleDegrees);

    void UpdateMesh();
    const std::shared_ptr<platform::render::Mesh>& GetMesh() const { return mesh; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<platform::render::Mesh> mesh;
    platform::Handle<platform::render::MeshRenderer> _meshRenderer;
    platform::Handle<platform::physics::PolygonCollider2D> _collider;
};
