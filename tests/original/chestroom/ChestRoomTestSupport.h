#pragma once
// The player fixture with the game's content types, a keys manager in the scene and the
// player's stored upgrade levels cleared.
#include "app/GameTypes.h"
#include "original/chestroom/ChestRoomKeysManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "shell/player/QvPlayerData.h"
#include "tests/shell/player/QvPlayerDataTestSupport.h"

#include <string>

namespace chestroom_test {

class ChestRoomTest : public player_test::QvPlayerDataTest {
protected:
    void SetUp() override {
        QvPlayerDataTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        Start();
        QvPlayerData::set_levelIndex(0);
    }
    platform::resources::Resources& Resources() { return Engine().Service<platform::resources::Resources>(); }
    // The manager as the game scene places it; `panel` is the room's template, if any.
    Original::ChestRoomKeysManager* MakeKeys(const std::string& panel = {}) {
        platform::Object* o = Create("ChestRoom");
        o->SetActive(false); // the fields are set before it wakes, as the template reader does
        auto* keys = o->AddComponent<Original::ChestRoomKeysManager>();
        keys->chestRoomPanel = panel;
        o->SetActive(true);
        return keys;
    }
    void SetCohort(std::string cohort) {
        Sdk().Remote().SetCohort(std::move(cohort));
        Start();
    }
};

} // namespace chestroom_test
