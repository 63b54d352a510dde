/*
 * Forwards drag events to the run loop's ClickScreen and ignores them without one.
 */
#include "level/hud/ClickViewScript.h"

#include "level/run/QvGameManager.h"

namespace Level::Hud {

void ClickViewScript::OnDrag(const platform::ui::PointerEventData&) {
    if (QvGameManager* run = QvGameManager::Instance()) run->ClickScreen();
}

} // namespace Level::Hud
