/*
 * Multiplies a unit by spawning copies around the gate through LevelManager. The ids of both the
 * unit and its copies go into one list, which Handled checks first and OnInit empties, so
 * re-arming the gate lets the same units count again.
 */
#include "level/course/GrowthMultiplier.h"

#include "level/build/LevelManager.h"
#include "level/course/CourseGateSupport.h"
#include "platform/core/Transform.h"
#include "platform/log/Format.h"
#include "platform/log/Log.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>

void GrowthMultiplier::OnInit() {
    _multipliedGuys.clear();
    if (theme) TintBackgrounds(theme->Get(GrowthOperation::Multiply, _value));
}

bool GrowthMultiplier::Handled(Crowd::IGuyController& guy) const {
    return std::ranges::find(_multipliedGuys, CourseGates::LifeId(guy)) != _multipliedGuys.end();
}

bool GrowthMultiplier::OnGuyInteraction(Crowd::IGuyController& guy) {
    if (Handled(guy)) return false;
    const float travelled = platform::Vec3::Distance(guy.BirthPosition(), guy.Position());
    if (travelled < kMinTravel) {
        platform::log::Info(platform::Format(
            "Failsafe - Do not spawn guy because his has only moved {} since birth", travelled));
        // The unit is not recorded here, so it can still be multiplied if it enters again after
        // moving far enough.
        return false;
    }
    _multipliedGuys.push_back(CourseGates::LifeId(guy));
    // Values 0 and 1 make no copies, but the unit still counts as handled and the gate reacts to
    // it.
    if (_value <= 1) return true;

    LevelManager* level = LevelManager::instance;
    if (!level) {
        platform::log::Errorf("GrowthMultiplier on '{}': no LevelManager in the scene, no copies made",
                              GetObject().Path());
        return true;
    }
    const bool largeKnight = guy.IsLargeKnight();
    const Crowd::GoodGuyType type =
        largeKnight ? Crowd::GoodGuyType::LargeKnight : Crowd::GoodGuyType::GoodGuy;
    const platform::Vec3 centre = GetTransform().Position();
    // The original is one of the resulting units: a value of 3 adds two copies.
    for (int i = 0; i < _value - 1; ++i) {
        const platform::Vec2 disc = CourseGates::InsideUnitCircle() * spawnAreaRadius;
        // AddGoodGuy makes a large knight of the LargeKnight type, which carries the flag over.
        Crowd::IGuyController* copy =
            level->AddGoodGuy({centre.x + disc.x, centre.y + disc.y, centre.z}, type);
        // A copy that could not be made is skipped and the remaining ones are still tried.
        if (!copy) continue;
        copy->SetLevels();
        _multipliedGuys.push_back(CourseGates::LifeId(*copy));
    }
    return true;
}
