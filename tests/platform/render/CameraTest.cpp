// Camera math, headless: projections, screen and viewport mappings, rays and frustum tests.
#include "tests/platform/render/RenderTestSupport.h"

using namespace render_test;

namespace {

// One row of the lens table. It carries both a field of view and an orthographic size because the
// test sets both, whatever the projection.
struct Lens {
    const char* name;
    Projection projection;
    float fov;
    float orthoSize;
};

const Lens kLenses[] = {
    {"perspective 60", Projection::Perspective, 60, 5},
    {"perspective 20", Projection::Perspective, 20, 5},
    {"perspective 110", Projection::Perspective, 110, 5},
    {"orthographic 5", Projection::Orthographic, 60, 5},
    {"orthographic 0.5", Projection::Orthographic, 60, 0.5f},
};

class CameraTest : public RenderTest {
protected:
    // The game's view: behind and above the track (-z is up), looking up it.
    Camera* TrackCamera() { return MakeCamera({1, -9, -11}, {0, 8, 0}, {0, 0, -1}); }
};

// Projects world points to the screen and back under each lens, then checks that the ray through
// the same pixel agrees with the projection.
TEST_F(CameraTest, WorldToScreenToWorldRoundTripsForEveryLens) {
    const Vec3 points[] = {{0, 8, 0}, {3, 20, 0.5f}, {-3.5f, 2, -1}, {0.2f, 60, 0}};
    for (const Lens& lens : kLenses) {
        // A fresh camera for each lens, destroyed at the end of the round, so settings cannot leak
        // from one row into the next.
        Camera* cam = TrackCamera();
        cam->SetProjection(lens.projection);
        cam->SetFieldOfView(lens.fov);
        cam->SetOrthographicSize(lens.orthoSize);
        for (Vec3 p : points) {
            Vec3 screen = cam->WorldToScreenPoint(p);
            // The allowed error grows with depth, because a small error in pixels or depth moves a
            // distant point further: about 0.011 at depth 10 and 0.061 at depth 60.
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f * (1 + screen.z), lens.name);
            // The pixel's ray passes through the point at the screen point's depth.
            Ray ray = cam->ScreenPointToRay(screen.xy());
            // A point 10 units along the ray must land on the same pixel. Its depth is generally
            // not that of p, so x and y alone are compared.
            Vec3 back = cam->WorldToScreenPoint(ray.GetPoint(10));
            EXPECT_NEAR(back.x, screen.x, 0.05f) << lens.name;
            EXPECT_NEAR(back.y, screen.y, 0.05f) << lens.name;
        }
        Engine().DestroyImmediate(&cam->GetObject());
    }
}

TEST_F(CameraTest, ScreenPointsUseBottomLeftPixelsAndDepthInFront) {
    Camera* cam = MakeCamera({0, 0, -10});
    // Target 0 is the screen. The pixel values below rely on its size, so a different one stops
    // the test here.
    auto [w, h] = GetRenderer().TargetSize(0);
    ASSERT_EQ(w, 1080);
    ASSERT_EQ(h, 1920);
    Vec3 center = cam->WorldToScreenPoint({0, 0, 0});
    // Half of 1080 x 1920, with a depth of 10 because the camera sits at z = -10.
    ExpectNear(center, {540, 960, 10}, 1e-3f);
    // +x is right and +y is up on screen when the camera looks along +z.
    Vec3 rightUp = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(rightUp.x, 540);
    EXPECT_GT(rightUp.y, 960);
    // 270 / 1080 = 0.25 and 1440 / 1920 = 0.75; the depth passes through unchanged.
    ExpectNear(cam->ScreenToViewportPoint({270, 1440, 4}), {0.25f, 0.75f, 4}, 1e-6f);

    // A viewport rectangle shifts and scales the pixels.
    cam->SetViewportRect({0.5f, 0, 0.5f, 0.5f});
    // The right half and bottom half of the target: x from 540 to 1080, y from 0 to 960. The
    // view's centre therefore moves to (810, 480).
    Rect px = cam->PixelRect();
    EXPECT_FLOAT_EQ(px.x, 540);
    EXPECT_FLOAT_EQ(px.w, 540);
    EXPECT_FLOAT_EQ(px.h, 960);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {810, 480, 10}, 1e-3f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetProjection(Projection::Orthographic);
    cam->SetOrthographicSize(4);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 4, 0}).y, 1, 1e-5f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, -4, 30}).y, 0, 1e-5f); // depth does not matter
    // The width follows from the target's aspect: 4 * 1080 / 1920 = 2.25 units to each side.
    float halfWidth = 4 * 1080.0f / 1920.0f;
    EXPECT_NEAR(cam->WorldToViewportPoint({halfWidth, 0, 0}).x, 1, 1e-5f);
}

// With the camera at z = -10, clip planes 1 and 50 lie at world z = -9 and z = 40. A box is given
// as centre and half-sizes, so the one at z = 40 spans 39 to 41 and straddles the far plane, while
// the one at 45 starts at 44 and is outside. For the left edge, a 60 degree view is 10 * tan(30) =
// 5.77 high each way at the origin, scaled by the aspect to about 3.25 across.
TEST_F(CameraTest, FrustumSortsBoxesInsideOutsideAndStraddling) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetClipPlanes(1, 50);
    struct Case {
        const char* name;
        Bounds box;
        FrustumTest expected;
    };
    const Case cases[] = {
        {"at the centre", {{0, 0, 0}, {1, 1, 1}}, FrustumTest::Inside},
        {"far off to the side", {{100, 0, 0}, {1, 1, 1}}, FrustumTest::Outside},
        {"behind the camera", {{0, 0, -20}, {1, 1, 1}}, FrustumTest::Outside},
        {"between eye and near plane", {{0, 0, -9.5f}, {0.1f, 0.1f, 0.1f}}, FrustumTest::Outside},
        {"beyond the far plane", {{0, 0, 45}, {1, 1, 1}}, FrustumTest::Outside},
        {"across the far plane", {{0, 0, 40}, {1, 1, 1}}, FrustumTest::Intersects},
        {"across the near plane", {{0, 0, -9}, {0.2f, 0.2f, 0.5f}}, FrustumTest::Intersects},
        {"across the left edge", {{-5.77f * 1080 / 1920, 0, 0}, {0.5f, 0.5f, 0.5f}}, FrustumTest::Intersects},
        {"enclosing the camera", {{0, 0, -10}, {200, 200, 200}}, FrustumTest::Intersects},
    };
    Frustum f = cam->GetFrustum();
    for (const Case& c : cases)
        EXPECT_EQ(f.Test(c.box), c.expected) << c.name;
}

TEST_F(CameraTest, TransformedBoundsEncloseTheRotatedBox) {
    Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    // Scale applies first, then rotation, then translation. The box is centred on the origin, so
    // its centre ends up exactly at the translation.
    Mat4 m = Mat4::TRS({3, 0, 0}, Quat::Euler({0, 0, 45}), {2, 1, 1});
    Bounds b = unit.Transformed(m);
    ExpectNear(b.center, {3, 0, 0}, 1e-5f);
    // A 2 x 1 box turned 45 degrees about z spans (2 + 1) / sqrt(2) each way in x and y.
    float half = 1.5f / std::sqrt(2.0f);
    // Extents are half-sizes, about 1.06 in x and y; turning about z leaves the 0.5 in z alone.
    ExpectNear(b.extents, {half, half, 0.5f}, 1e-5f);
}

// Raycast gives a distance along the ray, or nothing when the ray is parallel or points away. Both
// sides of the plane count: the ray from below hits as well. The slanted ray starts 4 units off at
// 45 degrees, travels 4 * sqrt(2) and lands at y = 4.
TEST_F(CameraTest, RayMeetsPlaneOnlyInFront) {
    Plane ground({0, 0, -1}, Vec3{0, 0, 0}); // the track surface, facing the camera
    struct Case {
        const char* name;
        Ray ray;
        std::optional<Vec3> hit;
    };
    const Case cases[] = {
        {"straight down", {{1, 2, -5}, {0, 0, 1}}, Vec3{1, 2, 0}},
        {"slanted", {{0, 0, -4}, Vec3{0, 1, 1}.Normalized()}, Vec3{0, 4, 0}},
        {"from below, upwards", {{0, 0, 3}, {0, 0, -1}}, Vec3{0, 0, 0}},
        {"away from the plane", {{0, 0, -5}, {0, 0, -1}}, std::nullopt},
        {"parallel", {{0, 0, -5}, {1, 0, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto t = ground.Raycast(c.ray);
        // Stops at a mismatch, so the expected hit is not dereferenced below when the row has
        // none.
        ASSERT_EQ(t.has_value(), c.hit.has_value()) << c.name;
        if (t) ExpectNear(c.ray.GetPoint(*t), *c.hit, 1e-5f, c.name);
    }
}

TEST_F(CameraTest, ScreenToPlanePointFindsTheTrackUnderThePixel) {
    Camera* cam = TrackCamera();
    Plane track({0, 0, -1}, Vec3{0, 0, 0});
    for (Vec3 p : {Vec3{0, 8, 0}, Vec3{2.5f, 15, 0}, Vec3{-3, 3, 0}}) {
        // Each known track point is projected to a pixel first, so the answer can be checked
        // without working out pixels by hand.
        auto hit = cam->ScreenToPlanePoint(cam->WorldToScreenPoint(p).xy(), track);
        ASSERT_TRUE(hit);
        ExpectNear(*hit, p, 1e-3f);
    }
    // The sky above the horizon never meets the track in front of the camera.
    EXPECT_FALSE(cam->ScreenToPlanePoint({540, 1920 * 4}, track));
}

// Forward vectors need not be unit length, and the last row has up parallel to forward, where up
// gives no direction to turn the top towards.
TEST_F(CameraTest, LookRotationPointsForwardWithUpOnTop) {
    struct Case {
        Vec3 forward, up;
    };
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},    {{0, 0, -1}, {0, 1, 0}},     {{1, 0, 0}, {0, 1, 0}},
                          {{0, 15, 11}, {0, 0, -1}}, {{-2, -1, 0.5f}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        Quat q = LookRotation(c.forward, c.up);
        ExpectNear(q * Vec3{0, 0, 1}, c.forward.Normalized(), 1e-5f);
        Vec3 up = q * Vec3{0, 1, 0};
        // The resulting up is at right angles to forward even when the requested one is not, as in
        // the slanted rows.
        EXPECT_NEAR(Vec3::Dot(up, c.forward.Normalized()), 0, 1e-5f);
        // With up parallel to forward, a perpendicular result has a dot product near 0 with it, so
        // a positive one cannot be demanded.
        if (std::abs(Vec3::Dot(c.up.Normalized(), c.forward.Normalized())) < 0.99f) {
            EXPECT_GT(Vec3::Dot(up, c.up), 0);
        }
    }
}

// A refused setter leaves the old value in place, which here is the default, and logs one error
// per call. The cases are far before near, near at 0, a field of view of 180, whose half-angle
// tangent has no finite value, and a negative size.
TEST_F(CameraTest, BadLensSettingsAreRefusedWithAnError) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetClipPlanes(5, 2);
    cam->SetClipPlanes(0, 10);
    cam->SetFieldOfView(180);
    cam->SetOrthographicSize(-1);
    EXPECT_EQ(logs.Count(log::Level::Error), 4);
    EXPECT_TRUE(logs.Contains("Camera 'Camera': clip planes near 5 far 2"));
    EXPECT_FLOAT_EQ(cam->NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(cam->FarClipPlane(), 1000);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 60);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTagged) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // The untagged camera is created before the others and stays enabled throughout, so it would
    // show up if Main ignored the tag.
    Camera* untagged = MakeCamera({0, 0, -10});
    Camera* first = MakeCamera({0, 0, -10});
    Camera* second = MakeCamera({0, 0, -10});
    first->GetObject().SetTag(Camera::kMainCameraTag);
    second->GetObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), first);
    // Deactivating the object takes effect at once: the next line expects the second camera
    // without a step between.
    first->GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    Engine().Destroy(&second->GetObject());
    // The step comes before the check, so the test does not rely on Destroy removing the camera at
    // once.
    Step();
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_NE(untagged, nullptr);
}

} // namespace
