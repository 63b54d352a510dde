/*
 * Builds a track of sections and battle zones once, then places and resets it for each run. Awake
 * creates the zones; Start creates the sections and calls Restart, which positions both, resets
 * terrain, sections and camera, and hides the death screen. Pieces that fail to build leave empty
 * slots in their lists, because PlaceTrack works out positions from the indices. Update shows the
 * death screen when the level manager's list of good guys is empty.
 */
#include "level/adtest/AdLevelManager.h"

#include "level/build/LevelManager.h"
#include "level/build/Section.h"
#include "level/terrain/ClippableTerrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "shell/flow/CrowdContracts.h"

namespace lg = platform::log;

namespace Level::AdTest {

std::string AdLevelManager::Where() const {
    return "AdLevelManager on '" + GetObject().Path() + "'";
}

void AdLevelManager::Awake() {
    // PlaceTrack uses this height both to centre a zone and to step past it, so it is set before
    // anything is placed.
    _battleZoneHeight = Crowd::IBattleZone::Height;
    CreateBattleZones();
}

void AdLevelManager::Start() {
    CreateSections();
    Restart();
}

void AdLevelManager::Update() {
    LevelManager* level = LevelManager::instance;
    if (!level) {
        // The flag limits the warning to one, as this branch can run on every update.
        if (!_warnedNoLevelManager)
            lg::Warningf("{}: the scene has no LevelManager, so the death screen never shows", Where());
        _warnedNoLevelManager = true;
        return;
    }
    platform::Object* screen = _deathScreen.Get();
    if (screen && level->goodGuys.empty() && !screen->ActiveSelf()) screen->SetActive(true);
}

void AdLevelManager::Restart() {
    // Creating the sections leaves this index wherever its cycle stopped. Restart builds nothing:
    // it moves and resets the objects that already exist.
    _currentSectionIndex = 0;
    PlaceTrack();
    ResetCamera();
    if (platform::Object* screen = _deathScreen.Get()) screen->SetActive(false);
}

platform::Object* AdLevelManager::NewInstance(std::string_view path) {
    // The result can be null on either route, and both callers test for it.
    if (Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance())
        return templates->GetNewInstance(path);
    return GetEngine().Service<platform::resources::Resources>().Instantiate(path);
}

void AdLevelManager::CreateBattleZones() {
    _battleZones.clear();
    if (_battleZoneCount <= 0) {
        lg::Errorf("{}: _battleZoneCount is {}; the track has no battle zones and no sections", Where(),
                   _battleZoneCount);
        return;
    }
    if (_battleZoneTemplate.empty()) {
        lg::Errorf("{}: _battleZoneTemplate is empty; the track is built without its {} battle zones",
                   Where(), _battleZoneCount);
        // Empty slots still count as zones in PlaceTrack, so the sections are spaced as if the
        // zones were there.
        _battleZones.resize(static_cast<size_t>(_battleZoneCount));
        return;
    }
    _battleZones.reserve(static_cast<size_t>(_battleZoneCount));
    for (int i = 0; i < _battleZoneCount; ++i) {
        platform::Object* zone = NewInstance(_battleZoneTemplate);
        if (!zone) {
            lg::Errorf("{}: battle zone {} could not be built from \"{}\"", Where(), i, _battleZoneTemplate);
            _battleZones.emplace_back();
            continue;
        }
        zone->SetName("BattleZone" + std::to_string(i));
        if (!zone->GetComponentInChildren<Crowd::IBattleZone>(true))
            lg::Errorf("{}: template \"{}\" has no BattleZone component", Where(), _battleZoneTemplate);
        _battleZones.emplace_back(zone);
    }
}

void AdLevelManager::CreateSections() {
    _sections.clear();
    const int total = _battleZoneCount * _betweenSectionsCount;
    if (total <= 0) {
        // A zone count of zero or less was already reported by CreateBattleZones, so only a bad
        // section count is logged here.
        if (_battleZoneCount > 0)
            lg::Errorf("{}: _betweenSectionsCount is {}; the track has no sections", Where(),
                       _betweenSectionsCount);
        return;
    }
    if (_sectionTemplates.empty()) {
        lg::Errorf("{}: _sectionTemplates is empty; the track has no sections", Where());
        return;
    }
    _sections.reserve(static_cast<size_t>(total));
    for (int n = 0; n < total; ++n) {
        const std::string& path = _sectionTemplates[static_cast<size_t>(_currentSectionIndex)];
        // The templates repeat in order: from index 0, three templates and seven sections give 0,
        // 1, 2, 0, 1, 2, 0 and leave the index at 1.
        _currentSectionIndex = (_currentSectionIndex + 1) % static_cast<int>(_sectionTemplates.size());
        platform::Object* object = NewInstance(path);
        Section* section = object ? object->GetComponent<Section>() : nullptr;
        if (!object) {
            lg::Errorf("{}: section {} could not be built from \"{}\"", Where(), n, path);
        } else if (!section) {
            lg::Errorf("{}: template \"{}\" has no Section component at its root", Where(), path);
            GetEngine().Destroy(object);
        }
        // An empty slot keeps every later section at its place on the track.
        _sections.emplace_back(section);
        // Testing both pointers skips an object that was just handed to Destroy for lacking a
        // Section.
        if (object && section) object->SetActive(true);
    }
}

void AdLevelManager::PlaceTrack() {
    const size_t perZone = _betweenSectionsCount > 0 ? static_cast<size_t>(_betweenSectionsCount) : 0;
    const float count = static_cast<float>(perZone);
    // Here y is the centre of the first section in the current stretch. With sections 10 high, two
    // per zone, and zones 6 high, the sections sit at 5 and 15 and the zone at 5 + 10 + 5 + 3 =
    // 23; y then grows by 26 to 31, the centre of the next section.
    float y = _sectionHeight / 2;
    for (size_t i = 0; i < _battleZones.size(); ++i) {
        for (size_t j = 0; j < perZone; ++j) {
            const size_t index = i * perZone + j;
            // When no sections were created, this leaves only the inner loop, so the zones still
            // get their usual places.
            if (index >= _sections.size()) break;
            if (Section* section = _sections[index].Get())
                section->GetTransform().SetPosition(GetPos(y + _sectionHeight * static_cast<float>(j)));
        }
        if (platform::Object* zone = _battleZones[i].Get())
            zone->GetTransform().SetPosition(
                GetPos(y + _sectionHeight * (count - 1) + _sectionHeight / 2 + _battleZoneHeight / 2));
        y += _sectionHeight * count + _battleZoneHeight;
    }
    ResetLevel();
}

void AdLevelManager::ResetLevel() {
    ClippableTerrain* terrain = _terrain.Get();
    // The blocks are reset once, ahead of the loop, so the reset never follows a section's Init.
    // Without a terrain, the sections are still initialised, with null.
    if (terrain) terrain->ResetBlocks();
    for (const platform::Handle<Section>& handle : _sections)
        if (Section* section = handle.Get()) section->Init(terrain);
}

void AdLevelManager::ResetCamera() {
    platform::Object* rig = camera.Get();
    Crowd::ICrowdFollow* follow = rig ? rig->GetComponent<Crowd::ICrowdFollow>() : nullptr;
    // A camera object that lacks the follow component falls back to the shared instance, just as
    // an unset one does.
    if (!follow) follow = Crowd::ICrowdFollow::Instance();
    if (follow)
        follow->Init();
    else
        lg::Warningf("{}: no crowd camera to reset", Where());
}

} // namespace Level::AdTest
