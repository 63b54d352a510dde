#pragma once
// Registers the asset and component types of this folder with content: the currency assets
// ("Data.CurrencyData", "Data.CurrencyConfigData", "Data.CrossVersionData") and the starting
// grant ("SeedingCurrency"), the original game's progression assets ("CharacterStatData",
// "DifficultyProgressionData", "UpgradeProgressionData", "LevelEndMultipliers", "CohortData")
// and its tuning marker ("QvGameGlobals"). Safe to call more than once.
#include "platform/resources/ComponentRegistry.h"

void RegisterShellPlayerTypes(platform::resources::ComponentRegistry& registry);
