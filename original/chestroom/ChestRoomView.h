#pragma once
// The room's chests and keys: the grid fills with closed chests and the row with keys; a tap
// spends a key to open a chest, which shows and grants the next reward. With keys gone and
// chests left the adapter offers a refill; once every chest is open the room closes.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace platform::audio {
class AudioSource;
class AudioClip;
} // namespace platform::audio

namespace Original {

class ChestRoomAdapter;
class ChestGrid;
class KeyRow;
class BestRewardArea;
class RoomChest;

class ChestRoomView final : public platform::Component {
public:
    static constexpr float kCloseDelaySeconds = 1;

    platform::Handle<ChestGrid> chestArea;
    platform::Handle<KeyRow> keyArea;
    platform::Handle<BestRewardArea> bestRewardArea;
    platform::Handle<platform::audio::AudioSource> audioSource;
    std::vector<std::shared_ptr<const platform::audio::AudioClip>> audioClips;
    int keysUsed = 0;
    int keysMax = 3;
    int chestsMax = 9;
    bool lastChestHasOpened = false;
    // The keys in hand came from a rewarded video.
    bool rvUsed = false;

    RoomChest* currentChest() const { return m_CurrentChest.Get(); }
    void SetAdapter(ChestRoomAdapter* adapter) { m_Adapter = adapter; }

    void OnOpen();
    void UseAKey(RoomChest& chest);
    void OpenChest(RoomChest& chest);
    void FillUpKeys(bool rv);
    void OnChestOpened();
    void PlayCollect();
    void DisposeManaged();

    void OnDestroy() override { DisposeManaged(); }

private:
    ChestRoomAdapter* m_Adapter = nullptr;
    platform::Handle<RoomChest> m_CurrentChest;
    platform::tween::Tween m_Closing;
};

} // namespace Original
