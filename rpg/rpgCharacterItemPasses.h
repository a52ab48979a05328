// rpgCharacterItemPasses.h -- what a server character's equipped items add to its attributes,
// characteristics and weapon attacks, and the weight its inventory carries, read from the items'
// records.
//
// An equipped item is a slot (0..199 in order) holding an item whose equipment bits are set. It
// counts for its wearer unless it is ammunition (its subclass worn only as ammunition) that the
// worn weapon does not fire: arrows in the quiver add nothing to a crossbow.
#pragma once
#include <cstdint>

class rpgCharacter_c;
class rpgCharacterItems_c;
class rpgServerItem_c;
struct rpgDamageRecord_t;

// Whether the equipped item counts for the wearer of the inventory (see above).
bool RpgEquippedItemCounts(const rpgCharacterItems_c* items, const rpgServerItem_c* item);
// Every counting equipped item adds its record's six stat bonuses, by base stat, to added
// (display units).
void RpgEquippedItemsAddAttributes(const rpgCharacterItems_c* items, const int32_t* levelAttributes,
                                   int32_t* added);
// Every counting equipped item's 23 characteristic bonuses, adjusted by the wearer's masteries
// that fit it and by its attached effects (the item characteristics pass, at the time of day),
// join the sums: flat takes each value plus its item-relative per cent of the record's value,
// percent the integer adjustments. An item that a hook vetoes adds nothing.
void RpgEquippedItemsAddCharacteristics(rpgCharacter_c* wearer, int32_t timeOfDay, float* flat,
                                        int32_t* percent);
// A weapon attack's share of the counting equipped items: each damage entry of a record (damage
// type, value) raises both the minimum and the maximum of that channel.
void RpgEquippedItemsAddAttackDamage(const rpgCharacterItems_c* items, rpgDamageRecord_t* min,
                                     rpgDamageRecord_t* max);
// Each held item's weight, times its count for an item that stacks.
float RpgInventoryWeight(const rpgCharacterItems_c& items);
