#pragma once
// Which weapon and armour pieces a look wears for a unit's levels, and with which tier colour.
// Pure: the look applies the answers, tests feed tables.
namespace Crowd {

// Tiers of the three defense families; 0 shows no piece.
struct DefenseTiers {
    int armor = 0;
    int helmet = 0;
    int shield = 0;
    bool operator==(const DefenseTiers&) const = default;
};

// One of the four pieces of a family (tiers 1-5, 6-10, 11-15, 16 and up) and the index of its
// tier colour.
struct PieceChoice {
    int piece = 0;
    int material = 0;
    bool operator==(const PieceChoice&) const = default;
};

// The weapon shown (-1: the look has none) and its tier colour (-1: the look has no colours).
struct WeaponChoice {
    int index = -1;
    int material = -1;
    bool operator==(const WeaponChoice&) const = default;
};

// Own units gain a piece every level (armour, helmet, shield in turn), enemies every five.
DefenseTiers ComputeDefenseTiers(int defenseLevel, bool isGood);
PieceChoice ChoosePiece(int tier);
WeaponChoice ChooseWeapon(int attackLevel, int weaponCount, int materialCount);
// The index clamped into a list of `count` colours, or -1 for an empty list.
int ClampMaterial(int index, int count);

} // namespace Crowd
