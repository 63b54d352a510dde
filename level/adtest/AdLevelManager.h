#pragma once
// The track of the ad-creative test level: battle zones stacked above runs of sections taken in
// turn from a list of templates. Zones are made when the component is created and sections at
// start; Restart only re-places and re-arms them. The zones are placed but never armed: the
// creatives filmed here need the track, not the battles.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ClippableTerrain;
class Section;

namespace Level::AdTest {

class AdLevelManager final : public platform::Component {
public:
    // Editor fields, in the template's order.
    platform::Handle<platform::Object> camera;
    platform::Handle<platform::Object> _deathScreen;
    platform::Handle<platform::Object> _debugSpawns; // kept for the editor, not read
    int _battleZoneBadGuysCount = 0;                 // kept for the editor, not read
    std::vector<std::string> _sectionTemplates;
    platform::Handle<ClippableTerrain> _terrain;
    std::string _battleZoneTemplate;
    int _battleZoneCount = 1;
    int _betweenSectionsCount = 1;
    // Its x and z place the whole track; y is not used.
    platform::Vec3 _beginLevelPos{};

private:
    std::vector<platform::Handle<platform::Object>> _battleZones;
    std::vector<platform::Handle<Section>> _sections;

public:
    float _sectionHeight = 20;

private:
    float _battleZoneHeight = 0;
    int _currentSectionIndex = 0;

public:
    // Zones that could not be built leave an empty handle, so index i is always zone i.
    std::span<const platform::Handle<platform::Object>> BattleZones() const { return _battleZones; }
    std::span<const platform::Handle<Section>> Sections() const { return _sections; }
    float BattleZoneHeight() const { return _battleZoneHeight; }
    int CurrentSectionIndex() const { return _currentSectionIndex; }

    // Re-places the track, re-arms every section, resets the crowd camera and hides the death
    // screen; the sections themselves are kept.
    void Restart();
    platform::Vec3 GetPos(float yOffset) const { return {_beginLevelPos.x, yOffset, _beginLevelPos.z}; }

    void Awake() override;
    void Start() override;
    // Shows the death screen once the level has no own unit left.
    void Update() override;

private:
    void CreateBattleZones();
    void CreateSections();
    void PlaceTrack();
    void ResetLevel();
    void ResetCamera();
    platform::Object* NewInstance(std::string_view path);
    std::string Where() const;

    bool _warnedNoLevelManager = false;
};

} // namespace Level::AdTest
