#pragma once
// The preload scene's script: once the publisher SDK has initialised it loads the boot scene in
// single mode, showing the load's progress on a fill bar, then waits for the channel login and
// lets go of what nothing uses. The boot scene replaces the preload scene, so those last steps
// run only when this component is kept across the load. Spins the loading icon meanwhile.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <string>

namespace platform::ui {
class Image;
}

class PreloadScript final : public platform::Component {
public:
    std::string _nextSceneToLoad;
    bool _isRotateLoadingIcon = false;
    platform::Handle<platform::Object> _loadingIconTransform;
    platform::Vec3 _loadingIconRotateDirection{0, 0, 0};
    float _loadingIconSpeed = 10;
    platform::Handle<platform::ui::Image> _loadingFill;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnBrindleInitFinished();

private:
    platform::Routine Preload();

    int m_InitToken = 0;
};
