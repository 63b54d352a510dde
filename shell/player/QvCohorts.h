#pragma once
// The player's A/B-test cohort as the original game reads it: the publisher's cohort name,
// compared for equality (or containment) with the names the game tests.
#include <string>
#include <string_view>

class QvCohorts {
public:
    QvCohorts() = delete;

    // Coin pick-ups count as coins instead of gems; other chest and multiplier rewards; the
    // second price tables.
    static constexpr std::string_view Counter187 = "Counter187";
    // Leaderboards by gems; key spawning in the chest room.
    static constexpr std::string_view Counter188 = "Counter188";
    // The freeze offer.
    static constexpr std::string_view Counter189 = "Counter189";
    // Drownings do not count for the drowning mission.
    static constexpr std::string_view Counter191 = "Counter191";
    // Mystery gates hide their value.
    static constexpr std::string_view MysteryBox = "MysteryBox";
    // The starting crowd size and the upgrade preview of added units.
    static constexpr std::string_view ThirdIncremental = "ThirdIncremental";

    // True when the player has a cohort and its name equals `name`.
    static bool Is(std::string_view name);
    static bool IsCounter187() { return Is(Counter187); }
    // True when the player has a cohort and its name contains `text`.
    static bool ContainsString(std::string_view text);
    // The survival switch of the remote survival record (through the installed host).
    static bool SurvivalAvailable();
};

// A cohort named by a data asset.
class CohortData {
public:
    std::string CohortName;

    bool IsCurrentCohort() const { return QvCohorts::Is(CohortName); }
};
