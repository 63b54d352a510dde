/*
 * Pairs each building kind with the name content files use for it, so a new kind needs a row here
 * besides its enum value to be readable by name.
 */
#pragma once
// The building kinds as content files name them.
#include "platform/resources/FieldReader.h"
#include "shell/boot/CastleRaidData.h"

#include <array>

namespace Castle {

inline constexpr std::array<platform::resources::EnumName<BuildingType>, 6> kBuildingTypeNames = {{
    {"Townhall", BuildingType::Townhall},
    {"DefenseWall", BuildingType::DefenseWall},
    {"GemMine", BuildingType::GemMine},
    {"CoinMine", BuildingType::CoinMine},
    {"UnitBarrack", BuildingType::UnitBarrack},
    {"Random", BuildingType::Random},
}};

} // namespace Castle
