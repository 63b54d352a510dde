/*
 * Makes the game manager and installer known to the content registry by name; the installer's
 * reader fills its game manager reference from the "_gameManager" field.
 */
#include "shell/flow/ShellFlowTypes.h"

#include "platform/resources/FieldReader.h"
#include "shell/flow/GameInstaller.h"
#include "shell/flow/GameScope.h"

using platform::resources::FieldReader;

void RegisterShellFlowTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<Game::GameManager>("Game.GameManager");
    registry.Register<Game::GameInstaller>("Game.GameInstaller", [](Game::GameInstaller& c, FieldReader& f) {
        f.ReadRef("_gameManager", c.GameManagerRef());
    });
}
