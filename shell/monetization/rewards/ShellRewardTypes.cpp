/*
 * Tells the component registry how to fill three reward-particle components from named fields.
 * Each lambda gets a component and a reader, taking plain values with Read and references with
 * ReadRef. Members not listed keep what the constructor or initialisers gave them, which is how
 * the spawner's m_AttractionCurve stays a straight ramp from 0 to 1.
 */
#include "shell/monetization/rewards/ShellRewardTypes.h"

#include "platform/resources/FieldReader.h"
#include "platform/ui/RectTransform.h"
#include "shell/monetization/rewards/ParticlesRewardReceiver.h"
#include "shell/monetization/rewards/TargetedParticleSpawner.h"

#include <array>

using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

// Text names for the m_Type field below. A new kind needs an entry here, and the array size raised
// with it.
constexpr std::array<EnumName<_Game::Common::Rewards::ERewardConfigType>, 5> kKinds = {
    {{"Coins", _Game::Common::Rewards::ERewardConfigType::Coins},
     {"Stars", _Game::Common::Rewards::ERewardConfigType::Stars},
     {"Hoplets", _Game::Common::Rewards::ERewardConfigType::Hoplets},
     {"SeasonPoints", _Game::Common::Rewards::ERewardConfigType::SeasonPoints},
     {"NoAds", _Game::Common::Rewards::ERewardConfigType::NoAds}}};

} // namespace

void RegisterShellRewardTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<UI::UIParticleSystem>("UI.UIParticleSystem",
                                            [](UI::UIParticleSystem& c, FieldReader& f) {
                                                f.Read("startLifetime", c.startLifetime);
                                                f.Read("startSize", c.startSize);
                                                f.Read("color", c.color);
                                                f.Read("sprite", c.sprite);
                                                f.Read("scale", c.scale);
                                            });
    registry.Register<UI::TargetedParticleSpawner>(
        "UI.TargetedParticleSpawner", [](UI::TargetedParticleSpawner& c, FieldReader& f) {
            f.ReadRef("m_ParticleSystem", c.m_ParticleSystem);
            f.ReadRef("m_Target", c.m_Target);
            f.Read("m_ShapeAngle", c.m_ShapeAngle);
            f.Read("m_ShapeDirection", c.m_ShapeDirection);
            f.Read("m_LifetimeDependingOnDistance", c.m_LifetimeDependingOnDistance);
            // Fills only the constant, which is what Evaluate returns while the curve's mode keeps
            // its default, Constant; the min, max and curve members then play no part.
            f.Read("speedFactor", c.m_SpeedFactor.constant);
        });
    registry.Register<_Game::Common::Rewards::UI::ParticlesRewardReceiver>(
        "Rewards.ParticlesRewardReceiver",
        [](_Game::Common::Rewards::UI::ParticlesRewardReceiver& c, FieldReader& f) {
            f.Read("m_Type", c.m_Type, kKinds);
            f.ReadRef("m_Emitter", c.m_Emitter);
        });
}
