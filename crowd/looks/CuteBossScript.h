#pragma once
// The animated body of bosses and large knights. An attack plays one of the theme's slash
// clips and sets off the unit's combat effects and shock wave; further attacks are ignored
// until the clip's end event (AttackDone). The animator is a stand-in: a named trigger and a
// clip of fixed length whose end calls AttackDone.
#include "level/build/LevelTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <span>
#include <string_view>

namespace Crowd {

class GuyController;

class CuteBossScript final : public platform::Component {
public:
    // Template value: the length of each slash clip.
    float attackSeconds = 0.6f;

    // The unit wearing the body (set when the look is put on); the body is part of it.
    GuyController* guy = nullptr;

    // "Slash" and the slashes the theme adds.
    static std::span<const std::string_view> AttackChoices(ThemeType theme);

    void Init() { m_Attacking = false; }
    void Attack();
    // The clip's end event.
    void AttackDone() { m_Attacking = false; }

    bool Attacking() const { return m_Attacking; }
    std::string_view LastTrigger() const { return m_LastTrigger; }
    int Attacks() const { return m_Attacks; }
    // Where the idle cycle started, in [0, 1): bodies side by side are out of step.
    float CyclePhase() const { return m_CyclePhase; }

    void Start() override;
    void OnDisable() override;

private:
    std::string_view m_LastTrigger;
    float m_CyclePhase = 0;
    int m_Attacks = 0;
    bool m_Attacking = false;
};

} // namespace Crowd
