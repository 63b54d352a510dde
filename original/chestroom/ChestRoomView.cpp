/*
 * Drives one visit to the chest room, standing between the widgets and the adapter. A tapped chest
 * comes to UseAKey, which pays with a key and starts the chest's opening play. When that play ends
 * the chest calls OpenChest, which fills in the next reward and has PlayCollect grant it.
 * OnChestOpened is a separate entry that chooses between waiting, offering the buttons and
 * closing.
 */
#include "original/chestroom/ChestRoomView.h"

#include "level/props/HapticManager.h"
#include "original/chestroom/ChestRoomAdapter.h"
#include "original/chestroom/ChestRoomWidgets.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/TweenEngine.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/player/TransactionInfo.h"

#include <algorithm>

namespace Original {

void ChestRoomView::OnOpen() {
    // A close still pending from an earlier visit would empty and hide the room just opened, so it
    // is killed first.
    DisposeManaged();
    lastChestHasOpened = false;
    m_CurrentChest.Reset();
    // Never more chests than rewards to put in them.
    const int rewards = m_Adapter ? static_cast<int>(m_Adapter->RewardsLeft().size()) : 0;
    if (ChestGrid* grid = chestArea.Get()) grid->Fill(std::min(chestsMax, rewards), this);
    if (BestRewardArea* area = bestRewardArea.Get(); area && m_Adapter) {
        const ChestRoomAdapter::RewardInfo& best = m_Adapter->BestReward();
        area->Show(best.Sprite, platform::Color{1, 1, 1, 1}, ChestRoomAdapter::Describe(best));
    }
    FillUpKeys(false);
}

void ChestRoomView::FillUpKeys(bool rv) {
    if (KeyRow* row = keyArea.Get()) row->Show(keysMax);
    rvUsed = rv;
}

void ChestRoomView::UseAKey(RoomChest& chest) {
    // The closed test comes before a key is taken, so a second tap on a chest already opening
    // costs nothing.
    if (!chest.Closed()) return;
    KeyRow* row = keyArea.Get();
    if (row && row->UseKey()) chest.PlayOpening();
}

void ChestRoomView::OpenChest(RoomChest& chest) {
    m_CurrentChest = &chest;
    if (m_Adapter) {
        if (const ChestRoomAdapter::RewardInfo* next = m_Adapter->NextReward())
            chest.ShowContent(next->Sprite, ChestRoomAdapter::Describe(*next));
    }
    PlayCollect();
}

void ChestRoomView::PlayCollect() {
    if (HapticManager* haptics = HapticManager::Instance())
        haptics->Vibrate(HapticManager::Preset::MediumImpact);
    const TransactionInfo info(rvUsed ? TransactionPlacement::chest_rv : TransactionPlacement::chest);
    if (!audioClips.empty()) {
        // Each collect moves on by one clip and then stays on the last: with 3 clips, keysUsed of
        // 0, 1, 2, 3 plays clips 0, 1, 2, 2.
        const size_t clip = std::min(static_cast<size_t>(std::max(keysUsed, 0)), audioClips.size() - 1);
        if (platform::audio::AudioSource* source = audioSource.Get();
            source && AudioSwitches::Get().SoundOn())
            source->PlayOneShot(audioClips[clip]);
    }
    ++keysUsed;
    if (m_Adapter) m_Adapter->CollectReward(info);
}

void ChestRoomView::OnChestOpened() {
    ChestGrid* grid = chestArea.Get();
    if (grid && grid->HasClosedChest()) {
        KeyRow* row = keyArea.Get();
        if (!(row && row->HasKeyLeft()) && m_Adapter) m_Adapter->ShowButtons();
        return;
    }
    // The closing timer starts once per visit; further calls end here.
    if (lastChestHasOpened) return;
    lastChestHasOpened = true;
    m_Closing = platform::tween::TweenEngine::Get().DelayedCall(
        kCloseDelaySeconds,
        [this] {
            if (ChestGrid* g = chestArea.Get()) g->CleanUp();
            if (m_Adapter) m_Adapter->Hide();
        },
        true);
}

void ChestRoomView::DisposeManaged() {
    if (m_Closing.IsActive()) m_Closing.Kill();
}

} // namespace Original
