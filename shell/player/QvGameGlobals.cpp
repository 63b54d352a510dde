/*
 * Looks up prices and end rewards by index. The two price functions first choose a table by
 * cohort, then read it through At, which replaces an index outside the table with a fixed price.
 * The reward function is a plain ladder of thresholds and does not depend on the cohort.
 */
#include "shell/player/QvGameGlobals.h"

#include "shell/player/QvCohorts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace {

constexpr std::array kPrices = {15,  25,   35,   40,   45,   50,   60,   70,   80,   90,    100,
                                110, 120,  130,  140,  150,  160,  170,  180,  190,  200,   210,
                                220, 230,  240,  250,  260,  270,  280,  300,  350,  400,   550,
                                750, 1000, 1250, 1500, 1800, 2500, 3500, 5000, 7500, 10000, 25000};
// The dip from 300 to 120 after index 10 is how the live table reads; kept as it is.
constexpr std::array kPricesCounter187 = {
    25,   50,   75,   100,  150,  175,  200,  225,  250,  275,  300,  120,  140,  160,   180,
    200,  220,  240,  260,  280,  300,  325,  350,  375,  400,  425,  450,  475,  500,   525,
    550,  575,  600,  625,  650,  675,  700,  725,  750,  800,  850,  900,  950,  1000,  1100,
    1200, 1300, 1400, 1500, 1750, 2000, 2500, 3000, 3500, 4000, 5000, 6000, 7500, 10000, 25000};
constexpr int kPriceBeyond = 50000;

constexpr std::array kAddedGuysPrices = {20,  30,  45,   60,   80,   110,  200,
                                         300, 500, 1000, 2000, 4000, 8000, 10000};
constexpr std::array kAddedGuysPricesCounter187 = {25,   50,   100,  200,  300,   400,   500,   750,
                                                   1000, 1500, 2500, 5000, 10000, 20000, 50000, 100000};
constexpr int kAddedGuysPriceBeyond = 100000;

// The array sizes are deduced from the lists, so an entry dropped or added by accident would shift
// the later prices unnoticed; these checks stop the build instead.
static_assert(kPrices.size() == 44 && kPricesCounter187.size() == 60);
static_assert(kAddedGuysPrices.size() == 14 && kAddedGuysPricesCounter187.size() == 16);

// The entry at `index`, compared unsigned so a negative index is past the end.
int At(std::span<const int> table, int index, int beyond) {
    // Index -1 becomes 4294967295, so a single comparison covers both ends.
    auto i = static_cast<size_t>(static_cast<unsigned>(index));
    return i < table.size() ? table[i] : beyond;
}

} // namespace

int QvGameGlobals::GetPrice(int index) {
    return QvCohorts::IsCounter187() ? At(kPricesCounter187, index, kPriceBeyond)
                                     : At(kPrices, index, kPriceBeyond);
}

int QvGameGlobals::GetBasicAddedGuysPrice(int index) {
    if (!QvCohorts::IsCounter187()) return At(kAddedGuysPrices, index, kAddedGuysPriceBeyond);
    if (index >= static_cast<int>(kAddedGuysPricesCounter187.size())) {
        // Continues the table in steps of 100000: index 16 costs 100000, the same as the last
        // entry, and 17 costs 200000. The product is computed in long long because it would
        // overflow an int from index 21475 on; the result is capped at the largest int from 21490
        // on.
        long long price = static_cast<long long>(index) * 100000 - 1500000;
        return static_cast<int>(std::min<long long>(price, std::numeric_limits<int>::max()));
    }
    // Indexes of 16 and above have returned already, so the fallback price applies just to
    // negative ones.
    return At(kAddedGuysPricesCounter187, index, kAddedGuysPriceBeyond);
}

// Bounds up to 70 are inclusive, those from 90 on are exclusive: 70 gives 50, 71 to 89 give 60,
// and 90 already gives 70. Negative indexes fall into the first step.
int QvGameGlobals::GetNewBalancingEndReward(int index) {
    if (index <= 10) return 5;
    if (index <= 20) return 10;
    if (index <= 30) return 15;
    if (index <= 40) return 20;
    if (index <= 50) return 30;
    if (index <= 60) return 40;
    if (index <= 70) return 50;
    if (index < 90) return 60;
    if (index < 110) return 70;
    if (index < 130) return 80;
    if (index < 150) return 90;
    return 100;
}
