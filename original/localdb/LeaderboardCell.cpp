/*
 * Lays out one leaderboard row and moves it as the list scrolls. Init binds the row to its panel
 * and sets its slot in pos and its starting shift in offset; until it has run, Update does
 * nothing. From then on Update watches for the moment the player's cell passes the row, and Move
 * then animates offset. Place writes the sum of the two to the rectangle, so a change to either
 * shows at the next Place.
 */
#include "original/localdb/LeaderboardCell.h"

#include "framework/util/QvLerp.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "original/localdb/LeaderBoardScript.h"
#include "original/localdb/MyExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/monetization/VornSDK.h"
#include "shell/player/QvCohorts.h"

namespace Original {

namespace {

void Tint(platform::Handle<platform::ui::Image>& image, platform::Color color) {
    if (platform::ui::Image* i = image.Get()) i->SetColor(color);
}

void Shown(platform::Handle<platform::ui::Image>& image, bool shown) {
    if (platform::ui::Image* i = image.Get()) i->GetObject().SetActive(shown);
}

} // namespace

void LeaderboardCell::Awake() {
    if (!rectTRN.Get()) rectTRN = GetComponent<platform::ui::RectTransform>();
}

void LeaderboardCell::Start() {
    isTroops = Level::Hud::HudServices::Cohort().value_or("") != QvCohorts::Counter188;
    Shown(troopsIcon, isTroops);
    Shown(gemsIcon, !isTroops);
}

void LeaderboardCell::set_ranking(int value) {
    _ranking = value;
    if (platform::ui::Text* label = rankLabel.Get()) label->SetText(MyExtensions::ToRank(value));
}

void LeaderboardCell::SetupColors() {
    const bool survival = QvGameManager::isSurvival;
    Tint(bg, survival ? redColor : blueColor);
    Tint(middle, survival ? redMiddleColor : blueMiddleColor);
    if (platform::ui::Text* name = nameLabel.Get()) name->SetColor(survival ? redTextColor : blueTextColor);
    Tint(troopsIcon, survival ? redTroopsColor : blueTroopsColor);
    Tint(editButton, survival ? redColor : blueColor);
}

void LeaderboardCell::Init(int index, const Db::Player& player, LeaderBoardScript& owner) {
    leaderBoard = &owner;
    SetupColors();
    if (platform::ui::RectTransform* list = owner.parent.Get())
        GetObject().SetParent(&list->GetObject(), false);
    GetTransform().SetLocalScale({1, 1, 1});
    set_ranking(player.place);
    // The three rows below the player's old place start one row down, under the player's cell.
    over = index > LeaderBoardScript::kRowsBelowOwn;
    // With rows of 28 units, index 3 sits at 84 - 28 = 56 and index 4 at 112, which leaves 84 to
    // 112 free for the player's cell. The lower rows show place + 1, as a row does once it has
    // been passed.
    if (!over) {
        offset = {0, -kRowHeight};
        set_ranking(player.place + 1);
    } else {
        offset = {};
    }
    pos = {0, kRowHeight * static_cast<float>(index)};
    if (platform::ui::RectTransform* rect = rectTRN.Get()) {
        // Anchors and pivot on the bottom edge make pos.y the height of the row's lower edge above
        // the list's bottom, which the slot arithmetic counts on.
        rect->SetAnchors({0, 0}, {1, 0});
        rect->SetPivot({0.5f, 0});
        rect->SetSizeDelta({0, kRowHeight}); // the full width of the list
    }
    if (platform::ui::Text* name = nameLabel.Get()) {
        const VornSDK* channel = VornSDK::instance();
        name->SetText(channel ? channel->GetName() : player.username);
        if (auto* nameRect = name->GetComponent<platform::ui::RectTransform>())
            nameRect->SetOffsetMin({kNameLeftOffset, nameRect->OffsetMin().y});
    }
    if (platform::ui::Text* score = scoreLabel.Get()) score->SetText(MyExtensions::ToScore(player.score));
    m_Initialized = true;
    Place();
}

void LeaderboardCell::Place() {
    if (platform::ui::RectTransform* rect = rectTRN.Get()) rect->SetAnchoredPosition(pos + offset);
}

void LeaderboardCell::Update() {
    if (!m_Initialized) return;
    const LeaderBoardScript* owner = leaderBoard.Get();
    const LeaderboardCell* own = owner ? owner->myCell.Get() : nullptr;
    // The player's own cell returns before Place, so this method never repositions it.
    if (!owner || own == this) return;
    if (over && own) {
        const platform::ui::RectTransform* list = owner->parent.Get();
        const platform::ui::RectTransform* ownRect = own->rectTRN.Get();
        const float listY = list ? list->AnchoredPosition().y : 0;
        const float ownY = ownRect ? ownRect->AnchoredPosition().y : 0;
        // With the player's cell at 84 the limit is 84 + 14 = 98, so the row at 112 counts as
        // passed once the list has scrolled below -14.
        if (pos.y + offset.y + listY < ownY + kRowHeight / 2) {
            // Clearing this first makes the pass count once, and Move reads it to choose the lower
            // slot as its target.
            over = false;
            set_ranking(_ranking + 1);
            StartRoutine("Move", Move());
        }
    }
    Place();
}

platform::Routine LeaderboardCell::Move() {
    moving = true;
    const platform::Vec2 start = offset;
    const platform::Vec2 target = over ? platform::Vec2{} : platform::Vec2{0, -kRowHeight};
    float elapsed = 0;
    // Unscaled time keeps the slide running at any time scale. The loop can end before a step
    // lands on the target, so the exact value is set after it.
    while (elapsed < kMoveSeconds) {
        offset = {QvLerp::EaseInOutCubic(start.x, target.x, elapsed, kMoveSeconds),
                  QvLerp::EaseInOutCubic(start.y, target.y, elapsed, kMoveSeconds)};
        co_await platform::WaitForNextFrame{};
        elapsed += GetEngine().GetTime().UnscaledDeltaTime();
    }
    offset = target;
    moving = false;
}

} // namespace Original
