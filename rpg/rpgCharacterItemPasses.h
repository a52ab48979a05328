// rpgCharacterItemPasses.h -- what a server character's equipped items add to its attributes and
// characteristics, and the weight its inventory carries, read from the items' records.
#pragma once
#include <cstdint>

class rpgCharacterItems_c;

// Every equipped item (slots 0..199 in order, holding an item whose place is set) adds its
// record's six stat bonuses, by base stat, to added (display units).
void RpgEquippedItemsAddAttributes(const rpgCharacterItems_c* items, const int32_t* levelAttributes,
                                   int32_t* added);
// Every equipped item adds its record's 23 characteristic bonuses to flat.
void RpgEquippedItemsAddCharacteristics(const rpgCharacterItems_c* items, const float* base, float* flat,
                                        int32_t* percent);
// Each held item's weight, times its count for an item that stacks.
float RpgInventoryWeight(const rpgCharacterItems_c& items);
