/*
 * Cuts a straight line into points and walks a finger along them. Init builds the points, resets
 * the progress and draws the outline, so it must run before touches can dig. HandleTouch then
 * moves progressIndex forward and returns the point to dig in newPos; only Init sets the index
 * back. An index equal to the number of points means the path is complete. Update copies the next
 * point into startPos, so the start shown to the player follows the digging.
 */
#include "original/tutorial/TutorialStep.h"

#include "framework/util/QvMath.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <cmath>
#include <numbers>

namespace Original {

using platform::Vec3;

namespace {
// Touches are projections onto the sand's plane: depth does not count.
float Distance(const Vec3& a, const Vec3& b) {
    return (a.xy() - b.xy()).Length();
}
} // namespace

void TutorialStep::Init() {
    progress = 0;
    progressIndex = 0;
    posList.clear();
    const Vec3 start = GetTransform().Position();
    platform::Object* end = endTransform.Get();
    const Vec3 finish = end ? end->GetTransform().Position() : start;
    if (!end)
        platform::log::Errorf("TutorialStep {}: no end node; the path is its start alone",
                              GetObject().Name());
    const Vec3 d = finish - start;
    // Rounding up keeps the spacing at a quarter unit or less. A length of 1.1 gives ceil(4.4) = 5
    // intervals of 0.22 and, with the finish added below, 6 points.
    const int n = static_cast<int>(std::ceil(d.Length() * kPointsPerUnit));
    for (int i = 0; i < n; ++i)
        posList.push_back(start + d * (static_cast<float>(i) / static_cast<float>(n)));
    // Added apart from the loop so the path ends exactly on the finish, and so the list has a
    // point even when n is 0, which front() and back() rely on.
    posList.push_back(finish);
    startPos = posList.front();
    endPos = posList.back();
    // A path of zero length has no direction, so the step keeps its rotation.
    if (n > 0) GetTransform().SetRotation(platform::Quat::Euler({0, 0, QvMath::GetAngle(d.x, d.y, false)}));
    // If the end node hangs below this step, the turn has moved it; this puts it back on the
    // path's end.
    if (end) end->GetTransform().SetPosition(endPos);
    DrawOutline();
}

void TutorialStep::DrawOutline() {
    platform::Object* holder = curve.Get();
    if (!holder || pointTemplate.empty()) return;
    // Taught again (the last step repeats): the old dots go first.
    for (size_t i = 0; i < holder->ChildCount(); ++i)
        GetEngine().Destroy(holder->Child(i));
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    // The dots are placed in the holder's space, while endPos is a world point. Init turns the
    // step before drawing, so the conversion uses the final rotation.
    const Vec3 endLocal = holder->GetTransform().InverseTransformPoint(endPos);
    for (int i = 0; i < 2 * kCapDots; ++i) {
        // Twenty dots 18 degrees apart make a full circle, split between the ends: dots 0 to 9
        // cover 0 to 162 degrees around the holder's origin, dots 10 to 19 cover 180 to 342 around
        // the end. With radius 0.6, dot 5 (90 degrees) sits at x = -0.6 from the origin and dot 15
        // at x = +0.6 from the end.
        const float degrees = 18.0f * static_cast<float>(i);
        const float a = degrees * std::numbers::pi_v<float> / 180;
        const Vec3 around{-std::sin(a) * radius, -std::cos(a) * radius, 0};
        platform::Object* dot = resources.Instantiate(pointTemplate, holder);
        if (!dot) {
            platform::log::Errorf("TutorialStep {}: no dot template \"{}\"", GetObject().Name(),
                                  pointTemplate);
            // Stops at the first failure, so a bad template is logged once and not for each dot.
            return;
        }
        dot->GetTransform().SetLocalPosition(i < kCapDots ? around : endLocal + around);
    }
}

void TutorialStep::Update() {
    // Once the path is complete the index is past the list, and startPos keeps its last value.
    if (!posList.empty() && progressIndex < static_cast<int>(posList.size()))
        startPos = posList[static_cast<size_t>(progressIndex)];
}

bool TutorialStep::HandleTouch(const Vec3& worldPos, platform::input::TouchPhase phase, Vec3& newPos,
                               bool& stepCompleted) {
    const int count = static_cast<int>(posList.size());
    if (progressIndex >= count) {
        // Nothing left to dig (also a step never initialised).
        stepCompleted = count > 0;
        newPos = worldPos;
        return false;
    }
    const Vec3 p = posList[static_cast<size_t>(progressIndex)];
    const float dist = Distance(worldPos, p);
    if (dist <= kStartReach && phase == platform::input::TouchPhase::Began && progressIndex == 0) {
        if (QvGameManager* run = QvGameManager::Instance()) run->PausePhysics();
        newPos = p;
        progressIndex += 1;
        // A path of a single point is completed by this first touch.
        stepCompleted = progressIndex >= count;
        prevDist = dist;
        prevPos = worldPos;
        return true;
    }
    // From the second point on, neither the phase nor the distance to p decides whether to dig,
    // only the travel since the previous call.
    if (progressIndex > 0 && Distance(worldPos, prevPos) > kLeastMove) {
        prevDist = dist;
        prevPos = worldPos;
        newPos = p;
        progressIndex += 1;
        // A finger a point spacing or more ahead of p digs one point more; the last point stops
        // the look-ahead.
        float compared = dist;
        // newPos stays at p throughout, so a point passed over counts as done without being
        // returned. With points 0.25 apart and the finger 0.4 from point 4, point 5 is passed
        // (0.25 <= 0.4), then point 6 stops the loop (0.5 > 0.25) and is next.
        while (progressIndex < count) {
            const float e = Distance(newPos, posList[static_cast<size_t>(progressIndex)]);
            if (e > compared || progressIndex == count - 1) break;
            progressIndex += 1;
            compared = e;
        }
        stepCompleted = progressIndex >= count;
        platform::log::Infof("stepCompleted:{} progressIndex:{} postList:{}", stepCompleted, progressIndex,
                             count);
        return true;
    }
    prevDist = dist;
    // Updated even when nothing is dug, so travel is measured from call to call: moves of 0.03 do
    // not add up to one that counts.
    prevPos = worldPos;
    stepCompleted = false;
    newPos = worldPos;
    return false;
}

void TutorialStep::Hide() {
    GetObject().SetActive(false);
}

} // namespace Original
