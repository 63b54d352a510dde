/*
 * Turns the player's level into a bar fill and a look for each mark. UpdateProgress reads the
 * level afresh, finds its place in the block of ten and passes each mark its state through Setup;
 * it runs on Start and on Show, so a level change appears only at the next such call.
 */
#include "original/widgets/LevelProgressScript.h"

#include "level/hud/HudServices.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"

namespace Original::Widgets {

namespace {
constexpr int kBlock = 10;

template <class T> void SetShown(const platform::Handle<T>& part, bool shown) {
    if (T* c = part.Get()) c->GetObject().SetActive(shown);
}
} // namespace

void ProgressLevel::Setup(bool passed, bool current) {
    m_Passed = passed;
    m_Current = current;
    const bool pastFirstBlock = QvPlayerData::levelNumber() > kBlock;
    // Gem and label swap places after the first block; a mark without a gem keeps its label as it
    // is.
    if (gem.Get()) {
        SetShown(gem, pastFirstBlock);
        SetShown(levelLabel, !pastFirstBlock);
    }
    const platform::Color labelColor = current ? currentColor : textColor;
    if (platform::ui::Text* t = levelLabel.Get()) t->SetColor(labelColor);
    if (platform::ui::Image* i = icon.Get()) i->SetColor(labelColor);
    // The current mark also arrives as passed, so current has to be tested first.
    if (platform::ui::Image* i = image.Get())
        i->SetColor(current ? currentLevel : passed ? passedLevel : nextLevel);
}

int LevelProgressScript::BlockPosition(int levelIndex) {
    // Index 0 gives 1, index 8 gives 9, index 9 wraps to 0 and becomes 10, and index 10 starts
    // again at 1.
    const int m = (levelIndex + 1) % kBlock;
    return m == 0 ? kBlock : m;
}

void LevelProgressScript::Awake() {
    s_instance = this;
}

void LevelProgressScript::OnDestroy() {
    // Clears the shared handle only if it still points here, so a newer instance stays registered.
    if (s_instance.Get() == this) s_instance.Reset();
}

void LevelProgressScript::Start() {
    UpdateProgress();
}

void LevelProgressScript::OnEnable() {
    if (platform::ui::Text* t = _levelLabel.Get())
        t->SetText(Level::Hud::HudServices::Text("level-x", QvPlayerData::level() + 1));
}

void LevelProgressScript::Show() {
    if (platform::Object* parent = levelParent.Get()) parent->SetActive(true);
    UpdateProgress();
}

void LevelProgressScript::Hide() {
    if (platform::Object* parent = levelParent.Get()) parent->SetActive(false);
}

void LevelProgressScript::UpdateProgress() {
    const int m = BlockPosition(QvPlayerData::level());
    // Position 1 gives an empty bar and position 10 a full one; position 5 gives 4/9, about 0.44.
    m_Fill = static_cast<float>(m - 1) / static_cast<float>(kBlock - 1);
    if (platform::ui::Image* bar = progressImage.Get()) bar->SetFillAmount(m_Fill);
    for (size_t i = 0; i < levels.size(); ++i)
        if (ProgressLevel* mark = levels[i].Get()) {
            const int index = static_cast<int>(i);
            mark->Setup(index < m, index == m - 1);
        }
}

} // namespace Original::Widgets
