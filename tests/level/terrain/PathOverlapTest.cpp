// Outlines found apart are left whole by a difference, so a cut may skip them: any contact at
// all, even a shared corner, counts as meeting.
#include "level/terrain/PathOverlap.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

using ClipperLib::Path;

namespace {

// Works out both bounds afresh on each call, so a reversed or scattered outline is never paired
// with a box that belongs to another path.
bool Apart(const Path& a, const Path& b) {
    return Delvo::PathsApart(a, Delvo::PathBounds(a), b, Delvo::PathBounds(b));
}

Path Reversed(Path p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// The casts drop the fraction, so corners shift toward zero by less than one unit and the octagon
// is slightly irregular: round (0, 0) with radius 10, the second corner is (7, 7).
Path Octagon(double cx, double cy, double r) {
    Path out;
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        out.push_back({static_cast<ClipperLib::cInt>(cx + r * std::cos(a)),
                       static_cast<ClipperLib::cInt>(cy + r * std::sin(a))});
    }
    return out;
}

// A cell of 100 units with its top-right quarter dug away.
const Path kNotched{{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}};

} // namespace

TEST(PathOverlap, AnyContactMeetsAndOnlyTrueGapsAreApart) {
    struct Case {
        const char* what;
        Path other;
        bool apart;
    };
    // The cell's box spans 0 to 100 both ways, so for outlines in the notch the boxes overlap and
    // the edges must decide. In the last two cases no edges cross, yet one outline contains the
    // other, which still counts as meeting.
    const Case cases[] = {
        {"far off", {{300, 300}, {400, 300}, {400, 400}}, true},
        {"in the notch, inside the cell's box", {{60, 60}, {90, 60}, {90, 90}, {60, 90}}, true},
        {"one unit short of the notch's corner", {{51, 51}, {90, 51}, {90, 90}}, true},
        {"on the notch's corner", {{50, 50}, {90, 60}, {60, 90}}, false},
        {"along an edge of the notch", {{60, 50}, {90, 50}, {90, 90}}, false},
        {"a corner on an edge", {{75, 50}, {90, 80}, {60, 80}}, false},
        {"crossing an edge", {{40, 40}, {90, 40}, {90, 90}}, false},
        {"inside the cell", {{10, 10}, {30, 10}, {30, 30}}, false},
        {"round the whole cell", {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Apart(kNotched, c.other), c.apart);
        EXPECT_EQ(Apart(c.other, kNotched), c.apart) << "either way round";
        EXPECT_EQ(Apart(Reversed(kNotched), Reversed(c.other)), c.apart) << "either winding";
    }
    EXPECT_TRUE(Apart(kNotched, {})) << "nothing meets nothing";
}

TEST(PathOverlap, ADifferenceLeavesEveryOutlineFoundApartAsItWas) {
    // Cutters scattered round the notched cell: each one found apart must change nothing.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(-40, 140);
    std::uniform_real_distribution<double> size(5, 40);
    ClipperLib::Clipper clipper;
    // Clipper keeps added paths after Execute, so each round clears it; otherwise earlier cutters
    // would go on cutting.
    clipper.StrictlySimple(true);
    int apart = 0;
    for (int round = 0; round < 2000; ++round) {
        const Path cutter = Octagon(at(random), at(random), size(random));
        ClipperLib::Paths result;
        clipper.Clear();
        clipper.AddPath(kNotched, ClipperLib::ptSubject, true);
        clipper.AddPath(cutter, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        // Compares areas, not points, because Clipper may begin the same outline at another
        // corner. The untouched cell measures 10000 - 2500 = 7500.
        const bool unchanged =
            result.size() == 1 && ClipperLib::Area(result[0]) == ClipperLib::Area(kNotched);
        // Only one direction is checked: a cutter reported as meeting may still change nothing.
        if (!Apart(kNotched, cutter)) continue;
        ++apart;
        EXPECT_TRUE(unchanged) << "cutter at " << cutter[0].X << "," << cutter[0].Y;
    }
    // Without this floor, a check that never finds anything apart would pass the loop untested.
    EXPECT_GT(apart, 200) << "the scatter must try many cutters that stay clear";
}
