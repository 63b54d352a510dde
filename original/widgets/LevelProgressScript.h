#pragma once
// The ten-level progress bar of the start and upgrade screens: the fill and the marks show where
// the current level sits in its block of ten (the last mark is the block's boss level).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform::ui {
class Image;
class Text;
} // namespace platform::ui

namespace Original::Widgets {

// One mark of the bar.
class ProgressLevel final : public platform::Component {
public:
    platform::Handle<platform::ui::Text> levelLabel;
    platform::Handle<platform::ui::Image> image;
    platform::Handle<platform::ui::Image> icon;
    platform::Handle<platform::ui::Image> gem;
    platform::Handle<platform::ui::Image> crown;
    // The mark's looks: a passed level, a level to come, the current one (image colours here).
    platform::Color passedLevel{0.45f, 0.8f, 0.35f, 1};
    platform::Color nextLevel{0.35f, 0.4f, 0.5f, 1};
    platform::Color currentLevel{1, 0.75f, 0.2f, 1};
    platform::Color textColor{1, 1, 1, 1};
    platform::Color currentColor{0.15f, 0.1f, 0.05f, 1};

    void Setup(bool passed, bool current);
    bool Passed() const { return m_Passed; }
    bool Current() const { return m_Current; }

private:
    bool m_Passed = false;
    bool m_Current = false;
};

class LevelProgressScript final : public platform::Component {
public:
    static LevelProgressScript* instance() { return s_instance.Get(); }

    platform::Handle<platform::Object> levelParent;
    platform::Handle<platform::ui::Image> progressImage;
    platform::Handle<platform::ui::Text> _levelLabel;
    std::vector<platform::Handle<ProgressLevel>> levels;

    // The position of a level index in its block of ten, 1 to 10.
    static int BlockPosition(int levelIndex);
    float Fill() const { return m_Fill; }

    void Show();
    void Hide();
    void UpdateProgress();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<LevelProgressScript> s_instance;
    float m_Fill = 0;
};

} // namespace Original::Widgets
