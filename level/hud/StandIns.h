#pragma once
// A small stand-in for the original game's views that the level screens call and that are not
// built yet. It says on screen what it stands for and, unless told to stay, closes itself after
// a moment of real time, so the level's road goes on as it would after the player's choice.
#include "level/hud/ViewScript.h"
#include "platform/core/Routine.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Text;
}

namespace Level::Hud {

class StandInView : public ViewScript {
public:
    // Real-time seconds before it closes itself; below 0 it stays until hidden.
    float closeAfterSeconds = 1.5f;
    platform::Handle<platform::ui::Text> label;

    const std::string& Notice() const { return m_Notice; }
    void Show() override;
    void Hide() override;

protected:
    static constexpr std::string_view kCloseRoutine = "CloseItself";
    void SetNotice(std::string notice);
    // What closing itself does; by default it hides.
    virtual void CloseItself() { Hide(); }

private:
    platform::Routine CloseLater();
    std::string m_Notice;
};

} // namespace Level::Hud
