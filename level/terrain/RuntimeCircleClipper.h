#pragma once
// The finger digger: each frame it projects the touches onto the sand's plane (z −0.5) through
// the main camera and cuts a capsule from the last cut point to the finger out of every cell
// the stroke touches. Clip shapes and self-play cut through the same calls:
//   CutRoundedLine(from, to, radius)   a stroke of round ends (a circle when from == to)
//   CutBoxHoleAt(center, size, angle)  a rotated rectangle
// Both are bound as the scene's ITerrainCutter while the digger lives.
#include "level/terrain/ClipShapes.h"
#include "level/terrain/TerrainCutter.h"
#include "level/terrain/TouchData.h"
#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/physics/Contacts.h"

#include <polyclipping/clipper.hpp>

#include <array>
#include <span>
#include <vector>

namespace Delvo {

class Poly;

class RuntimeCircleClipper : public platform::Component, public ITerrainCutter, public IClip {
public:
    static constexpr float kFingerCutRadius = 0.6f;
    static constexpr float kMissionArea = 0.4f;   // dug area per step of the grass mission
    static constexpr float kHapticArea = 0.01f;   // least cut that is felt
    static constexpr float kCountedArea = 0.005f; // least cut that counts as dug
    static constexpr int kMaxBoxRounds = 8;       // box queries of one box cut, 64 cells each
    static constexpr int kGrassMission = 0;

    static RuntimeCircleClipper* Instance();
    // Finger digging on or off (game over, menus, the idle timer); nothing without a digger.
    static void SetDiggingEnabled(bool enabled);

    int lastTouchCount = 0;
    float scale = 100;
    bool powersCohort = false;
    float cuttedArea = 0;  // removed by the current cut call
    float grassCutted = 0; // dug but not yet turned into mission progress
    platform::Vec2 lastTouchPos;
    platform::Vec3 lastTouchWorldPos;
    float diameter = 1.2f;
    int segmentCount = 10;
    float touchMoveDistance = 0.1f; // world units a finger must move before it cuts again

    // Light haptics on digging (the remote switch, read when the digger starts).
    bool HapticDigging() const { return m_HapticDigging; }
    void SetHapticDigging(bool on) { m_HapticDigging = on; }

    // Cuts a capsule of `radius` from `from` to `to` (world points) out of every cell it
    // touches; returns the area removed.
    float CutRoundedLine(platform::Vec2 from, platform::Vec2 to, float radius);
    // Cuts a rectangle of `size` rotated by `angleDegrees` about `center`. Adds to cuttedArea.
    void CutBoxHoleAt(platform::Vec2 center, platform::Vec2 size, float angleDegrees);
    // Subtracts `cutter` (integer units) from one cell; true when the removed area counts.
    bool CutHole(Poly& poly, const ClipperLib::Path& cutter);

    // ITerrainCutter, for the clip shapes.
    void CutBoxHoleAt(const platform::Vec3& center, float width, float height,
                      float rotationDegrees) override;
    void CutRoundedLine(const platform::Vec3& from, const platform::Vec3& to, float radius) override;

    // One frame of finger handling; Update feeds it the input's touches.
    void ProcessTouches(std::span<const platform::input::Touch> touches);
    const TouchData* GetTouchData(int index) const;

    // IClip: the finger's circle or stroke outline.
    ClipBounds GetBounds(int fingerId) const override;
    const std::vector<ClipPoint>& GetVertices(int fingerId) const override;

    // The stroke cutter relative to the terrain's position, in integer units.
    void GetCutterTouchPath(platform::Vec2 from, platform::Vec2 to, float radius,
                            ClipperLib::Path& out) const;
    void GetCutterBoxPath(platform::Vec2 center, platform::Vec2 size, float angleDegrees,
                          ClipperLib::Path& out) const;
    // The origin of every cutter: the clippable terrain's position, else the cells' offset.
    platform::Vec2 TerrainPosition() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Cuts the cells among the first `count` overlaps; true when any lost a counted area.
    bool CutHits(size_t count);
    void SplitHoles();
    void RebuildCircle(TouchData& data) const;
    void RebuildStroke(TouchData& data) const;
    void Dug(float area);

    float m_Radius = 0.6f;
    bool m_HapticDigging = false;
    bool m_WarnedNoCamera = false;
    std::vector<TouchData> m_Touches;
    std::vector<platform::input::Touch> m_FrameTouches;
    // Reused by every cut: no allocation of our own once they have grown.
    ClipperLib::Clipper m_Clipper;
    ClipperLib::Path m_Cutter;
    ClipperLib::Paths m_Result;
    ClipperLib::Paths m_Halves;
    std::array<platform::physics::Collider2D*, 64> m_Overlaps{};
    std::vector<Poly*> m_Cells;
};

} // namespace Delvo
