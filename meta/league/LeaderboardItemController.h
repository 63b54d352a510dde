#pragma once
// One row of a leaderboard list: rank "#n", name, score and icon.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Image;
class RectTransform;
class Text;
} // namespace platform::ui

namespace Qor::Leaderboard {

class LeaderboardItemController final : public platform::Component {
public:
    platform::Handle<platform::ui::Text> rankText;
    platform::Handle<platform::ui::Image> iconImage;
    platform::Handle<platform::ui::Text> playerNameText;
    platform::Handle<platform::ui::Text> scoreText;
    platform::Handle<platform::ui::RectTransform> rectTransform;

    platform::ui::RectTransform* RectTransform() const { return rectTransform.Get(); }
    void SetPlayerName(std::string_view name);
    void SetRank(int rank);
    void SetScore(int score);
    // A sprite of the UI atlas; an unknown name leaves the picture as it was.
    void SetIcon(const std::string& sprite);
    void SetScoreVisible(bool visible);
};

} // namespace Qor::Leaderboard
