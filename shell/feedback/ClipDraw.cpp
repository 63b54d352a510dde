/*
 * Draws in two passes with one filter: count the accepted entries, then walk to the drawn one.
 */
#include "shell/feedback/ClipDraw.h"

#include "platform/core/Random.h"

#include <algorithm>

namespace ClipDraw {
namespace {

// The n-th entry (0-based) that `keep` accepts.
template <class Keep> ClipPtr Nth(std::span<const ClipPtr> clips, int n, Keep keep) {
    // The && lowers n only on accepted entries: in {A, null, B} with a non-null filter, n = 1
    // yields B.
    for (const ClipPtr& clip : clips)
        if (keep(clip) && n-- == 0) return clip;
    return nullptr;
}

template <class Keep> ClipPtr Pick(std::span<const ClipPtr> clips, Keep keep) {
    const auto count = static_cast<int>(std::count_if(clips.begin(), clips.end(), keep));
    if (count == 0) return nullptr;
    return Nth(clips, platform::Random::Range(0, count), keep);
}

} // namespace

ClipPtr Any(std::span<const ClipPtr> clips) {
    return Pick(clips, [](const ClipPtr& c) { return c != nullptr; });
}

ClipPtr Other(std::span<const ClipPtr> clips, const ClipPtr& current) {
    // Null here means that current is the only clip left or that the list has none; Any settles
    // both.
    if (ClipPtr other = Pick(clips, [&](const ClipPtr& c) { return c != nullptr && c != current; }))
        return other;
    return Any(clips);
}

} // namespace ClipDraw
