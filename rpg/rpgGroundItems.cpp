// rpgGroundItems.cpp -- generated items put on the ground of a server world.
#include "rpg/rpgGroundItems.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "core/RandomLcg.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgServerItem.h"

namespace {
constexpr int32_t kScatterKind = 2;
constexpr float kScatterHeight = 1024.0f;
// World units of a grid tile along x and z.
constexpr float kGridUnits = 16.0f;

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. The limits are tested in double,
// which holds INT_MAX exactly where float does not, and before the cast, because converting an
// out-of-range value is undefined. Infinities and NaN give 0.
int32_t RoundedLevel(float level) {
  if (!std::isfinite(level)) return 0;
  const double rounded = std::round(static_cast<double>(level));
  if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int32_t>(rounded);
}

int32_t PlaceAll(const ServerItemArray_t& results, ServerWorld_c* world, const D3DXVECTOR4& position,
                 int32_t kind, const rpgCharacter_c* owner) {
  int32_t placed = 0;
  for (rpgServerItem_c* item : results)
    if (PlaceGeneratedItem(item, world, position, kind, owner)) ++placed;
  return placed;
}
}  // namespace

bool PlaceGeneratedItem(rpgServerItem_c* item, ServerWorld_c* world, const D3DXVECTOR4& position,
                        int32_t kind, const rpgCharacter_c* owner) {
  // Refusing an item that already has a world keeps it from being added, and referenced, twice.
  if (!item || !world || item->m_pWorld) return false;
  // An item made before the server's classes were registered takes its class now.
  if (!item->GetClass() && !item->SetClass(ServerObjectClassAt(SERVER_CLASS_ITEM))) return false;
  if (!item->GetClass()) return false;
  // The item is moved before it is added, so AddObject receives it at its requested place. The w
  // is forced to 1 whatever the caller passed.
  item->MoveTo(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  item->AddRef();  // the world's
  world->AddObject(static_cast<ServerObject_c*>(item));
  GameServer_c* server = item->m_pServer ? item->m_pServer : world->m_pServer;
  // Without any server there is nobody to tell, but the item already lies in the world, so this
  // counts as placed.
  if (!server) return true;
  const D3DXVECTOR4 at = item->GetPosition();
  if (item->m_pClass && item->m_pClass->m_uClass == IC_MONEY) {
    const int32_t ownerId = owner ? static_cast<int32_t>(owner->m_uNetworkId) : -1;
    const NetMsgDropSpecialItem_t money = {
        NET_MSG_DROP_SPECIAL_ITEM, ownerId, item->m_iItemId, 0, {at.x, at.y, at.z}, item->m_iCount, kind};
    server->SendMessageToAll(&money, -1, world->m_iWorldId, -1);
  } else {
    NetMsgItemCreate_t ground = {
        NET_MSG_ITEM_CREATE, item->m_iItemId, item->m_iCount, {at.x, at.y, at.z}, {}, kind};
    // snprintf cuts a long name to the field and terminates it. The field was zeroed above, so no
    // stray bytes are sent after the name.
    std::snprintf(ground.m_szItemName, sizeof(ground.m_szItemName), "%s", item->GetReplicateName());
    server->SendMessageToAll(&ground, GAME_CLIENT_IN_GAME, world->m_iWorldId, -1);
  }
  return true;
}

int32_t GenerateItemsFromList(const char* list, ServerWorld_c* world, float level,
                              const D3DXVECTOR4& position, int32_t kind, const rpgCharacter_c* owner) {
  rpgItemGenerate_c* generator = ItemGenerator();
  if (!list || !world || !generator) return 0;
  GrowArray_T<String64_c, 16> names;
  SplitGenerationList(list, &names);
  ServerItemArray_t results;
  // The functions all append to one array, which is placed once they have run. They run with no
  // character, so GiveMoney answers false in them.
  for (const String64_c& name : names)
    generator->GenerateItem(RoundedLevel(level), world->m_pServer, nullptr, name.Get(), &results, INT_MAX);
  return PlaceAll(results, world, position, kind, owner);
}

int32_t ScatterItemsOverMap(ServerWorld_c* world, const GrowArray_T<String256_c, 16>& names) {
  rpgItemGenerate_c* generator = ItemGenerator();
  if (!world || !generator) return 0;
  int32_t placed = 0;
  for (const String256_c& name : names) {
    ServerItemArray_t results;
    // The INT_MAX is no quantity here: GenerateItemByName only tests the count for zero and makes
    // at most one item.
    generator->GenerateItemByName(nullptr, INT_MAX, world->m_pServer, RoundedLevel(world->m_fLevelFactor),
                                  name.Get(), &results);
    for (rpgServerItem_c* item : results) {
      // The z draw precedes the x draw; swapping them would scatter the same random sequence
      // differently. With 64 tiles and a draw of 0.25 the coordinate is 0.25 * (64 * 16) = 256.
      const float z = RandomUnit() * (static_cast<float>(world->m_iTilesZ) * kGridUnits);
      const float x = RandomUnit() * (static_cast<float>(world->m_iTilesX) * kGridUnits);
      if (PlaceGeneratedItem(item, world, D3DXVECTOR4(x, kScatterHeight, z, 1.0f), kScatterKind, nullptr))
        ++placed;
    }
  }
  return placed;
}
