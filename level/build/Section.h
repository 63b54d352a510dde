#pragma once
// The root of a section template: its kind and height, and the course objects it re-arms on
// every build (clip shapes, pick-up spawners, initialisable objects).
#include "platform/core/Component.h"

#include <vector>

class ClippableTerrain;
class IClipInitializable;
class IInitializable;
class SpawnZone;

enum class SectionType { Initial = 0, Mid = 1, Final = 2 };

class Section : public platform::Component {
public:
    static constexpr float Width = 7.0f;

    SectionType sectionType = SectionType::Mid;
    // Above 0: the enemy count of the level's final zone before the clamp.
    int finalBZEnemies = 0;

    float Height() const { return static_cast<float>(_height); }
    int HeightUnits() const { return _height; }
    // At least 1 (a whole number of world units).
    void SetHeight(int height) { _height = height < 1 ? 1 : height; }
    int NeutralGuyCount() const { return _neutralGuyCount; }

    // Cuts the clip shapes (then asks the terrain to clip them, which it declines), switches
    // every spawner on again, then initialises every course object, in that order.
    void Init(ClippableTerrain* clipTarget);

    // Collects the course objects among the active children.
    void Awake() override;
    // Moves itself under the sections node when it is elsewhere.
    void Start() override;

private:
    int _height = 20;
    int _neutralGuyCount = 0;
    std::vector<SpawnZone*> _spawnZones;
    std::vector<IClipInitializable*> _clippers;
    std::vector<IInitializable*> _initializable;
};
