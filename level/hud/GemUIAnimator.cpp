/*
 * Spawns the flying icons and aims them at the counter. Each picked-up coin yields one icon, while
 * Blast starts a routine that releases a series of them and then hides the registered chest gems.
 * SetupBlastProperties sets source, destination and look, and should come before the Blast that is
 * to use them. CleanUpLevel runs when a level is cleared and brings back the first destination and
 * the normal icon.
 */
#include "level/hud/GemUIAnimator.h"

#include "level/build/LevelManager.h"
#include "level/course/Coin.h"
#include "level/hud/GemUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>

namespace Level::Hud {

namespace {

constexpr float kMaxSpawnWait = 0.05f;
constexpr float kSmallRadiusWaitFactor = 0.2f;
constexpr int kSmallRadiusBatchFrom = 10;
constexpr float kChestGemSpacing = 0.15f;

platform::Vec2 ScreenPoint(const platform::ui::RectTransform& rect) {
    return rect.LocalToScreen().Apply({0, 0});
}

} // namespace

void GemUIAnimator::Awake() {
    s_instance = this;
    gemsAtChest.clear();
    // Remembered before anyone can redirect the icons, since CleanUpLevel restores the destination
    // from it.
    initialDestination = _destination;
    m_ClearedToken = LevelManager::Hooks().onLevelCleared.Add([this] { CleanUpLevel(); });
}

void GemUIAnimator::Start() {
    m_CoinToken = Coin::OnCoinPickedUp().Add([this](Coin& coin) { OnCoinPickedUp(coin); });
}

void GemUIAnimator::OnDestroy() {
    // Only this animator's own handler goes: the coin counter listens to the same event.
    Coin::OnCoinPickedUp().Remove(m_CoinToken);
    LevelManager::Hooks().onLevelCleared.Remove(m_ClearedToken);
    if (s_instance.Get() == this) s_instance.Reset();
}

// The icon starts at the coin's place on screen; the depth is dropped. Without a main camera there
// is no such place, and no icon is made.
void GemUIAnimator::OnCoinPickedUp(Coin& coin) {
    const platform::render::Camera* cam = platform::render::Camera::Main();
    if (!cam) return;
    const platform::Vec3 screen = cam->WorldToScreenPoint(coin.GetTransform().Position());
    PickUp({screen.x, screen.y});
}

void GemUIAnimator::Show() {
    if (platform::Object* o = container.Get()) o->SetActive(true);
}

void GemUIAnimator::Hide() {
    StopRoutine(kBurstRoutine);
    if (platform::Object* o = container.Get()) o->SetActive(false);
}

// A request for 100 is cut to 60. Zero or less spawns no icons, but the routine still goes on to
// hide the chest's gems.
void GemUIAnimator::Blast(int count) {
    gemCounts = std::min(kMaxIcons, count);
    // A running burst goes on beside the new one.
    StartRoutine(kBurstRoutine, BurstRoutine());
}

void GemUIAnimator::CleanUpLevel() {
    gemsAtChest.clear();
    StopRoutine(kBurstRoutine);
    _destination = initialDestination;
    useGuyIcon = false;
}

void GemUIAnimator::RegisterGemAtChest(platform::Object& gem) {
    gemsAtChest.emplace_back(&gem);
}

// A null rectangle keeps the one already set, whereas both flags are overwritten on each call. A
// new destination also holds for coins picked up later, until CleanUpLevel.
void GemUIAnimator::SetupBlastProperties(platform::ui::RectTransform* newSource,
                                         platform::ui::RectTransform* newDest, bool small, bool guyIcon) {
    if (newSource) _blastSource = newSource;
    if (newDest) _destination = newDest;
    smallRadius = small;
    useGuyIcon = guyIcon;
}

platform::Vec2 GemUIAnimator::DestinationPosition() const {
    const platform::ui::RectTransform* rect = _destination.Get();
    return rect ? ScreenPoint(*rect) : destinationPoint;
}

platform::Vec2 GemUIAnimator::SourcePosition() const {
    const platform::ui::RectTransform* rect = _blastSource.Get();
    return rect ? ScreenPoint(*rect) : blastSourcePoint;
}

void GemUIAnimator::PickUp(platform::Vec2 screenStartPos) {
    if (GemUI* icon = Get(screenStartPos))
        icon->Play(GemUI::AnimationType::PickUp, screenStartPos, DestinationPosition(), false);
}

// Builds the icon from the template if there is one, else from an empty object. The playable
// timings go only to a GemUI added here, so one that came with the template keeps its own values.
// The caller still has to call Play.
GemUI* GemUIAnimator::Get(platform::Vec2) {
    platform::Object* object = nullptr;
    if (Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance())
        object = templates->GetNewInstance(kTemplate);
    GemUI* icon = object ? object->GetComponent<GemUI>() : nullptr;
    if (!object) object = GetEngine().CreateObject(std::string(kTemplate));
    if (!icon) {
        icon = object->AddComponent<GemUI>();
        icon->ApplyPlayableTimings();
    }
    if (useGuyIcon)
        if (platform::ui::Image* image = object->GetComponentInChildren<platform::ui::Image>(true))
            image->SetSprite(_guysIcon);
    object->SetParent(&GetObject(), true);
    ++m_Spawned;
    return icon;
}

platform::Routine GemUIAnimator::BurstRoutine() {
    // Source, count and radius are copied because another Blast or setup call may change the
    // fields while this routine waits. The destination is read again for each icon, so later icons
    // follow a change.
    const platform::Vec2 start = SourcePosition();
    const int count = gemCounts;
    const bool small = smallRadius;
    // Ten icons wait 0.05 s each, since 1/10 is above the cap; 60 wait about 0.017 s, so a large
    // burst takes about a second. The check for a positive count avoids dividing by zero.
    float wait = count > 0 ? std::min(1.0f / static_cast<float>(count), kMaxSpawnWait) : kMaxSpawnWait;
    if (small) wait *= kSmallRadiusWaitFactor;
    for (int i = 0; i < count; ++i) {
        if (GemUI* icon = Get(start))
            icon->Play(GemUI::AnimationType::Blast, start, DestinationPosition(), small);
        if (!small || count < kSmallRadiusBatchFrom)
            co_await platform::WaitForSeconds{wait};
        else if (i % (count / 5 + 1) == 0)
            co_await platform::WaitForEndOfFrame{};
    }
    co_await platform::WaitForEndOfFrame{};
    while (!gemsAtChest.empty()) {
        co_await platform::WaitForSeconds{kChestGemSpacing};
        // Checked again after the wait, because another burst running alongside may have taken the
        // last gem, and front() needs a non-empty list.
        if (gemsAtChest.empty()) break;
        // A gem destroyed before its turn is only dropped from the list.
        if (platform::Object* gem = gemsAtChest.front().Get()) gem->SetActive(false);
        gemsAtChest.erase(gemsAtChest.begin());
    }
}

} // namespace Level::Hud
