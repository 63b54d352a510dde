#pragma once
// Scenes for renderer tests: a camera looking at the origin and renderers placed around it.
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>
#include <memory>

namespace render_test {

using namespace platform;
using namespace platform::render;

inline void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class RenderTest : public testing_support::HeadlessTest {
protected:
    Renderer& GetRenderer() { return Engine().Service<Renderer>(); }

    // A camera at `eye` looking at `target` with +y at the top of the screen (or `up`).
    Camera* MakeCamera(Vec3 eye, Vec3 target = {}, Vec3 up = {0, 1, 0}) {
        Object* o = Create("Camera");
        o->GetTransform().SetPosition(eye);
        o->GetTransform().SetRotation(LookRotation(target - eye, up));
        return o->AddComponent<Camera>();
    }

    MeshRenderer* AddRenderer(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                              Vec3 position, Object* parent = nullptr) {
        Object* o = Create("Renderer", parent);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<MeshRenderer>(mesh, material);
    }
};

} // namespace render_test
