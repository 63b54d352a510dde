#pragma once
// What the shell and the level run use of the castle, raid and league subsystem, which stands
// above them: the records they bind and read (CastleRaidData.h, the league headers) and the
// services they call, as interfaces. The subsystem implements the interfaces and hands its
// makers to MetaServices at start-up; until it does, a service that does nothing stands in, so
// the boot runs without it.
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Qor::Leaderboard {

// One row of a leaderboard list.
struct LeaderboardEntry {
    int Rank = 0;
    std::string Name;
    std::string Icon; // sprite name
    int Score = 0;
    bool IsPlayer = false;
    bool operator==(const LeaderboardEntry&) const = default;
};

} // namespace Qor::Leaderboard

namespace League {

class ILeagueManager {
public:
    virtual ~ILeagueManager() = default;
    // Fills an empty league with the first window of ten rows around the player.
    virtual void EnterLeague() = 0;
    // Rebuilds the window around the player's new rank with the new score.
    virtual void ClimbLeague(int newRank, int newScore) = 0;
    // The rows in stored order.
    virtual std::vector<Qor::Leaderboard::LeaderboardEntry> GetLeaderboardEntries() const = 0;
};

} // namespace League

namespace Raid {

class IRaidBuildingManager {
public:
    virtual ~IRaidBuildingManager() = default;
    // Destroys the opponent's building objects of the level-end raid and forgets them.
    virtual void ClearBuildings() = 0;
};

} // namespace Raid

namespace Castle {

// Bound by the castle scene's installer, which may compose after the flow first asks: callers
// test for the binding first.
class ICastleManager {
public:
    virtual ~ICastleManager() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

} // namespace Castle

// The makers of the subsystem's services that lower code creates. The configuration installer
// binds what CreateRaidBuildingManager gives (filed under Raid::IRaidBuildingManager when the
// object's injection list says so) and keeps it for the run.
class MetaServices {
public:
    using RaidBuildingManagerMaker = std::function<std::unique_ptr<Raid::IRaidBuildingManager>()>;

    static void SetRaidBuildingManagerMaker(RaidBuildingManagerMaker maker);
    // The subsystem's raid building manager, or the stand-in that holds no buildings.
    static std::unique_ptr<Raid::IRaidBuildingManager> CreateRaidBuildingManager();
    // Forgets every maker (between tests).
    static void Reset();
};
