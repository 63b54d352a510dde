#pragma once
// The SDK fixture plus a channel bridge on a root object of the active scene.
#include "shell/monetization/VornSDK.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include "platform/core/Object.h"

#include <string>

namespace monetization_test {

class BridgeTest : public sdk_test::SdkTest {
protected:
    VornSDK* MakeBridge(std::string nicknames = "Ann\nBob\n") {
        return Create("VornSDK")->AddComponent<VornSDK>(std::move(nicknames));
    }
};

} // namespace monetization_test
