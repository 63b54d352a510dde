/*
 * Prepares the raid scene in two steps. Setup gathers the scene's roots, publishes the camera and
 * the manager as bindings, places the screens and then hides everything; PostSetup leaves the
 * manager's own setup for the next frame. A missing camera or manager is logged and the remaining
 * steps still run.
 */
#include "meta/raid/RaidInstaller.h"

#include "framework/toolbox/Lifecycle.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UISettings.h"
#include "meta/raid/RaidBonusScreen.h"
#include "meta/raid/RaidManager.h"
#include "meta/raid/RaidModalScreens.h"
#include "meta/raid/RaidScreens.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"

namespace Raid {

namespace {

struct RaidScreenPlace {
    Corvane::UIFramework::ScreenType type;
    const char* layer;
    const char* templatePath;
};

} // namespace

void RaidInstaller::Setup() {
    // With the other roots under this object, the single SetActive at the end hides the whole
    // scene. The object itself is skipped, since it cannot be its own parent.
    for (platform::Object* root : GetObject().GetScene().RootObjects())
        if (root != &GetObject()) root->SetParent(&GetObject(), true);
    if (platform::render::Camera* camera = uiCamera.Get())
        BindObject(*camera, CameraId);
    else
        platform::log::Errorf("Raid.RaidInstaller on '{}': no uiCamera", GetObject().Path());
    if (RaidManager* manager = raidManager.Get())
        BindObject(*manager);
    else
        platform::log::Errorf("Raid.RaidInstaller on '{}': no raidManager", GetObject().Path());
    PlaceScreens();
    GetObject().SetActive(false);
}

void RaidInstaller::PlaceScreens() {
    // Without a UI frame in scope there is nowhere to place screens, so the step is skipped
    // silently.
    if (!HasBinding<Corvane::UIFramework::UIFrame>()) return;
    auto& frame = GetBinding<Corvane::UIFramework::UIFrame>();
    using Corvane::UIFramework::ScreenTypeOf;
    const RaidScreenPlace places[] = {
        {ScreenTypeOf<RaidBuildingHealthScreen>(), "Panels", "UI/Raid/RaidBuildingHealthScreen"},
        {ScreenTypeOf<OpponentAvatarScreen>(), "Panels", "UI/Raid/OpponentAvatarScreen"},
        {ScreenTypeOf<RaidBonusScreen>(), "Panels", "UI/Raid/RaidBonusScreen"},
        {ScreenTypeOf<RaidHudScreen>(), "Panels", "UI/Raid/RaidHudScreen"},
        {ScreenTypeOf<MatchMakingScreen>(), "Popups", "UI/Raid/MatchMakingScreen"},
        {ScreenTypeOf<GetMoreUnitScreen>(), "Popups", "UI/Raid/GetMoreUnitScreen"},
        {ScreenTypeOf<RaidCompleteScreen>(), "Popups", "UI/Raid/RaidCompleteScreen"},
    };
    for (const RaidScreenPlace& place : places) {
        // A screen that some layer already holds keeps its entry, and the table's layer is ignored
        // for it.
        if (frame.GetLayerByScreenType(place.type)) continue;
        Corvane::UIFramework::UILayer* layer = frame.GetLayerByName(place.layer);
        if (!layer) {
            platform::log::Errorf("Raid.RaidInstaller: the UI frame has no layer '{}'", place.layer);
            continue;
        }
        Corvane::UIFramework::ScreenInfo info;
        info.Template = place.templatePath;
        info.LoadOnDemand = true;
        frame.AddScreenInfo(layer, info);
    }
}

void RaidInstaller::PostSetup() {
    // The lambda holds a handle to the manager and nothing of the installer, so a manager
    // destroyed before the next frame is simply skipped.
    platform::Handle<RaidManager> manager(raidManager.Get());
    m_NextFrameToken = Qor::Toolbox::Lifecycle::OnNextFrame.Add([manager] {
        if (RaidManager* m = manager.Get()) m->Setup();
    });
}

} // namespace Raid
