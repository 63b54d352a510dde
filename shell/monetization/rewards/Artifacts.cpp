/*
 * Rolls random artifacts from weighted tables. GenerateArtifact draws the tier first, because its
 * number sets how many properties follow, then picks from a shrinking list of pointers, so the
 * configured tables stay unchanged. Both draws use Pointers, which drops entries without a
 * positive weight.
 */
#include "shell/monetization/rewards/Artifacts.h"

#include "platform/core/Random.h"
#include "platform/log/Log.h"

#include <cstdio>
#include <random>

namespace {

// Random version 4 UUID text: the third group starts with 4 and the fourth with 8, 9, a or b. The
// 32 digits, 4 hyphens and the terminator fill the 37 characters exactly.
std::string NewGuid() {
    static std::mt19937_64 generator{std::random_device{}()};
    const uint64_t a = generator(), b = generator();
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

// The results point into items, so they hold only while that vector is alive and unchanged.
template <class T> std::vector<const T*> Pointers(const std::vector<T>& items) {
    std::vector<const T*> out;
    for (const T& item : items)
        if (item.weight > 0) out.push_back(&item);
    return out;
}

} // namespace

ArtifactTier ArtifactsConfig::RandomizeArtifactTier() const {
    std::vector<const TierWeight*> tiers = Pointers(tierWeights);
    if (tiers.empty()) return ArtifactTier::None;
    return WeightedRandomizer::GetWeightedRandom(std::span<const TierWeight* const>(tiers))->tier;
}

Artifact ArtifactsConfig::GenerateArtifact() const {
    Artifact artifact;
    artifact.tier = RandomizeArtifactTier();
    std::vector<const PropertyConfig*> left = Pointers(properties);
    // The enum value is the count: Rare is 2 and asks for two properties, None is 0 and gives
    // none.
    const size_t wanted = static_cast<size_t>(artifact.tier);
    if (wanted > left.size())
        platform::log::Warningf("ArtifactsConfig: tier {} wants {} properties, only {} kinds exist", wanted,
                                wanted, left.size());
    for (size_t i = 0; i < wanted && !left.empty(); ++i) {
        const PropertyConfig* pick =
            WeightedRandomizer::GetWeightedRandom(std::span<const PropertyConfig* const>(left));
        // Drawing without putting back lets each table entry be used once at most. pick stays
        // valid afterwards, since it points into properties and not into left.
        std::erase(left, pick);
        const int value = pick->range.max > pick->range.min
                              ? platform::Random::Range(pick->range.min, pick->range.max)
                              : pick->range.min;
        artifact.properties.push_back({pick->type, static_cast<float>(value)});
    }
    artifact.id = NewGuid();
    return artifact;
}
