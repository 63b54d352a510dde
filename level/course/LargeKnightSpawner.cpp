/*
 * Swaps a pick-up for a large knight when a good unit enters. Awake shows one of two looks
 * according to the body setting; the trigger then raises the shared event, asks LevelManager for
 * the knight, and switches the pick-up off.
 */
#include "level/course/LargeKnightSpawner.h"

#include "level/build/LevelManager.h"
#include "level/course/CourseGateSupport.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvGameGlobals.h"

#include <cmath>

// One event shared by all pick-ups, so a listener hears every one of them and must unsubscribe
// itself. It is created on first use.
Qor::Event<>& LargeKnightSpawner::OnSpawn() {
    static Qor::Event<> event;
    return event;
}

float LargeKnightSpawner::KnightRotation(float pickupDegrees) {
    // fmod keeps the sign of its input, hence the correction: -90 becomes 270 and returns 450,
    // while 30 returns 210.
    float degrees = std::fmod(pickupDegrees, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees + 180.0f;
}

void LargeKnightSpawner::Awake() {
    const bool cute = QvGameGlobals::cuteBody;
    platform::Object* shown = cute ? cuteAppearance.Get() : oldAppearance.Get();
    if (platform::Object* old = oldAppearance.Get()) old->SetActive(!cute);
    if (platform::Object* c = cuteAppearance.Get()) c->SetActive(cute);
    // The dressing hook is optional; without it the chosen look appears as authored.
    if (shown)
        if (auto& dress = CourseGateHooks::Get().dressLook) dress(*shown, cute);
}

void LargeKnightSpawner::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (_guyDidEnter) return;
    Crowd::IGuyController* guy = CourseGates::GuyFor(other);
    if (!guy || !guy->IsGood()) return;
    OnSpawn().Raise();
    if (LevelManager* level = LevelManager::instance) {
        if (Crowd::IGuyController* knight =
                level->AddGoodGuy(GetTransform().Position(), Crowd::GoodGuyType::LargeKnight)) {
            knight->SetLevels();
            knight->SetRotation(KnightRotation(GetTransform().EulerAngles().z));
        }
    } else {
        platform::log::Errorf("LargeKnightSpawner on '{}': no LevelManager in the scene, no knight made",
                              GetObject().Path());
    }
    // The pick-up is used up even if no knight could be made.
    GetObject().SetActive(false);
    _guyDidEnter = true;
}
