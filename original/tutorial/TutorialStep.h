#pragma once
// One path of the digging tutorial: a straight line from the step's own position to its end
// node, cut into points a quarter unit apart. A touch that begins near the first point pauses
// the crowd and digs there; each move of the finger then digs the next point (two when the
// finger runs ahead), wherever the finger is, until the last point is reached.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <string>
#include <vector>

namespace platform {
class Object;
}

namespace Original {

class TutorialStep final : public platform::Component {
public:
    static constexpr float kPointsPerUnit = 4;
    static constexpr float kStartReach = 2;    // how near the first point a touch must begin
    static constexpr float kLeastMove = 0.05f; // finger travel that counts as a move
    static constexpr int kCapDots = 10;        // dots of each half circle at the path's ends

    platform::Handle<platform::Object> endTransform;
    float radius = 0.6f; // of the outline's end caps
    float progress = 0;
    platform::Vec3 startPos{};
    platform::Vec3 endPos{};
    int progressIndex = 0;                    // the next point to reach
    platform::Handle<platform::Object> curve; // holds the outline's dots
    std::string pointTemplate;                // resource path of one dot
    float prevDist = 0;
    platform::Vec3 prevPos{};
    std::vector<platform::Vec3> posList;

    // Builds the path points, turns the step along the path and draws its outline.
    void Init();
    // True: dig at `newPos` (a path point). `stepCompleted` once the last point is reached.
    bool HandleTouch(const platform::Vec3& worldPos, platform::input::TouchPhase phase,
                     platform::Vec3& newPos, bool& stepCompleted);
    void Hide();
    bool Completed() const { return !posList.empty() && progressIndex >= static_cast<int>(posList.size()); }

    void Update() override;

private:
    void DrawOutline();
};

} // namespace Original
