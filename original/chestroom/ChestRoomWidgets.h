#pragma once
// The chest room's widgets: a chest of the grid, the grid, the row of keys and the picture of
// the best reward. Children are placed in the room's template; the widgets only switch them.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Image;
class Text;
} // namespace platform::ui

namespace Original {

class ChestRoomView;

// Shows a sprite of the UI atlas (or a built-in icon) by name; nothing for an empty name.
void ShowSprite(platform::ui::Image& image, std::string_view name);

class RoomChest final : public platform::Component {
public:
    static constexpr float kOpenSeconds = 0.4f;

    platform::Handle<platform::Object> closedLook;
    platform::Handle<platform::Object> openLook;
    platform::Handle<platform::ui::Image> contentIcon;
    platform::Handle<platform::ui::Text> contentLabel;

    bool Closed() const { return m_State == State::Closed; }
    bool Opening() const { return m_State == State::Opening; }

    void Reset(ChestRoomView* view);
    // A tap: the view decides whether a key opens the chest.
    void Tapped();
    // The opening play; the view's OpenChest follows when it is done.
    void PlayOpening();
    void ShowContent(std::string_view sprite, std::string_view text);

    void Awake() override;
    void OnDestroy() override;

private:
    enum class State { Closed, Opening, Open };
    State m_State = State::Closed;
    ChestRoomView* m_View = nullptr;
    int m_ClickToken = 0;
};

class ChestGrid final : public platform::Component {
public:
    std::vector<platform::Handle<RoomChest>> chests;

    // The first `count` chests show closed, the rest hide. Answers how many show.
    int Fill(int count, ChestRoomView* view);
    bool HasClosedChest() const;
    // A closed chest, for self-play; none when all are open.
    RoomChest* FirstClosedChest() const;
    void CleanUp();
};

class KeyRow final : public platform::Component {
public:
    // One lit image per key slot.
    std::vector<platform::Handle<platform::Object>> keys;

    void Show(int count);
    // Uses one key; false when none was left.
    bool UseKey();
    bool HasKeyLeft() const { return m_Left > 0; }
    int KeysLeft() const { return m_Left; }

private:
    int m_Left = 0;
};

class BestRewardArea final : public platform::Component {
public:
    platform::Handle<platform::ui::Image> icon;
    platform::Handle<platform::ui::Text> label;

    void Show(std::string_view sprite, platform::Color colour, std::string_view text);
};

} // namespace Original
