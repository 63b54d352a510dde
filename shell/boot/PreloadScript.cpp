#include "shell/boot/PreloadScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/SceneLoader.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/VornSDK.h"

void PreloadScript::Awake() {
    platform::log::Info("Boot: preload waits for the publisher SDK");
    platform::Handle<PreloadScript> self(this);
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent([self] {
        if (self) self->OnBrindleInitFinished();
    });
}

void PreloadScript::OnDestroy() {
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
}

void PreloadScript::OnBrindleInitFinished() {
    m_InitToken = 0;
    StartRoutine(Preload());
}

platform::Routine PreloadScript::Preload() {
    co_await platform::WaitForNextFrame{};
    if (_nextSceneToLoad.empty()) {
        Boot::BootFailure::Raise(platform::Format(
            "Boot: PreloadScript on '{}' names no scene to load ('_nextSceneToLoad'); the game cannot start",
            GetObject().Path()));
        co_return;
    }
    // Background priority has no meaning here: the scene builds in one step.
    platform::log::Infof("Boot: publisher SDK ready, loading scene '{}'", _nextSceneToLoad);
    auto load = GetEngine().Scenes().LoadSceneAsync(_nextSceneToLoad, platform::LoadSceneMode::Single);
    // Told by the load itself: a single-mode load removes this scene, and this routine with it,
    // before it could look at the outcome.
    load->completed = [name = _nextSceneToLoad](platform::SceneLoad& done) {
        if (done.Failed()) Boot::SceneLoader::RaiseSceneFailure("boot scene", name);
    };
    while (!load->IsDone()) {
        if (auto* fill = _loadingFill.Get()) fill->SetFillAmount(load->Progress());
        co_await platform::WaitForNextFrame{};
    }
    co_await platform::WaitUntil{[] {
        VornSDK* bridge = VornSDK::instance();
        return bridge && bridge->initLogin();
    }};
    // Assets stay loaded for the whole run: there is nothing to release.
    platform::log::Info("Boot: channel login done");
}

void PreloadScript::Update() {
    if (!_isRotateLoadingIcon) return;
    platform::Object* icon = _loadingIconTransform.Get();
    if (!icon) return;
    platform::Transform& t = icon->GetTransform();
    float step = _loadingIconSpeed * static_cast<float>(GetEngine().GetTime().DeltaTime());
    t.SetLocalEulerAngles(t.LocalEulerAngles() + _loadingIconRotateDirection * step);
}
