// rpgCharacter.h -- a character of the game server: its role-playing data, network id, name,
// replicate priority, party flag, the behaviour state its client sent, what the game server asks
// of it (owner, world, place, health, rest) and the rules' operations of the client's requests
// (alignment, scary points, experience, stats, removal, time-out, clicks and cries).
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "core/Memory.h"
#include "core/String.h"
#include "net/GameServerWorld.h"
#include "net/ReplicateObjects.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterSpells.h"
#include "rpg/rpgServerItem.h"

class GameServer_c;

// The stat strategies that spend free stat points: strategy k puts them into stat k - 1.
constexpr int32_t kRpgStats = 6;
constexpr int32_t kRpgStatStrategies = kRpgStats;
// The strategies a client may choose: 0 (none) to 8, those of the statistics window.
constexpr int32_t kRpgHighestStatStrategy = 8;
// The most money a character holds: a restocked trader's unlimited purse. Two purses added
// together still fit an int32_t, so no sum of money overflows.
constexpr int32_t kRpgMoneyLimit = 1000000000;

// a + b, held within the range of an int32_t instead of overflowing.
constexpr int32_t RpgSaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
// The equipment variations a server character keeps, one per body-part index.
constexpr int32_t kRpgVariations = 20;

class rpgCharacter_c : public ComObject_c,
                       public rpgCharacterInfo_c,
                       public rpgCharacterItems_c,
                       public GameServerCharacter_i {
 public:
  rpgCharacter_c(uint32_t networkId, const char* name) : m_szName(name) { m_uNetworkId = networkId; }

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  int32_t GetReplicatePriority() override { return m_iReplicatePriority; }
  bool IsPartyCharacter() override { return m_bPartyCharacter != 0; }
  // The server's "server" chunk: the same parts as the client's.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override {
    return rpgCharacterInfo_c::ReplicateRpgInfo(replicate);
  }
  ReplicateBehaviorStore_t* GetBehaviorStore() override { return &m_BehaviorStore; }

  void SetNetworkId(uint32_t id) override { m_uNetworkId = id; }
  int32_t GetOwner() override { return m_iOwner; }
  void SetOwner(int32_t slot) override { m_iOwner = slot; }
  bool MayBeOwnedByAnyClient() override { return true; }
  int32_t GetWorld() override { return m_iWorld; }
  void SetWorld(int32_t world) override { m_iWorld = world; }
  bool HasSceneObject() override { return m_iWorld >= 0; }
  D3DXVECTOR4 GetPosition() override { return m_Position; }
  void SetPosition(const D3DXVECTOR4& position) override { m_Position = position; }
  // A man-sized box standing on the position.
  BoundingBox_t GetBox() override {
    return BoundingBox_t(D3DXVECTOR4(m_Position.x - 0.5f, m_Position.y, m_Position.z - 0.5f, 1.0f),
                         D3DXVECTOR4(m_Position.x + 0.5f, m_Position.y + 2.0f, m_Position.z + 0.5f, 1.0f));
  }
  float GetHealth() override { return m_fHealth; }
  float GetMaximumHealth() override { return GetMaxHealth(); }
  bool IsFlaggedDead() override { return !IsAlive(); }
  bool IsDugIn() override { return m_bDugIn != 0; }
  void SetLifetime(float seconds) override { m_fLifetime = seconds; }
  void Rest(float seconds) override {
    m_SpellDelays.SetAll(0.0f);
    m_FullDelays.SetAll(0.0f);
    m_fHealth = std::min(GetMaxHealth(), m_fHealth + m_fHealthRegeneration * seconds);
    m_fMana = std::min(GetMaxMana(), m_fMana + m_fManaRegeneration * seconds);
  }
  // Health and mana gained, each capped at its maximum.
  void Heal(float amount) { m_fHealth = std::min(GetMaxHealth(), m_fHealth + amount); }
  void RestoreMana(float amount) { m_fMana = std::min(GetMaxMana(), m_fMana + amount); }
  void Resurrect(float health) override { m_fHealth = health; }
  void AddRef() override { ComObject_c::AddRef(); }
  void Release() override { ComObject_c::Release(); }
  bool VisitPortal(int32_t portal, bool locked) override;
  uint32_t GetSelectionFlags() override { return m_uSelection; }
  void SetPartyCharacter(bool party) override { m_bPartyCharacter = party ? 1 : 0; }
  bool WasReplicateChanged() override { return WasRpgChanged(); }
  int32_t GetTeamKind() override { return m_iTeamKind; }
  int32_t GetTeamEntry() override { return m_iTeamEntry; }
  void SetTeamEntry(int32_t entry) override { m_iTeamEntry = entry; }
  void FillCreateRecord(int32_t slot, NetMsgCharacterCreate_t* record) override;

  // Becomes a character of the table's record: its record, class and level, and for a hero (class
  // 8 or 9) the free stat points of its level, spent by its strategy. False, nothing changed, for
  // an index outside the table.
  bool SetUpFromRecord(int32_t index);
  // A party character entering the world: the world's map name and "_enter", lower-cased and cut
  // to 31 characters, for its owner. Nothing for another character.
  void FireEnterEvent(GameServer_c* server, int32_t world) override;

  void SetAlignment(int32_t alignment) { m_iAlignment = alignment; }
  void AddScaryPoints(float points) { m_fScaryPoints += points; }
  using rpgCharacterInfo_c::AddExperience;
  // Adds the experience with the bonus percentage, rounded half away from zero (never below 0
  // in all), and shows a gain to the world's playing clients; the experience added.
  int32_t AddExperience(GameServer_c* server, int32_t experience);
  // Spends free stat points on the stat (0..5): the amount, rounded half away from zero, leaves
  // the free points and is added to the stat. False, nothing changed, for another stat or an
  // amount that is not finite, rounds below 1 or is more than the free points.
  bool IncreaseStat(uint32_t stat, float amount);
  // Adds free stat points (the count held within an int32_t), which the strategy then spends; the
  // amount.
  int32_t AddStatPoints(int32_t points) override;
  // Spends free points four at a time while at least four are free, with a known strategy.
  void SpendStatPointsByStrategy();
  // Taken from the game and the clients of its world told; the object stays with the game server.
  void Delete(GameServer_c* server) override;
  // Its "del" event, its summoner's count, the game forgets it and its world hears of the time-out.
  void TimeOut(GameServer_c* server);
  // A click of the clicker on this character: a party clicker notes the kind it saw, then the
  // character's "click" event runs for the clicker's owner.
  void Click(GameServer_c* server, rpgCharacter_c* clicker);
  // NET_MSG_ALERT_CRY to the world's playing clients, with the target's id or -1.
  void AlertCry(GameServer_c* server, rpgCharacter_c* target);
  // An item on the ground into the inventory; false when another holds it or the inventory is
  // full. The clients in game on its world are told, with the last flag.
  bool PickItem(GameServer_c* server, rpgServerItem_c* item, bool last);
  // The count of an inventory item to the ground at its feet: a larger stack splits, the new
  // stack made first. False, nothing changed, for an item it does not hold, a count below 1 or a
  // split stack that cannot be made. The clients in game on its world are told.
  bool DropItem(GameServer_c* server, rpgServerItem_c* item, int32_t count);
  // Puts the inventory item on in its class's place, telling the clients; false when it has none.
  bool EquipInventoryItem(GameServer_c* server, rpgServerItem_c* item);
  // Pays the amount (0 or more) when it has it; false, nothing paid, otherwise.
  bool PayMoney(int32_t amount) {
    if (amount < 0 || amount > m_iMoney) return false;
    m_iMoney -= amount;
    return true;
  }
  // Adds the amount; the purse stays within 0..kRpgMoneyLimit. The amount.
  int32_t AddMoney(int32_t amount) override {
    m_iMoney = std::clamp(RpgSaturatingAdd(m_iMoney, amount), 0, std::max(m_iMoney, kRpgMoneyLimit));
    return amount;
  }
  // Trading: the partner it asked or answered, until an answer or the trade's end frees it. A
  // trader whose goods are to be renewed (its restock mark -1) renews them first: its inventory
  // and money are cleared, its goods made anew from its record and its money unlimited.
  void TradeRequest(GameServer_c* server, int32_t partner);
  // The inventory item is destroyed for the clients in game on its world and leaves the game,
  // unowned; nothing for an item it does not hold.
  void DestroyItem(GameServer_c* server, rpgServerItem_c* item);
  // Every inventory item is destroyed as DestroyItem does; no money is left.
  void ClearInventoryAndMoney(GameServer_c* server);
  void TradeAnswer() { m_iTradePartner = -1; }
  void TradeBill(int32_t value, bool flag) { m_iTradeBill = value, m_bTradeBillFlag = flag; }
  // Generates the items the text describes into the inventory (slot -1: the first free ones),
  // with the record's own items when asked; the number added. The item generator is still to
  // come: the text is kept as the last one asked for and nothing is added.
  int32_t AddItem(GameServer_c* server, int32_t slot, const char* text, bool withRecord, bool generating);
  // Recomputes what follows from the character's level, stats and items; with no derived values
  // yet, the recomputations are counted.
  void RecalcCharacteristics() override { ++m_iRecalculations; }
  int32_t GetVariations(const int32_t** values) override {
    *values = m_aiVariations;
    return m_iVariationCount;
  }
  // The rules' delays by spell are still to come: the two delay rows of its role-playing data
  // name no spell, so no delay is reported as running.
  void GetRunningSpellDelays(GrowArray_T<GameServerSpellDelay_t, 16>*) override {}

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  String_T<32> m_szName;
  int32_t m_iReplicatePriority = 0;
  uint8_t m_bPartyCharacter = 0;
  ReplicateBehaviorStore_t m_BehaviorStore;  // the client's "clientcharacter" chunk body, raw
  int32_t m_iOwner = -1;
  int32_t m_iWorld = -1;
  float m_fHealthRegeneration = 0.1f;  // per second
  float m_fManaRegeneration = 0.1f;

  int32_t m_iRecord = -1;  // of the character table
  int32_t m_iClass = 0;
  int32_t m_iExperienceBonus = 0;  // per cent
  uint8_t m_bDeleted = 0;
  uint32_t m_uSeenKinds = 0;     // the classes of the characters it clicked, one bit each
  int32_t m_iTradePartner = -1;  // -1 free
  double m_dRestockMark = 1.0;   // -1: a trader's goods are renewed at its next trade request
  int32_t m_iTradeBill = 0;
  uint8_t m_bTradeBillFlag = 0;
  String256_c m_szLastItemText;  // of AddItem
  int32_t m_iRecalculations = 0;
  int32_t m_iTeamKind = 0;
  uint8_t m_bOnMinimap = 0;
  int32_t m_aiVariations[kRpgVariations] = {};
  int32_t m_iVariationCount = 0;
};
