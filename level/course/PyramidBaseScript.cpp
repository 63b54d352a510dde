/*
 * Directs units that enter a pyramid floor to its standing places. Awake collects and numbers the
 * places, Start passes the floor's colour and step renderers to the coin band, and each trigger
 * entry goes through OnGuyEntered to SendLeader or SendClimber. Both consume _targetList, whose
 * last entry is never removed, so a floor that began with places can always take another unit.
 */
#include "level/course/PyramidBaseScript.h"

#include "level/build/LevelManager.h"
#include "level/course/CoinMultiplier.h"
#include "level/course/ColoredMultiplier.h"
#include "level/course/CourseGateSupport.h"
#include "level/course/PyramidTargetScript.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "shell/flow/CrowdContracts.h"

void PyramidBaseScript::Awake() {
    _targetList.clear();
    GetObject().GetComponentsInChildren<PyramidTargetScript>(_targetList, true);
    for (size_t i = 0; i < _targetList.size(); ++i)
        _targetList[i]->index = static_cast<int>(i);
    // Held apart from _targetList, which shrinks as climbers arrive, so a leader still gets the
    // first place after a climber has used it.
    _firstTarget = _targetList.empty() ? nullptr : _targetList.front();
    if (_targetList.empty())
        platform::log::Errorf("PyramidBaseScript on '{}': the floor has no standing places",
                              GetObject().Path());
    _sourceColor = theme ? theme->Get(GrowthOperation::Multiply, multiplier) : platform::Color{};
}

void PyramidBaseScript::Start() {
    CoinMultiplier* band = GetComponent<CoinMultiplier>();
    if (!band) return;
    std::vector<ColoredMultiplier*> marks;
    GetObject().GetComponentsInChildren<ColoredMultiplier>(marks, true);
    std::vector<platform::Handle<platform::render::MeshRenderer>> steps;
    std::vector<platform::render::MeshRenderer*> renderers;
    for (ColoredMultiplier* mark : marks) {
        renderers.clear();
        mark->GetObject().GetComponents<platform::render::MeshRenderer>(renderers);
        steps.insert(steps.end(), renderers.begin(), renderers.end());
    }
    // Needs _sourceColor, which Awake has set by now.
    band->SetColoredStepList(_sourceColor, steps);
}

void PyramidBaseScript::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (Crowd::IGuyController* guy = CourseGates::GuyFor(other)) OnGuyEntered(*guy);
}

void PyramidBaseScript::OnGuyEntered(Crowd::IGuyController& guy) {
    if (!guy.IsGood()) return;
    // Leaders are sent on whatever their state; ordinary units only while Running, so one in
    // another state is left alone.
    if (guy.IsLargeKnight() || guy.GuyType() == Crowd::GoodGuyType::GoodHero)
        SendLeader(guy);
    else if (guy.State() == Crowd::GuyState::Running)
        SendClimber(guy);
}

void PyramidBaseScript::SendLeader(Crowd::IGuyController& guy) {
    PyramidTargetScript* first = _firstTarget.Get();
    // A floor without places has nowhere to send anyone.
    if (!first || _targetList.empty()) return;
    guy.RunToTarget(first->GetTransform(), nextFloorNumber, {});
    // Drops every place but the last: [p0, p1, p2] becomes [p2]. Units that arrive later then take
    // the shared-place branch of SendClimber. The empty check above is what makes `end() - 1`
    // valid.
    _targetList.erase(_targetList.begin(), _targetList.end() - 1);
    PyramidTargetScript* last = _targetList.back();
    LevelManager* level = LevelManager::instance;
    // Without a level manager the places are still cut down; only the call to the units is
    // skipped.
    if (!level) return;
    // The climbers decide for themselves whether the call concerns them; the list is walked by
    // index as a unit may leave it while it is told.
    for (size_t i = 0; i < level->goodGuys.size(); ++i)
        if (Crowd::IGuyController* unit = level->goodGuys[i]) unit->ClimbOnLargeKnight(last->GetTransform());
}

void PyramidBaseScript::SendClimber(Crowd::IGuyController& guy) {
    if (_targetList.empty()) return;
    PyramidTargetScript* place = _targetList.front();
    place->taken = true;
    // With three places the first two climbers get indices 0 and 1, and everyone after shares
    // index 2. The sideways offset of up to 0.15 keeps those sharing it from heading for exactly
    // the same point.
    if (_targetList.size() == 1) {
        const float jitter = platform::Random::Range(-kSideJitter, kSideJitter);
        guy.RunToTarget(place->GetTransform(), nextFloorNumber, {jitter, 0, 0});
        return;
    }
    guy.RunToTarget(place->GetTransform(), nextFloorNumber, {});
    // Removing the place just given out makes the next one the front for the following climber.
    _targetList.erase(_targetList.begin());
}
