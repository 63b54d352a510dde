/*
 * Mirrors the ad state held by ChannelKit into a panel and sends the tester's answer back to it.
 * Awake wires the two buttons and hides the panel; from then on Update reads the kit's overlay
 * each frame and sets visibility, title and buttons from it. The view keeps no copy of the ad
 * state, so a click only informs the kit, and the panel follows when the kit's overlay changes.
 */
#include "original/offers/AdOverlayView.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/ChannelKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerDataHost.h"

#include <cmath>

namespace Original {

namespace {

platform::sdk::ChannelKit* Kit() {
    platform::Engine* engine = platform::Engine::TryGet();
    return engine ? engine->FindService<platform::sdk::ChannelKit>() : nullptr;
}

void OnClick(const platform::Handle<platform::Object>& part, platform::sdk::AdResult result) {
    const platform::Object* o = part.Get();
    if (platform::ui::Button* b = o ? o->GetComponent<platform::ui::Button>() : nullptr)
        b->OnClick().AddListener([result] {
            // The kit is looked up at the click rather than captured, so the listener holds no
            // pointer that could go stale.
            if (platform::sdk::ChannelKit* kit = Kit()) kit->AnswerAd(result);
        });
}

} // namespace

std::string AdOverlayView::TitleFor(const platform::sdk::AdOverlay& overlay) {
    const bool video = overlay.format == platform::sdk::AdFormat::RewardedVideo;
    std::string text = video ? "Rewarded video" : "Interstitial";
    if (!overlay.sceneName.empty()) text += " \"" + overlay.sceneName + "\"";
    // Rounded up, so 4.2 seconds left reads "5 s"; at zero the line is dropped.
    if (overlay.secondsLeft > 0)
        text += "\n" + std::to_string(static_cast<int>(std::ceil(overlay.secondsLeft))) + " s";
    return text;
}

void AdOverlayView::Awake() {
    OnClick(completeButton, platform::sdk::AdResult::Complete);
    OnClick(failButton, platform::sdk::AdResult::Fail);
    if (platform::Object* p = panel.Get()) p->SetActive(false);
}

bool AdOverlayView::DrawsForPlayer() const {
    const auto* renderer = GetEngine().FindService<platform::render::Renderer>();
    return renderer && renderer->HasGpu() && !QvPlayerDataHost::Get().SelfPlaying();
}

void AdOverlayView::Update() {
    platform::sdk::ChannelKit* kit = Kit();
    if (!kit) return;
    // Repeated each frame because self-play can change while the game runs.
    kit->SetClosesItself(!DrawsForPlayer());
    const platform::sdk::AdOverlay& overlay = kit->Overlay();
    platform::Object* p = panel.Get();
    if (!p) return;
    if (p->ActiveSelf() != overlay.visible) p->SetActive(overlay.visible);
    if (!overlay.visible) return;
    const bool video = overlay.format == platform::sdk::AdFormat::RewardedVideo;
    if (platform::ui::Text* t = title.Get()) t->SetText(TitleFor(overlay));
    if (platform::ui::Text* l = completeLabel.Get()) l->SetText(video ? "Complete" : "Close");
    // Only a video can fail, so an interstitial shows the one button, labelled "Close".
    if (platform::Object* fail = failButton.Get(); fail && fail->ActiveSelf() != video)
        fail->SetActive(video);
}

} // namespace Original
