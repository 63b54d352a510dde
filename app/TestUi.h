#pragma once
// The test scene's UI: the canvas's test panel (a label, a fill bar and a button that reacts to
// clicks; a click also fires the crowd's particle burst), and a render-texture preview of a
// turning model in the top corner. Also connects the UI canvas to the renderer: its textures
// go through the renderer's factory and its draw list is drawn over the scene.
#include "app/TestScene.h"
#include "platform/core/Engine.h"

namespace app {

void BuildTestUi(platform::Engine& engine, const TestScene& scene);

// Textures of the UI through the renderer and its draw list over the scene; once per engine,
// later calls change nothing. Without a renderer it does nothing.
void ConnectUiToRenderer(platform::Engine& engine);

} // namespace app
