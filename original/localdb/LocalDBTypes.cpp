/*
 * Ties component names to four types and tells the registry how to fill three of them from stored
 * fields. RegisterLocalDBTypes hands over a name and, where there is something to load, a small
 * function that the registry can run with a component and a FieldReader. Those functions copy
 * field by field into public members and hold no state of their own, so a member not listed here
 * keeps the value its class gives it.
 */
#include "original/localdb/LocalDBTypes.h"

#include "original/localdb/LeaderBoardScript.h"
#include "original/localdb/LeaderboardCell.h"
#include "original/localdb/LocalDB.h"
#include "original/localdb/LocalizedText.h"
#include "original/views/StarParty.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Original {

using platform::resources::FieldReader;

void RegisterLocalDBTypes(platform::resources::ComponentRegistry& registry) {
    // Registered by name alone: there is no reader function, so no field of it is filled here.
    registry.Register<LocalDB>("LocalDB");
    registry.Register<LocalizedText>("LocalizedText", [](LocalizedText& c, FieldReader& f) {
        f.Read("key", c.key);
        f.Read("defaultEnglish", c.defaultEnglish);
        f.Read("upperCase", c.upperCase);
        f.Read("prefix", c.prefix);
    });
    // Each string has to match the field name used in stored content, so renaming a member does
    // not by itself call for a new string.
    registry.Register<LeaderBoardScript>("LeaderBoardScript", [](LeaderBoardScript& c, FieldReader& f) {
        f.ReadRef("container", c.container);
        f.ReadRef("titles", c.titles);
        f.ReadRef("titlesTroops", c.titlesTroops);
        f.Read("cellTemplate", c.cellTemplate);
        f.ReadRef("myCell", c.myCell);
        f.ReadRef("parent", c.parent);
        f.ReadRef("noConnection", c.noConnection);
        f.ReadRef("starParty", c.starParty);
        f.ReadRef("editButton", c.editButton);
        f.ReadRef("bg", c.bg);
        f.Read("blueBG", c.blueBG);
        f.Read("redBG", c.redBG);
    });
    registry.Register<LeaderboardCell>("LeaderboardCell", [](LeaderboardCell& c, FieldReader& f) {
        f.ReadRef("troopsIcon", c.troopsIcon);
        f.ReadRef("gemsIcon", c.gemsIcon);
        f.ReadRef("rankLabel", c.rankLabel);
        f.ReadRef("nameLabel", c.nameLabel);
        f.ReadRef("scoreLabel", c.scoreLabel);
        f.ReadRef("bg", c.bg);
        f.ReadRef("middle", c.middle);
        f.ReadRef("editButton", c.editButton);
        f.ReadRef("rectTRN", c.rectTRN);
        f.Read("blueColor", c.blueColor);
        f.Read("blueMiddleColor", c.blueMiddleColor);
        f.Read("blueTroopsColor", c.blueTroopsColor);
        f.Read("blueTextColor", c.blueTextColor);
        f.Read("redColor", c.redColor);
        f.Read("redMiddleColor", c.redMiddleColor);
        f.Read("redTroopsColor", c.redTroopsColor);
        f.Read("redTextColor", c.redTextColor);
    });
}

} // namespace Original
