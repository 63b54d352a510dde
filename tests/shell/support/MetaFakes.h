#pragma once
// Stand-ins for the castle, raid and league services, for shell and level tests: each records
// what it was asked, in order, and is filed under its interface when bound.
#include "framework/di/InjectDescriptor.h"
#include "shell/boot/MetaServices.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace meta_fakes {

class FakeLeagueManager final : public League::ILeagueManager,
                                public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(FakeLeagueManager, d) { d.Implements<League::ILeagueManager>(); }

public:
    void EnterLeague() override { ++enterCount; }
    void ClimbLeague(int newRank, int newScore) override { climbs.emplace_back(newRank, newScore); }
    std::vector<Qor::Leaderboard::LeaderboardEntry> GetLeaderboardEntries() const override {
        ++leaderboardReads;
        return entries;
    }

    int enterCount = 0;
    std::vector<std::pair<int, int>> climbs; // (newRank, newScore)
    mutable int leaderboardReads = 0;
    std::vector<Qor::Leaderboard::LeaderboardEntry> entries; // what the leaderboard answers
};

class FakeRaidBuildingManager final : public Raid::IRaidBuildingManager,
                                      public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(FakeRaidBuildingManager, d) { d.Implements<Raid::IRaidBuildingManager>(); }

public:
    void ClearBuildings() override { ++clearCount; }
    int clearCount = 0;
};

class FakeCastleManager final : public Castle::ICastleManager,
                                public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(FakeCastleManager, d) { d.Implements<Castle::ICastleManager>(); }

public:
    void Open() override { calls.emplace_back("Open"); }
    void Close() override { calls.emplace_back("Close"); }
    bool IsOpen() const { return !calls.empty() && calls.back() == "Open"; }
    std::vector<std::string> calls;
};

// While alive, MetaServices makes FakeRaidBuildingManagers and keeps a view of each one made.
class FakeMetaServicesScope {
public:
    FakeMetaServicesScope() {
        MetaServices::SetRaidBuildingManagerMaker([this] {
            auto made = std::make_unique<FakeRaidBuildingManager>();
            raidBuildingManagers.push_back(made.get());
            return made;
        });
    }
    ~FakeMetaServicesScope() { MetaServices::Reset(); }
    FakeMetaServicesScope(const FakeMetaServicesScope&) = delete;
    FakeMetaServicesScope& operator=(const FakeMetaServicesScope&) = delete;

    std::vector<FakeRaidBuildingManager*> raidBuildingManagers; // not owned: the caller keeps what it made
};

} // namespace meta_fakes
