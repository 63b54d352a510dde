/*
 * Prepares the component registry and a tagged main camera on top of the crowd fixture, then hands
 * tests units that come out of the pools already dressed. Dressed takes a unit from its pool,
 * makes sure it has a looks component and resets it; LooksOf, Part and Shown then inspect the
 * result. The body choice is a global that outlives a test, so it is saved before the test and put
 * back after it.
 */
#pragma once
// The crowd fixture with the render, UI and look types registered, a main camera looking down
// the track, and units dressed in the real look templates.
#include "crowd/looks/AppearanceScript.h"
#include "crowd/looks/CrowdLookTypes.h"
#include "crowd/looks/GuyLooks.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiContentTypes.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/crowd/units/CrowdFixture.h"

namespace looks_test {

class LooksTest : public crowd_test::CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::render::RegisterRenderTypes(registry);
        platform::ui::RegisterUiTypes(registry);
        Crowd::RegisterCrowdLookTypes(registry);
        // Saved here so that a test may switch the body freely; TearDown writes it back before the
        // base fixture is taken down.
        savedCuteBody = QvGameGlobals::cuteBody;
        platform::Object* cameraObject = Create("Main Camera");
        cameraObject->SetTag(platform::render::Camera::kMainCameraTag);
        cameraObject->GetTransform().SetPosition({0, 0, -20});
        camera = cameraObject->AddComponent<platform::render::Camera>();
    }
    void TearDown() override {
        QvGameGlobals::cuteBody = savedCuteBody;
        CrowdTest::TearDown();
    }
    // A unit of `unitTemplate` wearing the given looks, ready to play.
    Crowd::GuyController* Dressed(const char* unitTemplate, const char* plain, const char* cute,
                                  platform::Vec3 at = {}) {
        // A check that returns on failure is not allowed in a function with a return value, so a
        // missing unit is reported and passed on as null.
        Crowd::GuyController* guy = pools->GetGuy(unitTemplate);
        EXPECT_NE(guy, nullptr);
        if (!guy) return nullptr;
        auto* looks = guy->GetObject().GetComponent<Crowd::GuyLooks>();
        // A unit that already has a looks component keeps its own look names, and the two
        // arguments are then ignored.
        if (!looks) {
            looks = guy->GetObject().AddComponent<Crowd::GuyLooks>();
            looks->plainLook = plain;
            looks->cuteLook = cute;
        }
        guy->SetPosition(at);
        // Levels and reset come last, after the look names and the position are in place, so the
        // reset sees the finished unit.
        guy->SetLevels();
        guy->ResetGuy();
        return guy;
    }
    // The unit must already have a looks component, as one from Dressed does; the pointer is not
    // checked.
    static Crowd::GuyLooks& LooksOf(Crowd::GuyController& guy) {
        return *guy.GetObject().GetComponent<Crowd::GuyLooks>();
    }
    static platform::render::MeshRenderer* Part(Crowd::AppearanceScript& look, std::string_view path) {
        platform::Object* o = look.GetObject().Find(path);
        return o ? o->GetComponent<platform::render::MeshRenderer>() : nullptr;
    }
    // A path that finds no object, or an object without a mesh renderer, counts as not shown.
    static bool Shown(Crowd::AppearanceScript& look, std::string_view path) {
        const platform::render::MeshRenderer* r = Part(look, path);
        return r && r->Visible();
    }

    platform::render::Camera* camera = nullptr;
    bool savedCuteBody = true;
};

} // namespace looks_test
