/*
 * Switches the room's placed objects between their states and passes taps up to the view. A tap
 * runs from the button through Tapped to the view's UseAKey, which may answer with PlayOpening,
 * and the end of that play reports back through OpenChest. A chest gets its view from
 * ChestGrid::Fill by way of Reset, and until then its taps do nothing.
 */
#include "original/chestroom/ChestRoomWidgets.h"

#include "original/chestroom/ChestRoomView.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

namespace Original {

namespace {
void SetShown(const platform::Handle<platform::Object>& part, bool shown) {
    if (platform::Object* o = part.Get()) o->SetActive(shown);
}
} // namespace

void ShowSprite(platform::ui::Image& image, std::string_view name) {
    if (name.empty()) return;
    platform::ui::SpriteAtlas& atlas = platform::Engine::Get().Service<platform::ui::UiService>().Sprites();
    auto found = atlas.Find(name);
    if (!found && platform::ui::IsIconName(name)) {
        platform::ui::AddDefaultIcons(atlas);
        found = atlas.Find(name);
    }
    if (found)
        image.SetSprite(*found);
    else
        platform::log::Warningf("Chest room: no sprite named '{}' in the UI atlas", name);
}

// A chest.

void RoomChest::Awake() {
    if (auto* button = GetComponent<platform::ui::Button>())
        m_ClickToken = button->OnClick().AddListener([this] { Tapped(); });
}

void RoomChest::OnDestroy() {
    if (auto* button = GetComponent<platform::ui::Button>(); button && m_ClickToken)
        button->OnClick().RemoveListener(m_ClickToken);
}

void RoomChest::Reset(ChestRoomView* view) {
    m_View = view;
    m_State = State::Closed;
    // An opening pop left from before is killed first, or it would go on scaling the chest and end
    // by opening it.
    platform::tween::TweenEngine::Get().Kill(&GetObject());
    GetObject().GetTransform().SetLocalScale({1, 1, 1});
    SetShown(closedLook, true);
    SetShown(openLook, false);
}

void RoomChest::Tapped() {
    if (Closed() && m_View) m_View->UseAKey(*this);
}

void RoomChest::PlayOpening() {
    if (!Closed()) return;
    // Leaving Closed before the tween starts is what blocks a second opening during the pop.
    m_State = State::Opening;
    platform::Object& object = GetObject();
    // A pop: the chest swells, switches to its open look and settles back.
    platform::tween::TweenEngine::Get().Scale(object, 1.2f, kOpenSeconds).SetUpdate(true).OnComplete([this] {
        m_State = State::Open;
        SetShown(closedLook, false);
        SetShown(openLook, true);
        GetObject().GetTransform().SetLocalScale({1, 1, 1});
        if (m_View) m_View->OpenChest(*this);
    });
}

void RoomChest::ShowContent(std::string_view sprite, std::string_view text) {
    if (platform::ui::Image* image = contentIcon.Get()) ShowSprite(*image, sprite);
    if (platform::ui::Text* t = contentLabel.Get()) t->SetText(text);
}

// The grid.

int ChestGrid::Fill(int count, ChestRoomView* view) {
    // Empty handles are skipped without counting. With count 2 and chests null, A, B, C, the loop
    // resets and shows A and B, hides C and answers 2.
    int shown = 0;
    for (const auto& handle : chests) {
        RoomChest* chest = handle.Get();
        if (!chest) continue;
        const bool show = shown < count;
        chest->GetObject().SetActive(show);
        if (!show) continue;
        chest->Reset(view);
        ++shown;
    }
    return shown;
}

bool ChestGrid::HasClosedChest() const {
    return FirstClosedChest() != nullptr;
}

RoomChest* ChestGrid::FirstClosedChest() const {
    // Hidden chests keep their last state, which may be Closed, so the active test keeps them from
    // counting as chests left to open.
    for (const auto& handle : chests)
        if (RoomChest* chest = handle.Get(); chest && chest->GetObject().ActiveSelf() && chest->Closed())
            return chest;
    return nullptr;
}

void ChestGrid::CleanUp() {
    for (const auto& handle : chests)
        if (RoomChest* chest = handle.Get()) chest->GetObject().SetActive(false);
}

// The keys.

void KeyRow::Show(int count) {
    // The cap at the number of slots keeps UseKey's index inside keys.
    m_Left = std::min(count, static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        SetShown(keys[i], static_cast<int>(i) < m_Left);
}

bool KeyRow::UseKey() {
    if (m_Left <= 0) return false;
    // After the decrement the count is the index of the last lit key: from 3 left, keys[2] goes
    // dark.
    --m_Left;
    SetShown(keys[static_cast<size_t>(m_Left)], false);
    return true;
}

// The best reward.

void BestRewardArea::Show(std::string_view sprite, platform::Color colour, std::string_view text) {
    if (platform::ui::Image* image = icon.Get()) {
        // An empty or unknown name leaves the earlier sprite in place; the colour is set either
        // way.
        ShowSprite(*image, sprite);
        image->SetColor(colour);
    }
    if (platform::ui::Text* t = label.Get()) t->SetText(text);
}

} // namespace Original
