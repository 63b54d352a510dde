/*
 * Teaches the component registry how to fill the league's components from template data. Each
 * registration pairs a type name with a reader that copies named fields into the component, so
 * those names and keys are a contract with the templates and have to change on both sides
 * together. RegisterLeagueTypes is the way in: it registers the list and its rows, the two screens
 * and the widgets, then ties the league table to its flow value so that the table's buttons can
 * open it. Services such as the league model are not read here.
 */
#include "meta/league/LeagueTypes.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "meta/league/LeaderboardController.h"
#include "meta/league/LeaderboardItemController.h"
#include "meta/league/LeagueLeaderboardScreen.h"
#include "meta/league/LeagueWidgets.h"
#include "meta/league/RaidLeaderboardScreen.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/flow/UIFrameFlowScreens.h"

#include <array>
#include <utility>

using platform::resources::FieldReader;

namespace League {

namespace {

using platform::tween::Ease;

// Reads an ease stored as text. An empty name returns early and an unknown one is reported against
// its key; in both cases out keeps the value it came with, so playerLandEase would stay at
// OutCubic.
void ReadEase(FieldReader& f, std::string_view key, Ease& out) {
    std::string name;
    f.Read(key, name);
    if (name.empty()) return;
    if (auto ease = platform::tween::ParseEase(name))
        out = *ease;
    else
        f.Error(key, "not an ease name");
}

// Registers the row and the list that uses it: the list holds one row component as playerItem and
// makes the others from ItemTemplate.
void RegisterLeaderboardList(platform::resources::ComponentRegistry& registry) {
    using Qor::Leaderboard::LeaderboardController;
    using Qor::Leaderboard::LeaderboardItemController;
    // The registered name spells out the C++ namespaces, but it is a plain string: moving or
    // renaming the class does not change it, and templates go on using this text.
    registry.Register<LeaderboardItemController>("Qor.Leaderboard.LeaderboardItemController",
                                                 [](LeaderboardItemController& c, FieldReader& f) {
                                                     f.ReadRef("rankText", c.rankText);
                                                     f.ReadRef("iconImage", c.iconImage);
                                                     f.ReadRef("playerNameText", c.playerNameText);
                                                     f.ReadRef("scoreText", c.scoreText);
                                                     f.ReadRef("rectTransform", c.rectTransform);
                                                 });
    registry.Register<LeaderboardController>(
        "Qor.Leaderboard.LeaderboardController", [](LeaderboardController& c, FieldReader& f) {
            // The template is read as a string because rows are made from it later, when the list
            // is built. The ReadRef lines below bind handles to particular objects and components
            // instead.
            f.Read("ItemTemplate", c.ItemTemplate);
            f.ReadRef("playerItem", c.playerItem);
            f.ReadRef("boardRect", c.boardRect);
            f.ReadRef("container", c.container);
            f.ReadRef("containerVerticalGroup", c.containerVerticalGroup);
            f.ReadRef("containerRectTransform", c.containerRectTransform);
            // The timings start from the defaults in the class, such as 0.5 for startDelay and 4
            // for scrollingTime, and a value read here replaces them.
            f.Read("startDelay", c.startDelay);
            f.Read("focusTime", c.focusTime);
            f.Read("scrollingTime", c.scrollingTime);
            f.Read("scoreTime", c.scoreTime);
            f.Read("delayBeforeScore", c.delayBeforeScore);
            f.Read("delayBeforeComplete", c.delayBeforeComplete);
            f.Read("delayWhenLeader", c.delayWhenLeader);
            // Eases are enum values in the component but names in the data, so they go through
            // ReadEase rather than a plain Read.
            ReadEase(f, "easeOpponentsFadeIn", c.easeOpponentsFadeIn);
            f.Read("delayBetweenOpponentFade", c.delayBetweenOpponentFade);
            f.Read("opponentFadeDuration", c.opponentFadeDuration);
            ReadEase(f, "playerAnticipationEase", c.playerAnticipationEase);
            f.Read("playerAnticipationScale", c.playerAnticipationScale);
            f.Read("playerAnticipationDuration", c.playerAnticipationDuration);
            ReadEase(f, "playerLandEase", c.playerLandEase);
            f.Read("playerLandDuration", c.playerLandDuration);
            f.Read("playerLandDelayBeforeEvent", c.playerLandDelayBeforeEvent);
            // InstantiateFunc and NameSource have no key, being functions: code has to set them,
            // or the list uses its template and its default name source.
            f.Read("introAnimEnabled", c.introAnimEnabled);
        });
}

} // namespace

void RegisterLeagueTypes(platform::resources::ComponentRegistry& registry) {
    using namespace Corvane::UIFramework;
    RegisterLeaderboardList(registry);
    // Only the scene references are read. The screen's leagueModel and playerProfileData are
    // declared as injected fields, so they need no key here.
    RegisterScreen<LeagueLeaderboardScreen>(registry, "League.LeagueLeaderboardScreen",
                                            [](LeagueLeaderboardScreen& c, FieldReader& f) {
                                                f.ReadRef("leaderboardController", c.leaderboardController);
                                                f.ReadRef("closeButton", c.closeButton);
                                                f.ReadRef("overlayButton", c.overlayButton);
                                                f.ReadRef("playerNameText", c.playerNameText);
                                                f.ReadRef("playerAvatar", c.playerAvatar);
                                            });

    // This class and PlayerAvatarButton live outside the League namespace, and their registered
    // names have no prefix. The keys keep the leading underscore of the members.
    registry.Register<LeaderboardButton>("LeaderboardButton", [](LeaderboardButton& c, FieldReader& f) {
        f.ReadRef("_avatarImage", c._avatarImage);
        f.ReadRef("_trophyCountText", c._trophyCountText);
        f.ReadRef("_openLeaderboardButton", c._openLeaderboardButton);
    });
    registry.Register<PlayerAvatarButton>("PlayerAvatarButton", [](PlayerAvatarButton& c, FieldReader& f) {
        f.ReadRef("_openLeaderboardButton", c._openLeaderboardButton);
        f.ReadRef("_starsCounter", c._starsCounter);
        f.ReadRef("_avatarImage", c._avatarImage);
    });
    // PlayerEditController looks for this component on every cell it makes from
    // profilePictureTemplate, and stops filling its picker at the first cell without one.
    registry.Register<ProfilePictureController>("League.ProfilePictureController",
                                                [](ProfilePictureController& c, FieldReader& f) {
                                                    f.ReadRef("AvatarImage", c.AvatarImage);
                                                    f.ReadRef("Button", c.Button);
                                                });
    registry.Register<PlayerEditController>(
        "League.PlayerEditController", [](PlayerEditController& c, FieldReader& f) {
            // Start and the edit methods test each of these handles before use, so an editor
            // lacking one of them loses that part and keeps the rest.
            f.ReadRef("avatarImage", c.avatarImage);
            f.ReadRef("playerNameText", c.playerNameText);
            f.ReadRef("editNameButton", c.editNameButton);
            f.ReadRef("confirmEditButton", c.confirmEditButton);
            // This is a template name, not a reference: Start copies it once per avatar. Left
            // empty, it makes Start clear the container and add no pictures.
            f.Read("profilePictureTemplate", c.profilePictureTemplate);
            f.ReadRef("profilePictureContainer", c.profilePictureContainer);
            f.ReadRef("profilePictureView", c.profilePictureView);
        });

    // The raid screen is registered as a type only; unlike the league table, it gets no flow
    // mapping in this function.
    RegisterScreen<RaidLeaderboardScreen>(registry, "League.RaidLeaderboardScreen",
                                          [](RaidLeaderboardScreen& c, FieldReader& f) {
                                              f.ReadRef("leaderboardController", c.leaderboardController);
                                              f.ReadRef("continueButton", c.continueButton);
                                              f.ReadRef("trophyCountText", c.trophyCountText);
                                              f.ReadRef("dooberOrigin", c.dooberOrigin);
                                              f.ReadRef("dooberTarget", c.dooberTarget);
                                              f.Read("dooberSprite", c.dooberSprite);
                                              f.Read("delayBeforeDoober", c.delayBeforeDoober);
                                              f.Read("delayBeforeContinue", c.delayBeforeContinue);
                                              f.Read("DooberProviderPriority", c.DooberProviderPriority);
                                          });

    using Game::Flow::FlowScreen;
    using Game::Flow::UIFrameFlowScreens;
    // OpenLeagueTable asks for the table by this same flow value, so the mapping has to be made
    // before a league button is pressed.
    UIFrameFlowScreens::MapScreen(FlowScreen::LeagueLeaderboardScreen,
                                  ScreenTypeOf<LeagueLeaderboardScreen>());
}

} // namespace League
