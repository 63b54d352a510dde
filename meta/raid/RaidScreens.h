#pragma once
// The screens over a running raid: the stand-alone raid's HUD (units left, loot, quit), one HP
// bar per opponent building, and the opponent's avatar on the enemy town hall. They read the
// raid model and never change a building's health.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "framework/util/Event.h"
#include "meta/raid/RaidBuildingManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/PlayerModel.h"

#include <memory>
#include <string>
#include <vector>

class PlayerModel;
namespace Data {
class CurrencyData;
}
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace platform::ui
namespace Corvane::UIFramework {
class UIFrame;
}

namespace Raid {

class IHealth;
class RaidBuildingManager;

// Keeps a UI element over a world node as the given camera sees it.
class RaidWorldPin final : public platform::Component {
public:
    platform::Handle<platform::Object> currentTarget;
    const platform::render::Camera* camera = nullptr;
    void LateUpdate() override;
    void Follow();
};

class HpBarController final : public platform::Component {
public:
    platform::Handle<platform::ui::Image> progressBar;
    platform::Handle<platform::ui::Text> hpText;

    void Init(IHealth& health);
    // Lets go of a health that is about to go, without touching it.
    void Forget() {
        m_Health = nullptr;
        m_Token = 0;
    }
    void Refresh();
    void OnDestroy() override;

private:
    IHealth* m_Health = nullptr;
    int m_Token = 0;
};

class RaidBuildingHealthScreen final : public Corvane::UIFramework::UIScreen<>,
                                       public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidBuildingHealthScreen, d) {
        d.Field(&RaidBuildingHealthScreen::raidBuildingManager);
        d.Field(&RaidBuildingHealthScreen::_camera, "RaidCamera");
    }

public:
    // The bar's template path, and where the bars go (the screen itself when unset).
    std::string hpBarTemplate;
    platform::Handle<platform::Object> barsRoot;
    const std::vector<platform::Handle<HpBarController>>& Bars() const { return _hpBars; }
    // The camera that pins the bars; the raid's own unless set.
    void SetCamera(const platform::render::Camera* camera) {
        _camera = const_cast<platform::render::Camera*>(camera);
    }

    // The bars stop listening while their buildings still stand: at shutdown those may go first.
    void OnDisable() override;

protected:
    void OnOpened() override;
    void OnDestroyed() override;

private:
    void DropBars(bool forget);

    RaidBuildingManager* raidBuildingManager = nullptr;
    std::weak_ptr<const bool> m_ManagerAlive;
    int m_ClearedToken = 0;
    platform::render::Camera* _camera = nullptr;
    std::vector<platform::Handle<HpBarController>> _hpBars;
};

class RaidHudScreen final : public Corvane::UIFramework::UIScreen<>,
                            public Qor::UI::DooberPositionProvider<const Data::CurrencyData*>,
                            public Corvane::InjectionFramework::IInjected,
                            public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidHudScreen, d) {
        d.Field(&RaidHudScreen::playerModel);
        d.Field(&RaidHudScreen::raidInfo);
        d.Field(&RaidHudScreen::raidConfigData);
        d.Field(&RaidHudScreen::uiFrame);
    }

public:
    platform::Handle<platform::ui::Text> unitText;
    platform::Handle<platform::ui::Text> stolenCurrencyText;
    platform::Handle<platform::ui::Button> quitRaid;
    platform::Handle<platform::Object> instructionGroup;
    platform::Handle<platform::ui::RectTransform> dooberTarget;

    Qor::Event<>& OnQuit() { return m_OnQuit; }
    void SetInstructionInvisible(bool value);
    void Refresh();

    using Qor::UI::DooberPositionProvider<const Data::CurrencyData*>::GetScreenPosition;
    std::optional<platform::Vec2> GetScreenPosition(const Data::CurrencyData* const& currency,
                                                    const platform::render::Camera* camera) override;
    void OnInjected() override;

protected:
    void OnDestroyed() override;
    void OnCreated() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    ::PlayerModel* playerModel = nullptr;
    RaidInfo* raidInfo = nullptr;
    RaidConfigData* raidConfigData = nullptr;
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    std::string unitLabel = "<sprite name={0}>{1}";
    std::string stolenCurrencyLabel;
    Qor::Event<> m_OnQuit;
    int m_CurrencyToken = 0, m_SpentToken = 0, m_StolenToken = 0;
};

// Shows the opponent's avatar group on the enemy town hall while open.
class OpponentAvatarScreen final : public Corvane::UIFramework::UIScreen<>,
                                   public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(OpponentAvatarScreen, d) {
        d.Field(&OpponentAvatarScreen::raidInfo);
        d.Field(&OpponentAvatarScreen::buildingManager);
        d.Field(&OpponentAvatarScreen::_buildingConfigData);
    }

public:
    platform::Handle<platform::ui::Text> opponentName;

protected:
    void OnOpened() override;
    void OnClosing() override;

private:
    RaidInfo* raidInfo = nullptr;
    RaidBuildingManager* buildingManager = nullptr;
    Castle::BuildingConfigData* _buildingConfigData = nullptr;
    platform::Handle<platform::Object> _avatarGroup;
};

} // namespace Raid
