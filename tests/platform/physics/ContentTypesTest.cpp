// Bodies and colliders written in templates.
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContentTypes.h"
#include "tests/support/ContentTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::physics;

// Lets the templates these tests write name physics and render components: both sets of types are
// registered on top of what the base fixture prepares.
class PhysicsContentTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterPhysicsTypes(platform::resources::ComponentRegistry::Instance());
        platform::render::RegisterRenderTypes(platform::resources::ComponentRegistry::Instance());
    }
};

TEST_F(PhysicsContentTest, ATemplateWritesBodiesCollidersLayersAndLooks) {
    // Loading goes by the file's name without its extension. Vectors are written as arrays, enums
    // and layers by name, and both colliders belong to the same object.
    Write("templates/Wall.json", R"({"name": "Wall", "layer": "Map", "components": [
        {"type": "Rigidbody2D", "bodyType": "Static", "gravityScale": 0, "freezeRotation": true},
        {"type": "BoxCollider2D", "size": [0.5, 20], "offset": [0, 10], "friction": 0.1},
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true},
        {"type": "MeshRenderer", "mesh": "Cube", "color": "#336699"}]})");
    platform::Object* wall = resources->Instantiate("Wall", nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Layer(), LayerNumber::Map);
    auto* body = wall->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Type(), BodyType::Static);
    // Constraints are a bit mask, so this tests the one bit that the template's boolean sets.
    EXPECT_TRUE(body->Constraints() & constraints::FreezeRotation);
    auto* box = wall->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size().y, 20);
    EXPECT_EQ(box->Offset().y, 10);
    EXPECT_TRUE(wall->GetComponent<CircleCollider2D>()->IsTrigger());
    auto* look = wall->GetComponent<platform::render::MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_NE(look->GetMesh(), nullptr);
    // The last colour pair is blue: 0x99 is 153, and 153 / 255 = 0.6. Red is 0.2 and green 0.4, so
    // swapped channels would fail here.
    EXPECT_NEAR(look->Tint().b, 0.6f, 0.01f);
}

TEST_F(PhysicsContentTest, RefusedValuesFailTheLoadNamingTheKey) {
    struct Case {
        const char* component;
        const char* key;
    };
    int n = 0;
    // Each component carries a single bad value: a negative radius, a zero width, an unknown body
    // type or an unknown mesh.
    for (Case c : {Case{R"({"type": "CircleCollider2D", "radius": -1})", "radius"},
                   Case{R"({"type": "BoxCollider2D", "size": [0, 1]})", "size"},
                   Case{R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "bodyType"},
                   Case{R"({"type": "MeshRenderer", "mesh": "Teapot"})", "mesh"}}) {
        // Created afresh for each case, so an error logged by an earlier one cannot satisfy the
        // check below.
        testing_support::LogCapture capture;
        const std::string name = "Bad" + std::to_string(++n);
        Write("templates/" + name + ".json",
              R"({"name": "Bad", "components": [)" + std::string(c.component) + "]}");
        EXPECT_EQ(resources->Instantiate(name, nullptr), nullptr) << c.component;
        // A null result alone could have another cause; the key in the error ties the refusal to
        // the bad value.
        EXPECT_TRUE(capture.Contains(c.key, platform::log::Level::Error)) << c.component;
    }
}

} // namespace
