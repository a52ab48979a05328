// MakeSpellItemSeeds.cpp -- writes the packet seeds of the spell, cast, projectile, effect, item and
// trade messages into a folder, one subfolder per fuzz target (tests/corpus holds them):
// GameServerPackets, streams of 2-byte little-endian lengths and message packets sent by the
// client of the fuzz target's game, whose hero has the network id 0 and which manages the
// projectiles 600 (damage), 601 (a rail), 602 (explosive) and 603 (a bullet); ClientPacket, a logged-in
// client's stream of every message of these families, and one of casts by mode, a split drop, the spell book
// and the belt, and one of a noted item destroyed.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "tools/ClientFuzzInputs.h"
#include "tools/MessageSeeds.h"

namespace {
using Bytes = std::vector<uint8_t>;

constexpr int32_t kHero = 0;
constexpr int32_t kProjectile = 600;

std::vector<NetSeed_t> MakeSeeds() {
  NetMsgRequestCast_t begun = {NET_MSG_REQUEST_CAST, kHero, {1, 2, 0}, {3, 4, 0}, -1, 0, 3, 0, 0};
  NetMsgRequestCast_t instant = {NET_MSG_REQUEST_CAST, kHero, {1, 2, 0}, {3, 4, 0}, kHero, 5, 1, 1, 1};
  NetMsgSpellFlag_t select = {NET_MSG_SELECT_SPELL, kHero, 1, 4, 1};
  NetMsgSpellFlag_t memorize = {NET_MSG_SPELL_MEMORIZE, kHero, 15, 31, 1};
  NetMsgSpellComboSet_t combo = {NET_MSG_SPELL_COMBO_SET, kHero, 9, 1, 2, 3, 4};
  NetMsgProjectileHit_t hit = {NET_MSG_PROJECTILE_HIT, kProjectile, {1, 2, 3}, {0, 0, 1}, kHero};
  NetMsgProjectileFlyBy_t flyBy = {NET_MSG_PROJECTILE_FLYBY, kProjectile, -1};
  NetMsgProjectileProduceCast_t produce = {
      NET_MSG_PROJECTILE_PRODUCECAST, kProjectile, kHero, {}, {1, 0, 0}, 2};
  NetMsgProjectileDestroy_t destroy = {NET_MSG_PROJECTILE_DESTROY, kProjectile, 1, 0};
  // The real projectiles' reports: a rail along its way, an explosion, a bullet's hit, both end flags.
  NetMsgProjectileProduceCast_t along = {
      NET_MSG_PROJECTILE_PRODUCECAST, kProjectile + 1, kHero, {}, {1, 0, 0}, 0};
  NetMsgProjectileHit_t railEnd = {NET_MSG_PROJECTILE_HIT, kProjectile + 1, {1, 2, 3}, {0, 0, 1}, -1};
  NetMsgProjectileHit_t blast = {NET_MSG_PROJECTILE_HIT, kProjectile + 2, {1, 2, 3}, {0, 0, 1}, kHero};
  NetMsgProjectileHit_t shot = {NET_MSG_PROJECTILE_HIT, kProjectile + 3, {1, 2, 3}, {0, 0, 1}, kHero};
  NetMsgProjectileDestroy_t both = {NET_MSG_PROJECTILE_DESTROY, kProjectile, 1, 1};
  NetMsgRequestCast_t fire = {NET_MSG_REQUEST_CAST, kHero, {1, 2, 0}, {3, 4, 0}, kHero, 4, 1, 0, 0};
  NetMsgPlayEffect_t effect = {NET_MSG_PLAY_EFFECT, kHero, kHero, "fx_heal"};
  NetMsgCameraShake_t shake = {NET_MSG_CAMERA_SHAKE, kHero, 0.5f, 2.0f};
  NetMsgGameEffectSeed_t seed = {NET_MSG_GAME_EFFECT_SEED, 77};
  NetMsgGameEffectCreate_t create = {};
  create.m_uId = NET_MSG_GAME_EFFECT_CREATE;
  create.m_iEffect = 12;
  std::strcpy(create.m_szEffectName, "fx_torch");
  std::strcpy(create.m_szTagName, "torches");
  NetMsgGameEffectDestroyed_t destroyed = {NET_MSG_GAME_EFFECT_DESTROYED, 12};
  // To the client: one of each message of the two families.
  NetMsgCastCreate_t castCreate = {NET_MSG_CAST_CREATE, 5, 2,  1.5f, 2.0f, kHero, {1, 2, 3}, -1,
                                   {4, 5, 0},           1, -1, 0,    3,    80.0f, 12.0f,     7};
  NetMsgCastDamageDone_t damage = {NET_MSG_CAST_DAMAGE_DONE, 5, 1, "arrow", "", kHero};
  NetMsgSpellbookChange_t change = {NET_MSG_SPELLBOOK_CHANGE, kHero, 0, 4, 2};
  NetMsgSpellFlag_t bookMemorize = {NET_MSG_SPELLBOOK_MEMORIZE, kHero, 0, 4, 1};
  NetMsgSpellbookPoints_t points = {NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, kHero, 6, 12};
  NetMsgAttachedCastId_t castDestroy = {NET_MSG_ATTACHED_CAST_DESTROY, 17};
  NetMsgAttachedCastAction_t action = {NET_MSG_ATTACHED_CAST_PERFORM_ACTION, 17, {1, 1, 1}, kHero};
  NetMsgAttachedCastCharacter_t enter = {NET_MSG_ATTACHEDCAST_ENTER, 17, kHero};
  NetMsgAttachedCastCharacter_t attached = {NET_MSG_ATTACHEDCAST_ATTACHED, 17, kHero};
  NetMsgItemCreate_t item = {NET_MSG_ITEM_CREATE, 40, 3, {1, 2, 3}, "potion_life", 1};
  NetMsgItemCreateInventory_t owned = {NET_MSG_ITEM_CREATE_INVENTORY, 41, kHero, 1, "sword"};
  NetMsgItemCreateMap_t map = {NET_MSG_ITEM_CREATE_MAP, 0, {1, 2, 3}, "sword,potion_life", 5, 1};
  NetMsgItemPosition_t position = {
      NET_MSG_ITEM_POSITION, 40, kItemPositionValues, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};
  NetMsgPickDropItem_t pick = {NET_MSG_PICKDROP_ITEM, 1, 0, kHero, 40, 3, -1, 1};
  NetMsgPickDropFailed_t failed = {NET_MSG_PICKDROP_FAILED, kHero};
  NetMsgDropSpecialItem_t money = {NET_MSG_DROP_SPECIAL_ITEM, kHero, 42, 0, {1, 2, 3}, 150, 1};
  NetMsgDestroyItem_t destroyItem = {NET_MSG_DESTROY_ITEM, 40};
  // The hero's letter, whose destruction is noted.
  NetMsgItemCreateInventory_t letter = {NET_MSG_ITEM_CREATE_INVENTORY, 44, kHero, 1, "letter"};
  NetMsgDestroyItem_t destroyLetter = {NET_MSG_DESTROY_ITEM, 44};
  Bytes noted = {1};
  for (const void* record : std::initializer_list<const void*>{&letter, &destroyLetter, &destroyLetter})
    ClientFuzzAppendPacket(&noted, SeedMessage(record));
  NetMsgSetItemCount_t count = {NET_MSG_SET_ITEM_COUNT, 41, 0};
  NetMsgEquipItem_t equip = {NET_MSG_EQUIP_ITEM, 1, kHero, 41, 3};
  NetMsgUseItem_t use = {NET_MSG_USE_ITEM, kHero, 41};
  NetMsgTradingBill_t bill = {NET_MSG_TRADING_BILL, kHero, 10, 1};
  NetMsgTradePair_t request = {NET_MSG_TRADE_REQUEST, kHero, 1};
  NetMsgTradePairFlag_t answer = {NET_MSG_TRADE_ACCEPT_DENY, kHero, 1, 1};
  NetMsgTradeAddRemoveItem_t add = {NET_MSG_TRADE_ADDREMOVE_ITEM, kHero, 41, 1};
  NetMsgTradePairFlag_t agree = {NET_MSG_TRADE_AGREE, kHero, 1, 1};
  NetMsgTradingStart_t start = {NET_MSG_TRADING_START, kHero, 1, 0, 1};
  NetMsgTradePair_t end = {NET_MSG_TRADING_END, kHero, 1};
  // Casts of the other modes, a buff among them, a split drop and a combination on the belt.
  NetMsgCastCreate_t shown = castCreate, received = castCreate, buff = castCreate;
  shown.m_iMode = 0, shown.m_iPage = 0, shown.m_iIndex = 4, shown.m_iVictim = kHero;
  received.m_iMode = 1, received.m_iVictim = kHero;
  buff.m_iMode = 2, buff.m_iVictim = kHero, buff.m_fFirst = -1.0f;
  NetMsgPickDropItem_t split = {NET_MSG_PICKDROP_ITEM, 0, 0, kHero, 40, 1, 43, 0};
  NetMsgItemCreateInventory_t stack = {NET_MSG_ITEM_CREATE_INVENTORY, 40, kHero, 5, "potion_life"};
  NetMsgSpellFlag_t switched = {NET_MSG_SELECT_SPELL, kHero, 5, 1, 1};
  Bytes casts = {1};
  for (const void* record :
       std::initializer_list<const void*>{&shown, &received, &buff, &stack, &split, &switched, &bookMemorize,
                                          &memorize, &combo, &destroyItem})
    ClientFuzzAppendPacket(&casts, SeedMessage(record));
  // To the server: the map's items while it is generated, picks and drops, money and a trade.
  NetMsgPickDropItem_t drop = {NET_MSG_PICKDROP_ITEM, 0, 0, kHero, 40, 0, -1, 0};
  Bytes client = {1};  // logged in
  for (const void* record : std::initializer_list<const void*>{
           &castCreate, &damage,      &select,      &change, &bookMemorize, &points,  &action,   &enter,
           &attached,   &castDestroy, &hit,         &flyBy,  &produce,      &destroy, &memorize, &combo,
           &create,     &effect,      &shake,       &item,   &owned,        &map,     &position, &pick,
           &failed,     &money,       &destroyItem, &count,  &equip,        &use,     &bill,     &request,
           &answer,     &add,         &agree,       &start,  &end})
    ClientFuzzAppendPacket(&client, SeedMessage(record));
  // A fire ball cast at the hero launches the client's projectile (the table's first id), which
  // the server's answers hit and then end.
  NetMsgCastCreate_t fireBall = castCreate;
  fireBall.m_iPage = 4, fireBall.m_iIndex = 8, fireBall.m_iMode = 0, fireBall.m_iVictim = kHero;
  fireBall.m_bManagedElsewhere = 0;
  NetMsgProjectileHit_t ballHit = {NET_MSG_PROJECTILE_HIT, 0, {1, 2, 3}, {0, 0, 1}, kHero};
  NetMsgProjectileDestroy_t ballEnd = {NET_MSG_PROJECTILE_DESTROY, 0, 1, 0};
  Bytes launched = {1};
  for (const void* record : std::initializer_list<const void*>{&fireBall, &ballHit, &fireBall, &ballEnd})
    ClientFuzzAppendPacket(&launched, SeedMessage(record));
  return {
      {"ClientPacket", "spell_item_messages.bin", client},
      {"ClientPacket", "projectile_launched_hit.bin", launched},
      {"ClientPacket", "cast_modes.bin", casts},
      {"ClientPacket", "item_destroyed_note.bin", noted},
      {"GameServerPackets", "items_map.bin", SeedStream({SeedMessage(&map), SeedMessage(&map)})},
      {"GameServerPackets", "items_pickdrop.bin",
       SeedStream({SeedMessage(&pick), SeedMessage(&drop), SeedMessage(&pick), SeedMessage(&money),
                   SeedMessage(&money)})},
      {"GameServerPackets", "trades.bin",
       SeedStream({SeedMessage(&request), SeedMessage(&answer), SeedMessage(&start), SeedMessage(&add),
                   SeedMessage(&agree), SeedMessage(&bill), SeedMessage(&end)})},
      {"GameServerPackets", "items.bin",
       SeedStream({SeedMessage(&position), SeedMessage(&equip), SeedMessage(&use)})},
      {"GameServerPackets", "spell_casts.bin",
       SeedStream({SeedMessage(&begun), SeedMessage(&instant), SeedMessage(&select), SeedMessage(&memorize),
                   SeedMessage(&combo)})},
      {"GameServerPackets", "spell_projectile.bin",
       SeedStream({SeedMessage(&hit), SeedMessage(&flyBy), SeedMessage(&produce), SeedMessage(&destroy)})},
      {"GameServerPackets", "spell_projectiles_real.bin",
       SeedStream({SeedMessage(&along), SeedMessage(&along), SeedMessage(&railEnd), SeedMessage(&blast),
                   SeedMessage(&shot), SeedMessage(&both), SeedMessage(&both)})},
      {"GameServerPackets", "spell_fire_cast.bin", SeedStream({SeedMessage(&fire), SeedMessage(&hit)})},
      {"GameServerPackets", "spell_effects.bin",
       SeedStream({SeedMessage(&effect), SeedMessage(&shake), SeedMessage(&seed), SeedMessage(&create),
                   SeedMessage(&create), SeedMessage(&destroyed)})},
  };
}
}  // namespace

int main(int argc, char** argv) { return MessageSeedMain(argc, argv, MakeSeeds); }
