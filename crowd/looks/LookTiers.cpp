/*
 * Turns levels into piece, weapon and colour indices by integer division and clamping.
 */
#include "crowd/looks/LookTiers.h"

#include "shell/player/QvGameGlobals.h"

#include <algorithm>

namespace Crowd {

DefenseTiers ComputeDefenseTiers(int defenseLevel, bool isGood) {
    const int d = std::clamp(defenseLevel, 0, QvGameGlobals::upgradeMaxDefense);
    // The offsets stagger the families: level 4 gives 6/3, 5/3 and 4/3, so armour 2, helmet 1,
    // shield 1.
    if (isGood) return {(d + 2) / 3, (d + 1) / 3, d / 3};
    return {(d + 10) / 15, (d + 5) / 15, d / 15};
}

PieceChoice ChoosePiece(int tier) {
    if (tier <= 5) return {0, std::max(tier - 1, 0)};
    if (tier <= 10) return {1, tier - 6};
    if (tier <= 15) return {2, tier - 11};
    // No upper bound here: tier 22 gives material 6, which may pass the end of a colour list.
    return {3, tier - 16};
}

int ClampMaterial(int index, int count) {
    if (count <= 0) return -1;
    return std::clamp(index, 0, count - 1);
}

WeaponChoice ChooseWeapon(int attackLevel, int weaponCount, int materialCount) {
    // A look without weapons shows none (rather than taking a remainder by zero).
    if (weaponCount <= 0) return {};
    const int a = std::clamp(attackLevel, 0, QvGameGlobals::upgradeMaxAttack);
    // Attack 7 with 5 weapons shows weapon 2 in colour 1.
    return {a % weaponCount, ClampMaterial(a / weaponCount, materialCount)};
}

} // namespace Crowd
