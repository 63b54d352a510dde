#pragma once
// The screens a purchase shows: the loading panel while the store works, the message box that
// tells the outcome, and the newer meta's no-ads popup.
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform {
class Object;
}
namespace platform::ui {
class Button;
class Text;
} // namespace platform::ui

// Open while a purchase or a restore runs; it only blocks the screen.
class LoadingPanel final : public Corvane::UIFramework::UIScreen<> {};

struct MessageBoxPopUpProperties final : Corvane::UIFramework::IScreenProperties {
    explicit MessageBoxPopUpProperties(std::string content = {}) : Content(std::move(content)) {}
    std::string Content;
};

// One text and one button that closes it.
class MessageBoxPopUp final : public Corvane::UIFramework::UIScreen<MessageBoxPopUpProperties> {
public:
    using MessageBoxPopUpProperties = ::MessageBoxPopUpProperties;

    platform::Handle<platform::ui::Text> contentText;
    platform::Handle<platform::ui::Button> okButton;

protected:
    void OnCreated() override;
    void OnOpening() override;
};

// Both of its buttons close it: the purchase itself goes through the shop.
class NoAdsPopupZun final : public Corvane::UIFramework::UIScreen<> {
public:
    platform::Handle<platform::ui::Button> buyButton;
    platform::Handle<platform::ui::Button> closeButton;

    void OnEnable() override;
    void OnDisable() override;
};
