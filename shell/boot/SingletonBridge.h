#pragma once
// Hands project services to the older code that is not injected. The first bridge ever made is
// the one Instance() answers; a later one is filled too but never replaces it.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/UIFrame.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"

class SingletonBridge final : public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(SingletonBridge, d) {
        d.Field(&SingletonBridge::m_UIFrame);
        d.Field(&SingletonBridge::m_RemoteConfigManager);
        d.Field(&SingletonBridge::m_CrossVersionData);
        d.Field(&SingletonBridge::m_PlayerModel);
    }

public:
    SingletonBridge();
    ~SingletonBridge() override;
    SingletonBridge(const SingletonBridge&) = delete;
    SingletonBridge& operator=(const SingletonBridge&) = delete;

    // Null until the first bridge is made, and again once it is gone.
    static SingletonBridge* Instance();

    Corvane::UIFramework::UIFrame* UIFrame() const { return m_UIFrame; }
    Project::RemoteConfigManager* RemoteConfigManager() const { return m_RemoteConfigManager; }
    Data::CrossVersionData* CrossVersionData() const { return m_CrossVersionData; }
    PlayerModel* GetPlayerModel() const { return m_PlayerModel; }

private:
    Corvane::UIFramework::UIFrame* m_UIFrame = nullptr;
    Project::RemoteConfigManager* m_RemoteConfigManager = nullptr;
    Data::CrossVersionData* m_CrossVersionData = nullptr;
    PlayerModel* m_PlayerModel = nullptr;
};
