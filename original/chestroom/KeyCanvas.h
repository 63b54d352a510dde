#pragma once
// Shows the keys held for a few seconds after each pick-up: lit images for the keys held, grey
// ones for the slots still empty.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace Original {

class ChestRoomKeysManager;

class KeyCanvas final : public platform::Component {
public:
    static constexpr float kShowSeconds = 3;

    // One pair per key slot.
    std::vector<platform::Handle<platform::Object>> DisabledKeys;
    std::vector<platform::Handle<platform::Object>> EnableKeys;
    platform::Handle<platform::Object> Root;

    void OnKeyCollected();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Handle<ChestRoomKeysManager> m_Keys;
    int m_Token = 0;
    platform::tween::Tween m_Hide;
};

} // namespace Original
