/*
 * Gathers a section's course objects once in Awake, then re-arms those same lists on every Init.
 * Awake has to run before Init, which does no searching of its own and would find empty lists.
 */
#include "level/build/Section.h"

#include "level/build/SpawnZone.h"
#include "level/build/WorldObject.h"
#include "level/run/IInitializable.h"
#include "level/terrain/ClipShapes.h"
#include "level/terrain/ClippableTerrain.h"
#include "platform/core/Object.h"

void Section::Awake() {
    platform::Object& root = GetObject();
    _spawnZones.clear();
    _clippers.clear();
    _initializable.clear();
    root.GetComponentsInChildren<SpawnZone>(_spawnZones);
    root.GetComponentsInChildren<IClipInitializable>(_clippers);
    root.GetComponentsInChildren<IInitializable>(_initializable);
    _neutralGuyCount = 0;
    // Counting makes each zone collect its spawners now, so ones switched off later are still in
    // its list.
    for (SpawnZone* zone : _spawnZones)
        _neutralGuyCount += zone->SpawnsCount();
}

void Section::Start() {
    WorldObject* world = WorldObject::Instance();
    if (!world) return;
    platform::Object& parent = world->SectionParent();
    if (GetObject().Parent() != &parent) GetObject().SetParent(&parent);
}

void Section::Init(ClippableTerrain* clipTarget) {
    // Without a terrain the shapes are still initialised, around a default Vec2, and only the
    // clipping is skipped.
    const platform::Vec2 origin = clipTarget ? clipTarget->GetPosition() : platform::Vec2{};
    for (IClipInitializable* clipper : _clippers) {
        clipper->Init(origin);
        if (clipTarget) clipTarget->ExecuteClip(*clipper, 0);
    }
    for (SpawnZone* zone : _spawnZones)
        zone->ResetSpawners();
    for (IInitializable* initializable : _initializable)
        initializable->Init();
}
