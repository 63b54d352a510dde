// The whole game, self-playing: with three keys held, the won level's end leads into the chest
// room, whose refill video plays through the run loop; self-play opens the chests, declines
// the second refill and the end chest that the level's experience unlocked, and the flow is back in
// the main menu.
#include "app/GameStart.h"
#include "original/chestroom/ChestRoomAdapter.h"
#include "original/chestroom/ChestRoomKeysManager.h"
#include "original/chestroom/ChestRoomView.h"
#include "original/chestroom/EndChestManager.h"
#include "platform/core/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <gtest/gtest.h>

namespace {

using Original::ChestRoomKeysManager;
using platform::storage::PlayerPrefs;

class ChestRoomGameTest : public app_test::WholeGameTest {};

TEST_F(ChestRoomGameTest, AWonLevelWithThreeKeysOpensTheRoomAndSelfPlayLeavesItForTheMenu) {
    platform::Random::LockSeed(20261227);
    PlayerPrefs::SetInt(ChestRoomKeysManager::TOTAL_COLLECTED_KEY, 3);
    PlayerPrefs::SetFloat(Original::EndChestKeys::xp, 95);
    ASSERT_TRUE(PlayerPrefs::Save());
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 2;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app::StartGame(Engine(), options));
    bool refilled = false;
    int frame = 0;
    for (; frame < 60 * 180 && !logs.Contains("Chest room: closed"); ++frame) {
        Step();
        Original::ChestRoomAdapter* room = Original::ChestRoomAdapter::Instance();
        // The first refill offer is taken: a video through the run loop.
        if (!refilled && room && room->rvButton.Get()->ActiveSelf()) {
            room->OnRVClicked();
            refilled = true;
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(logs.Contains("Chest room: closed")) << out;
    EXPECT_TRUE(out.find("level 0 won") != std::string::npos) << out;
    EXPECT_TRUE(refilled);
    EXPECT_TRUE(logs.Contains("End chest: grey chest opened, +50 gems"));
    EXPECT_EQ(Original::EndChestManager::LevelChestProgress(), 1);
    EXPECT_EQ(ChestRoomKeysManager::CurrentKeys(), 0) << "spent on entering the room";
    Original::ChestRoomAdapter* room = Original::ChestRoomAdapter::Instance();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->chestRoomView.Get()->rvUsed) << "the video's keys opened the later chests";
    EXPECT_EQ(room->chestRoomView.Get()->keysUsed, 6);
    for (int more = 0; more < 120; ++more) Step();
    EXPECT_TRUE(logs.Contains("OpenChestState -> MainMenuState"));
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
