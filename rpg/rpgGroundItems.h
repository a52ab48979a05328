// rpgGroundItems.h -- generated items put on the ground of a server world: a generation list's
// loot at one place (death loot, broken containers, the scripts) and items scattered over a map.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class ServerWorld_c;
class rpgCharacter_c;
class rpgServerItem_c;

// Every name of the list (SplitGenerationList) runs as a generation function at the level rounded
// half away from zero, for no character and without a limit; each item made lies at the one
// position (PlaceGeneratedItem). The number of items placed; nothing without a world or a
// generator.
int32_t GenerateItemsFromList(const char* list, ServerWorld_c* world, float level,
                              const D3DXVECTOR4& position, int32_t kind, const rpgCharacter_c* owner);
// The item lies at the position in the world (it takes the world's reference) and the world's
// clients hear of it: money as NET_MSG_DROP_SPECIAL_ITEM to every client (the owner's id or -1,
// the amount, the kind), any other item as NET_MSG_ITEM_CREATE to the playing ones. False, with
// nothing changed, for a missing item or world, or an item already in a world.
bool PlaceGeneratedItem(rpgServerItem_c* item, ServerWorld_c* world, const D3DXVECTOR4& position,
                        int32_t kind, const rpgCharacter_c* owner);
// One item of each record named (GenerateItemByName at the world's level factor rounded half away
// from zero), each at a point drawn over the whole map (z then x, each RandomUnit times the grid's
// size on that axis times 16) at height 1024, of kind 2. The number of items placed.
int32_t ScatterItemsOverMap(ServerWorld_c* world, const GrowArray_T<String256_c, 16>& names);
