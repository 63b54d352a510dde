#pragma once
// The test scene's shop (until the castle's shop screen lands): the currency HUD over the game
// and a column of shop cells for the no-ads product, a coin pack, a gem pack and the starter
// bundle, each buying through the purchase manager, plus a button that grants a ticket.
namespace platform {
class Engine;
}

namespace app {
// Opens the HUD on the game's UI frame and adds the cells below its layers; false (logged) when
// the project scope is not composed yet.
bool BuildShopTest(platform::Engine& engine);
} // namespace app
