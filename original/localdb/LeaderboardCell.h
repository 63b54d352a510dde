#pragma once
// One row of the bot leaderboard: a rank, a nickname and a score, 28 units high. A row above the
// player's cell keeps watch each frame; once the scrolling list carries it below the middle of
// the player's cell, the player has passed it: it shows one rank more and slides one row down.
#include "original/localdb/LocalDBRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Image;
class RectTransform;
class Text;
} // namespace platform::ui

namespace Original {

class LeaderBoardScript;

class LeaderboardCell final : public platform::Component {
public:
    static constexpr float kRowHeight = 28;
    static constexpr float kMoveSeconds = 0.35f;
    static constexpr float kNameLeftOffset = 5;

    platform::Handle<platform::ui::Image> troopsIcon;
    platform::Handle<platform::ui::Image> gemsIcon;
    platform::Handle<LeaderBoardScript> leaderBoard;
    platform::Handle<platform::ui::Text> rankLabel;
    platform::Handle<platform::ui::Text> nameLabel;
    platform::Handle<platform::ui::Text> scoreLabel;
    platform::Handle<platform::ui::Image> bg;
    platform::Handle<platform::ui::Image> middle;
    platform::Handle<platform::ui::Image> editButton;
    platform::Handle<platform::ui::RectTransform> rectTRN;
    platform::Color blueColor{0.16f, 0.36f, 0.75f, 1};
    platform::Color blueMiddleColor{0.22f, 0.45f, 0.86f, 1};
    platform::Color blueTroopsColor{0.55f, 0.8f, 1, 1};
    platform::Color blueTextColor{1, 1, 1, 1};
    platform::Color redColor{0.72f, 0.2f, 0.2f, 1};
    platform::Color redMiddleColor{0.84f, 0.3f, 0.28f, 1};
    platform::Color redTroopsColor{1, 0.7f, 0.6f, 1};
    platform::Color redTextColor{1, 1, 1, 1};

    // The row's slot and its shift; the rectangle sits at pos + offset.
    platform::Vec2 pos{};
    platform::Vec2 offset{};
    // Still above the player's cell.
    bool over = false;
    bool moving = false;
    bool isTroops = true;

    int ranking() const { return _ranking; }
    // Shows the rank as MyExtensions::ToRank writes it.
    void set_ranking(int value);

    // Lays the row out: `index` counts from the bottom row (1) up.
    void Init(int index, const Db::Player& player, LeaderBoardScript& owner);
    // Classic rows are blue, survival rows red.
    void SetupColors();
    bool Initialized() const { return m_Initialized; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::Routine Move();
    void Place();

    int _ranking = 0;
    bool m_Initialized = false;
};

} // namespace Original
