/*
 * Connects override hooks spread over the level, crowd, powers, camera, touch and frame rate code
 * to entries of the creatives panel, and disconnects them again. Binding stores small callbacks
 * that hold no state of their own; the hooks' owners call them, and each call asks
 * AdminSettingsView for the entry's present state. Some hooks are static members, while others
 * belong to the current unit, zone and power worlds, so those worlds have to be current when
 * binding or unbinding runs. A hook added to one function needs its counterpart in the other.
 */
#include "original/creatives/CreativesReaders.h"

#include "crowd/camera/CrowdFollow.h"
#include "crowd/powers/PowerWorld.h"
#include "crowd/units/UnitWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/commons/TouchManager.h"
#include "level/build/AreaSpawner.h"
#include "level/build/ThemeManager.h"
#include "level/run/GameRunServices.h"
#include "level/run/RunPlayerDataHost.h"
#include "original/creatives/AdminSettingsView.h"
#include "shell/quality/OptimizeFPS.h"

namespace Original {

namespace {

using View = AdminSettingsView;

// Tests whether an index is present, not its value, so index 0 still gives an active override
// {true, 0}; an empty optional gives the default QvOverride.
QvOverride Entry(View::Entry entry) {
    const std::optional<int> index = View::IndexWhileChanged(entry);
    return index ? QvOverride{true, *index} : QvOverride{};
}

} // namespace

void BindCreativesReaders() {
    Level::GameRunServices::levelEntry = [] { return Entry(&View::levelButton); };
    Level::RunPlayerDataHost::entries = {
        .attack = [] { return Entry(&View::attackButton); },
        .defense = [] { return Entry(&View::defenseButton); },
        .addedGuys = [] { return Entry(&View::addedGuysButton); },
        .selfPlaying = [] { return View::SelfPlayingOn(); },
    };
    Crowd::UnitWorld& units = Crowd::UnitWorld::Current();
    // The flag picks the entry: true reads the good guys' one, false the bad guys'.
    units.sizeOverride = [](bool good) {
        return View::ValueWhileChanged(good ? &View::guySizeButton : &View::badGuySizeButton);
    };
    units.colorOverride = [](bool good) {
        return View::ColorWhileChanged(good ? &View::guyColorButton : &View::badGuyColorButton);
    };
    AreaSpawner::armyOverride = []() -> std::optional<int> {
        const std::optional<float> army = View::ValueWhileChanged(&View::guyArmyButton);
        // The cast drops the fraction, so 12.9 becomes 12, and an empty value stays empty instead
        // of turning into an army of 0.
        return army ? std::optional<int>(static_cast<int>(*army)) : std::nullopt;
    };
    Crowd::ZoneWorld& zones = Crowd::ZoneWorld::Current();
    zones.bossOverride = [] { return View::IndexWhileChanged(&View::bossButton); };
    zones.armyOverride = [] { return View::ValueWhileChanged(&View::badGuyArmyButton); };
    Powers::PowerWorld::Current().powerOverride = [] { return View::IndexWhileChanged(&View::powerButton); };
    Crowd::CrowdFollow::runnerViewEntry = [] { return View::ChangedNow(&View::cameraAngleButton); };
    LudrekVantorel::Commons::Controls::TouchManager::fingerEntryOn = [] {
        return View::ChangedNow(&View::fingerButton);
    };
    OptimizeFPS::fpsEntryChanged = [] { return View::ChangedNow(&View::fpsButton); };
    // The theme and its colours are handed over by the panel whenever it refreshes.
}

void UnbindCreativesReaders() {
    Level::GameRunServices::levelEntry = nullptr;
    Level::RunPlayerDataHost::entries = {};
    Crowd::UnitWorld& units = Crowd::UnitWorld::Current();
    units.sizeOverride = nullptr;
    units.colorOverride = nullptr;
    AreaSpawner::armyOverride = nullptr;
    Crowd::ZoneWorld& zones = Crowd::ZoneWorld::Current();
    zones.bossOverride = nullptr;
    zones.armyOverride = nullptr;
    Powers::PowerWorld::Current().powerOverride = nullptr;
    Crowd::CrowdFollow::runnerViewEntry = nullptr;
    LudrekVantorel::Commons::Controls::TouchManager::fingerEntryOn = nullptr;
    OptimizeFPS::fpsEntryChanged = nullptr;
    // Binding does not set these two: the panel writes them itself, so they need clearing here or
    // the last theme and colours would outlive the unbinding.
    ThemeManager::themeOverride.reset();
    ThemeManager::colorOverrides = {};
}

} // namespace Original
