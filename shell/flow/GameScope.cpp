/*
 * Switches the level world on or off through its root object.
 */
#include "shell/flow/GameScope.h"

#include "platform/core/Object.h"

namespace Game {

void GameManager::Open() {
    GetObject().SetActive(true);
}

void GameManager::Close() {
    GetObject().SetActive(false);
}

} // namespace Game
