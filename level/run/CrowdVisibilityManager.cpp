/*
 * Restarts the off-screen timer whenever a single good unit is visible and otherwise adds the
 * frame's time.
 */
#include "level/run/CrowdVisibilityManager.h"

#include "level/run/RunLevel.h"
#include "platform/core/Engine.h"

void CrowdVisibilityManager::Awake() {
    s_instance = this;
}

void CrowdVisibilityManager::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void CrowdVisibilityManager::Update() {
    if (Level::IRunLevel* level = Level::IRunLevel::Get())
        for (Crowd::IGuyController* guy : level->GoodGuys())
            if (guy->IsVisible()) {
                m_TimePassed = 0;
                return;
            }
    // Also reached with no level or no units, so an empty crowd counts as off screen.
    m_TimePassed += GetEngine().GetTime().DeltaTime();
}
