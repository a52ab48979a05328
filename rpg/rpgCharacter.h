// rpgCharacter.h -- a character of the game server: its role-playing data, network id, name,
// replicate priority, party flag, the behaviour state its client sent, what the game server asks
// of it (owner, world, place, health, rest) and the rules' operations of the client's requests
// (alignment, scary points, experience, stats, removal, time-out, clicks and cries).
//
// Its casts are declared here with the character and defined with the spell behaviours they run
// (spells/rpgCharacterCasting.cpp).
// Entry points: rpgCharacter_c::CastSpell, rpgCharacter_c::BeginCast, rpgCharacter_c::HasAmmunitionFor,
//   rpgCharacter_c::AttachCast, rpgCharacter_c::DestroyAttachedCasts, rpgCharacter_c::ReissueAttachedCasts,
//   rpgCharacter_c::ApplyWeaponHit, rpgCharacter_c::CanLearnSpell, rpgCharacter_c::MeetsStatRequirement
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>

#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/ScriptCharacters.h"
#include "core/String.h"
#include "net/GameServerWorld.h"
#include "net/ReplicateObjects.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/rpgCastIntersects.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterSpells.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"

class GameServer_c;
class rpgAttachedCast_c;
class rpgCast_c;
class rpgSpell_c;
class rpgSpellInfo_c;

constexpr int32_t kRpgStats = 6;
// The strategies that spend free stat points: rows 1..4 of target shares.
constexpr int32_t kRpgStatStrategies = 4;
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

// A server object of the class "server_character": its world's class update ticks it. It is in
// the class list of the server world its world index names (SetWorld moves it, its removal from
// the game takes it out), and the game server's tables hold it beside.
class rpgCharacter_c : public ServerObject_c,
                       public rpgCharacterInfo_c,
                       public rpgCharacterItems_c,
                       public GameServerCharacter_i {
 public:
  rpgCharacter_c(uint32_t networkId, const char* name)
      : ServerObject_c(SERVER_CLASS_CHARACTER), m_szName(name) {
    m_uNetworkId = networkId;
    OnTransformChanged();
    ScriptCharacterEnter(SCRIPT_CHARACTERS_SERVER, this);
  }
  ~rpgCharacter_c() override;

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  // Its quest row's literary name when that is not empty, else its name.
  const char* GetReplicateLogName() override;
  // Its replication age (GetReplicationAge).
  int32_t GetReplicatePriority() override { return GetReplicationAge(); }
  // Its characteristics recomputed; its replication age starts again from 0.
  void PrepareReplicate() override;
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
  // The world index; the character leaves the class list of the server world it was in and
  // enters that of the index's server world (none without a game server or such a world).
  void SetWorld(int32_t world) override;
  // Out of its server world's class list (the game server's tables keep it); nothing when in none.
  // It leaves the world's zones too, unless only set aside (keepZones, while the game is written):
  // then they keep it inside until it is back.
  void LeaveWorld(bool keepZones = false);
  bool HasSceneObject() override { return m_iWorld >= 0; }
  D3DXVECTOR4 GetPosition() override { return m_Position; }
  void SetPosition(const D3DXVECTOR4& position) override;
  // Its geometry entry's width and height (1.0 and 2.0 without one) standing on the position.
  BoundingBox_t GetBox() override;
  void OnTransformChanged() override { m_Box = GetBox(); }
  Serializer_c* GetSerializer() override;
  using rpgCharacterInfo_c::GetHealth;
  float GetHealth() override { return m_fHealth; }
  float GetMaximumHealth() override { return GetMaxHealth(); }
  bool IsFlaggedDead() override { return !IsAlive(); }
  bool IsDugIn() override { return m_bDugIn != 0; }
  bool IsAlwaysActive() override { return m_bAlwaysActive != 0; }
  void SetLifetime(float seconds) override { m_fLifetime = seconds; }
  void Rest(float seconds) override {
    m_SpellDelays.SetAll(0.0f);
    m_FullDelays.SetAll(0.0f);
    m_fHealth = std::min(GetMaxHealth(), m_fHealth + m_fHealthRegeneration * seconds);
    m_fMana = std::min(GetMaxMana(), m_fMana + m_fManaRegeneration * seconds);
  }
  // Health gained, capped at MAX_HP; nothing for the dead. The clients of its world are shown the
  // gain ("+%d", green) when there was one.
  void Heal(float amount);
  // The same with mana (blue), for the dead too.
  void RestoreMana(float amount);
  // Back to life with the health (then held within the health rules): refused for the living, for
  // one resurrected before that is neither HERO nor STORYHERO, and for one its quest record marks
  // not to be raised. Off its world's corpses; its full replicate and NET_MSG_CHARACTER_RESURRECT
  // to the world's clients; the death timer cleared.
  bool Resurrect(float health) override;
  void AddRef() override { ServerObject_c::AddRef(); }
  void Release() override { ServerObject_c::Release(); }
  bool VisitPortal(int32_t portal, bool locked) override;
  uint32_t GetSelectionFlags() override { return m_uSelection; }
  void SetPartyCharacter(bool party) override { m_bPartyCharacter = party ? 1 : 0; }
  // Its role-playing state, spell delays or statistics differ from what was last sent.
  bool WasReplicateChanged() override { return WasReplicatedStateChanged(); }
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

  // Experience, teams and alignment (rpgCharacterExperience.cpp). The clients on its world that
  // generate, play or pause hear of each change of alignment (NET_MSG_CHARACTER_ALIGNMENT), team
  // (NET_MSG_CHARACTER_GROUP) and scary points (NET_MSG_CHARACTER_SCARYPOINTS, the amount added).
  void SetAlignment(int32_t alignment);
  // The total never below 0.
  void AddScaryPoints(float points);
  // Into the team slot (-1: none) of the game server's pool, taken for a number not yet in use;
  // the old team left (its slot freed with its last member). Nothing sent when the team stays;
  // false, nothing changed, for a team outside -1..63 or without a game server.
  bool SetTeam(int32_t team);
  using rpgCharacterInfo_c::AddExperience;
  // Adds the experience with the bonus per cent of its passive spells and its own, rounded half
  // away from zero, through the levels it buys (the total within 0..2147483647); unless told not
  // to, a gain is shown to the world's playing clients. The experience added.
  int32_t AddExperience(GameServer_c* server, int32_t experience, bool show = true);
  // A kill of an enemy by a player character: every member of the killer's client alive, in play
  // and nearer than 30 to it (the killer among them) gains the award's whole points, and the
  // world's playing clients are shown the amount over the victim.
  static void AwardKillExperience(rpgCharacter_c* killer, rpgCharacter_c* victim);
  // The victim's base worth by the level difference, the map's small-party bonus and a variation
  // of up to a tenth either way; never below 1.
  static float GetKillExperience(const rpgCharacter_c* victim, const rpgCharacter_c* killer);
  // The record's worth at its own level; off that level the "defaulttable" entry of the level
  // (the record's worth when the table or the entry is missing).
  static int32_t GetKillExperienceBase(const rpgCharacter_c* victim);
  // The record's "Experience" pair at the level, rounded half away from zero; 0 without a record.
  static int32_t GetExperienceWorth(const rpgCharacter_c* character);
  // Each member of the killer's client that is alive, in play and nearer than 30 to the killer.
  static void ForEachPartyMemberNear(const rpgCharacter_c* killer, void (*visit)(rpgCharacter_c*, void*),
                                     void* context);
  // Spends free stat points on the stat (0..5): the amount, rounded half away from zero, leaves
  // the free points and the amount itself is added to the stat's spent points. False, nothing
  // changed, for another stat or an amount that is not finite, not above 0, rounds below 1 or is
  // more than the free points.
  bool AddStatPointsTo(int32_t stat, float amount);
  // Adds free stat points (the count held within an int32_t), which the strategy then spends; the
  // amount.
  int32_t AddStatPoints(int32_t points) override;
  // The strategy of spending free points (0..8; only 1..4 spend, 0 and 5..8 are kept and spend
  // nothing); false, nothing changed, for another.
  bool SetStatStrategy(int32_t strategy);
  // Spends the free points four at a time by the strategy's row of target shares, recomputing the
  // attributes after each step: first to the first stat below its share, then, with every stat at
  // its share, the rest to the row's first stat; then the characteristics are recomputed.
  void SpendStatPointsByStrategy();
  // The spent points of a stat (0..5) in m_afAddedStats, which keeps them in another order.
  static int32_t AddedStatSlot(int32_t stat);
  // Taken from the game and the clients of its world told; the object stays with the game server.
  void Delete(GameServer_c* server) override;
  // Its "del" event, its summoner's count, the game forgets it and its world hears of the time-out.
  void TimeOut(GameServer_c* server);
  // A click of the clicker on this character: a party clicker notes the kind it saw, then the
  // character's "click" event runs for the clicker's owner.
  void Click(GameServer_c* server, rpgCharacter_c* clicker);
  // NET_MSG_ALERT_CRY to the world's playing clients, with the target's id or -1.
  void AlertCry(GameServer_c* server, rpgCharacter_c* target);
  // The crier alerts a character its generator made against the target (null none): every
  // client in game on the crier's world hears it (NET_MSG_ALERT_GENERATOR).
  void AlertGenerator(GameServer_c* server, rpgCharacter_c* generated, rpgCharacter_c* target);
  // The child becomes one of this character's summons (its summoner this one, the count up one)
  // and this character's owning client hears NET_MSG_SET_CHILD; false without a child.
  bool AdoptChild(rpgCharacter_c* child);
  // Only a child whose summoner is this character: it goes free (the count down one) and the
  // owning client hears NET_MSG_SET_CHILD; false otherwise.
  bool ReleaseChild(rpgCharacter_c* child);
  // Inventory operations (rpgCharacterPickDrop.cpp); the clients of its world are told.
  //
  // An unowned item on the ground into the inventory: false for an owned item or, told to the
  // client of the slot (when 0 or above) with NET_MSG_PICKDROP_FAILED, a full inventory. Money adds
  // to the purse and the item leaves the game; a stack that joins one held leaves the world. Then
  // the "<record>_pick" event.
  bool PickItem(GameServer_c* server, rpgServerItem_c* item, int32_t clientSlot, bool pickFlag);
  // The count of an inventory item to the ground at its feet: a stack larger than the count splits
  // (the new stack made first, so that a failure loses nothing; its item through onGround), else
  // the whole item drops (0 or the whole count too). False for an item it does not hold.
  bool DropItem(GameServer_c* server, rpgServerItem_c* item, bool dropFlag, int32_t count,
                rpgServerItem_c** onGround = nullptr);
  // Wears the inventory item in its first free place, as EquipFromSlot without making room.
  bool EquipInventoryItem(rpgServerItem_c* item, bool tell);
  // Wears the slot's usable item: ammunition only of the worn weapon's kind and only in a free
  // place (place -1: the lowest free, 0 or 1 for rings), unless make room is set, which takes off
  // what sits there (MakeRoomForEquip). Nothing for a slot outside 0..199.
  void EquipFromSlot(int32_t slot, int32_t place, bool tell, bool makeRoom);
  // Frees the place for an item of the bits: a given place is emptied; for -1 the lowest free
  // place, or with every place taken the last one emptied. The place.
  int32_t MakeRoomForEquip(int32_t place, uint32_t bits, bool tell);
  // Takes the slot's item off; false for a slot outside 0..199 or an empty one.
  bool UnequipSlot(int32_t slot, bool tell);
  // The worn armour, boots, gloves and helm as the body parts' variations; false without a world or
  // game server. Counted.
  virtual bool RefreshEquipmentDisplay();
  // NET_MSG_CHARACTER_VARIATIONS to the world's clients.
  void SendVariation(int32_t part, int32_t variation, int32_t itemId);
  // Every stat requirement of the item's record met and every skill it names learned at least to
  // its level; false for an item without a record.
  bool MeetsItemRequirements(const rpgServerItem_c* item);
  // Each item's usable flag by its judge's requirements (the trade partner judges a non-player
  // character's goods); a worn item a player character may no longer use comes off, and a quick
  // slot selected for it becomes the plain attack. Counted.
  virtual void CheckItemRequirements();
  // The items of the name taken out of the game, at most n (0: all); their number.
  int32_t RemoveItemsByName(GameServer_c* server, const char* name, int32_t n);
  int32_t CountItemsByName(const char* name) const;
  // n times (0: up to 200) the first item of the name comes off and drops with the count n; a
  // stack larger than n gives its n once and ends. Giving hands the item now on the ground to the
  // receiver; one it cannot take stays at the giver's feet.
  void DropItemsByName(GameServer_c* server, const char* name, int32_t n);
  void GiveItemsByName(GameServer_c* server, rpgCharacter_c* to, const char* name, int32_t n);
  // The items of its record's list (when asked) and of the list text generated into the free
  // slots at the level (-1: its own, rounded); money goes to the purse. A character that starts
  // empty wears the record's items that fit, a trader none. The first new slot.
  int32_t GenerateItems(GameServer_c* server, const char* list, bool tableList, int32_t level, bool byName);
  // The inventory items from the slot on told to the client of the slot, then a player
  // character's display and full replicate to the clients of the mask.
  void SendNewItems(GameServer_c* server, int32_t client, int32_t mask, int32_t first);
  // The same for client 0 when its state matches the mask and it is on the character's world.
  void SendNewItemsToOwner(int32_t first, int32_t mask);
  // Pays the amount (0 or more) from the purse (see GetMoney) when it holds it; false, nothing
  // paid, otherwise.
  bool PayMoney(int32_t amount) { return amount >= 0 && SpendMoney(amount); }
  // The purse a character's money operations work on: a character that its client owns shares the
  // party's purse, the money of the character filed under the current player's name (its own when
  // it is that character). Null for an owned character whose purse holder is not filed; this
  // character for any other.
  rpgCharacterInfo_c* FindPurse();
  // Adds the amount to the purse, held within 0..kRpgMoneyLimit (a larger purse is not cut) and the
  // int32_t limits; nothing for an owned character without its purse holder. The amount.
  int32_t AddMoney(int32_t amount) override;
  // The purse's money; its own without its purse holder.
  int32_t GetMoney() const override;
  // False, nothing changed, when the purse (its own without a holder) would fall below 0 or the
  // amount is below 0.
  bool SpendMoney(int32_t amount) override;
  // Trading (rpgCharacterTrade.cpp; the records, start and end in rpgTrade.h): the partner it
  // asked or answered, until an answer or the trade's end frees it. A trader whose goods are to be
  // renewed (its restock mark -1) renews them first: its inventory and money are cleared, its goods
  // made anew from its record and its money unlimited; a summoned trader's lifetime stops while it
  // trades. Always true.
  bool TradeRequest(GameServer_c* server, int32_t partner);
  // The inventory item comes off, leaves the inventory, its owner and the game, the clients of its
  // world told NET_MSG_DESTROY_ITEM; false for an item it does not hold.
  bool DestroyItem(GameServer_c* server, rpgServerItem_c* item);
  // Every inventory item is destroyed as DestroyItem does; no money is left.
  void ClearInventoryAndMoney(GameServer_c* server);
  // It leaves any trade: a summoned trader whose summoner is gone or dead ends its lifetime at once
  // (its time-out); the inventory counts as changed, so its goods are judged by its own
  // requirements again.
  void TradeAnswer();
  // The partner checked, then each inventory item priced for the trade.
  void TradeBill();
  // While trading: a partner that is gone, trades no more or is dead ends the trade (EndTrade) and
  // the clients of its world hear NET_MSG_TRADING_END {partner or -1, this character}. Nothing
  // without a world or a partner.
  void CheckTradePartner();
  // GenerateItems at the level (-1: its own), each new item entering its world, then the owner's
  // client told (the generating clients too when tell all is set); the number of new slots (merged
  // stacks not counted). The text is kept as the last one asked for.
  int32_t AddItem(GameServer_c* server, int32_t level, const char* text, bool tableList, bool tellAll,
                  bool byName = false);
  // The recompute step (rpgCharacterCharacteristics.cpp), at the game server's time of day (2
  // without a world or a server): the attributes, the characteristics, the movement factor, the
  // trade bill and the statistics; then the change flags decide the equipment display refresh,
  // the item requirement check and the learnable marks, and are cleared (the equipment flag kept
  // when its refresh failed, so that it is tried again). A trader's money is unlimited.
  void RecalcCharacteristics() override;
  // The level attributes from the table at the level plus the spent points; the attribute passes
  // (passive spells, attached effects, equipped items) add to them; the final attributes, never
  // below 0, each change answered by OnLevelChanged.
  void RecalcAttributes(int32_t timeOfDay);
  // The characteristics derived from the final attributes, then the characteristic passes' flat
  // and per-cent changes, held within each characteristic's bounds. Nothing without a record.
  void RecalcCharacteristicValues(int32_t timeOfDay);
  // The speed multiplier 0.5..2 of MOVEMENT_SPEED, slowed by an overloaded inventory (a player
  // character's only) and changed by the attached effects' movement hooks.
  void UpdateMovementFactor();
  // The statistics block's display attributes and the damage range of the selected attack;
  // nothing without a block.
  void UpdateStatsInfo(int32_t timeOfDay);
  // The time of day the rules use for the character: the game server's, 2 without a world.
  int32_t GetTimeOfDay() const;
  // Each final attribute as a share of their sum in per cent (all 0 for a sum of 0).
  void GetStatShares(float (&shares)[kRpgStats]) const;
  // The weapon-bonus passes' sum for the weapon; 0 without one or when a hook refuses.
  int32_t GetWeaponBonus(rpgServerItem_c* weapon);
  // The experience-bonus pass's per cent in *percent; false when a hook refused.
  bool GetExperienceBonus(int32_t* percent);
  // The weight the inventory carries: each item's weight, times its count for an item that stacks.
  float GetInventoryWeight() const;
  // Hooks the trade and spell-book rules fill: the learnable marks and the trade bill.
  void RefreshLearnableMarks() { UpdateLearnableMarks(); }
  void RefreshTradeBill() { CheckTradePartner(); }

  // The clients' copy of the spell book (rpgCharacterSpellBook.cpp). The whole book to the client
  // of the slot (generating, playing or pausing): each spell's learned level when its whole part
  // is not 0, its mark when set, then the skill, spell and perk points that are not 0. Nothing
  // without a book.
  void SendSpellBook(GameServer_c* server, int32_t slot);
  // The whole book to client 0 when it is on the character's world (or the character on none).
  void SendSpellBookToOwner();
  // The notices of single changes, to the clients of its world while it is in one: a learned
  // level (the learned-spells flag set), a mark, the points of a kind (the points flag set).
  void OnSpellChanged(int32_t page, int32_t index) override;
  void OnSpellMemorized(int32_t page, int32_t index) override;
  void OnSkillPointsChanged(int32_t points) override { OnPointsChanged(0, points); }
  void OnSpellPointsChanged(int32_t points) override { OnPointsChanged(2, points); }
  void OnPerkPointsChanged(int32_t points) override { OnPointsChanged(12, points); }
  void OnPointsChanged(int32_t kind, int32_t points);
  // A player character's marks follow whether each spell may be learned now (CanLearnSpell); each
  // mark that changes is announced once. Counted.
  void UpdateLearnableMarks();
  // The plain attack becomes the spell (spells/rpgCharacterAttackSelect.cpp); a place outside the
  // pages, as a packet may name, selects none. A switched spell left (flag 0x1000) hears of it and
  // the world's clients are told it is no longer selected; then the statistics are refreshed.
  // Nothing when the spell is selected already.
  void SelectAttackSpell(int32_t page, int32_t index);
  int32_t GetVariations(const int32_t** values) override {
    *values = m_aiVariations;
    return m_iVariationCount;
  }
  // Casting (spells/rpgCharacterCasting.cpp, beside the spell behaviours it runs).
  // A cast without costs: at level 1 when forced, else at the learned level (none: false); the
  // record performed at the target; its result.
  bool CastSpell(rpgSpell_c* spell, rpgCharacter_c* target, bool forced, const D3DXVECTOR4& position,
                 const D3DXVECTOR4& point);
  // The ordinary cast with every check and cost: the game under way, a castable spell of the book
  // whose delay ran out at a learned level, the mana cost its hooks allow and the character has,
  // the ammunition and the weapon's charges; then the delay (at least 0.2 s) and the mana are
  // spent, the attached effects asked and the record performed. True once spent, whatever the
  // effects or the performance said.
  bool BeginCast(rpgSpell_c* spell, rpgCharacter_c* target, const D3DXVECTOR4& position,
                 const D3DXVECTOR4& point);
  // Units of the equipped ammunition, or of the equipped weapon itself, a cast uses.
  bool UseAmmunition(float amount);
  bool UseWeaponCharges(float amount);
  // Whether UseWeaponCharges would succeed, nothing used: a begun cast asks first, so that a cast
  // refused for its weapon has spent no ammunition.
  bool CanUseWeaponCharges(float amount) const;
  // Whether the equipped ammunition serves a cast of the spell.
  bool HasAmmunitionFor(const rpgSpellInfo_c* info);
  bool CanCastSpell(const rpgSpellInfo_c* info) override { return HasAmmunitionFor(info); }
  // The cast's attached effect on this character, after the first effect of the same spell or
  // effect group ends; null when no binding record is free (the new effect then ends).
  rpgAttachedCast_c* AttachCast(rpgCast_c* cast);
  // Every effect bound to the character ends.
  void DestroyAttachedCasts();
  // Each bound effect takes a new id and is announced again (a map made anew).
  void ReissueAttachedCasts();
  // A weapon's hit on the target: its chance from the attack and defence ratings, then the cast's
  // damage; true only for a hit whose damage was applied.
  bool ApplyWeaponHit(rpgCharacter_c* target, rpgCast_c* cast);
  // The chance of a weapon hit of the ratings: ((attack - defence) x 0.5 + 60) / 100 in 0.10..0.95.
  static float WeaponHitChance(float attack, float defence);
  // Whether the character may learn a level of the spell now.
  bool CanLearnSpell(int32_t page, int32_t index);
  // A client's raise (one level learned for a point of the page's kind) or lowering (one level
  // given back for its point) of a spell of the book, then the learnable marks refreshed. A raise
  // needs CanLearnSpell and a free point; a lowering needs a learned level of at least 1 that
  // stays at or above the level the character was given (GrantedSpellLevel), so that no point
  // comes from a level never bought. False, nothing changed, when refused or without a book.
  bool MemorizeSpell(int32_t page, int32_t index, bool raise);
  // The level the tables gave the spell (GrantInitialSpells): 1 on the weapon, skill and
  // unofficial pages, 0 elsewhere, raised by the levels its record's "Spells" list gives it, at
  // most 20.
  float GrantedSpellLevel(int32_t page, int32_t index) const;
  // Whether the character meets a stat requirement (ids 0-5 the final stats, 6 the level).
  bool MeetsStatRequirement(int32_t requirement, float minimum);

  // Every spell of the sixteen pages whose remaining delay is above 0, with its full delay.
  void GetRunningSpellDelays(GrowArray_T<GameServerSpellDelay_t, 16>* delays) override;

  // One frame of a character of the world: its replication age grows; a dead character is left
  // alone unless it is a party character, whose death timer runs to its resurrection (with a
  // tenth of its health) or, with the game over, the end of the game for its owner; a living one
  // runs down its survival protection; without an owner only a VUP counts its lifetime down;
  // with one its characteristics are recomputed and its role-playing data updated (timer, delays,
  // regeneration), a changed level answered by OnLevelUp. True when it ran the owned update.
  bool Tick(double dt) override;
  // The level's change answered: a party character is healed and refilled and the world's
  // clients told NET_MSG_CHARACTER_LEVELUP.
  void OnLevelUp();
  // Its links let go: its generator is told that it leaves and released; out of its world, its
  // client's object list names it no more. Destruction and Delete run it.
  void ReleaseLinks();
  // The world's corpse removal: its clients told NET_MSG_CHARACTER_HIDECORPSE, then the character
  // leaves the game. Nothing for a character already removed.
  void HideCorpse(GameServer_c* server);
  // The lifetime ran out: the removal of TimeOut.
  void TimerExpired() override {
    if (m_pServer) TimeOut(m_pServer);
  }
  // 0 when nothing replicated (role-playing state, spell delays, statistics) changed since it was
  // sent; else the seconds since the last replicate in milliseconds, 2147483647 when at least that.
  int32_t GetReplicationAge();
  // All seven change flags take the value.
  void SetChangeFlags(uint8_t value) {
    std::fill(std::begin(m_abChangeFlags), std::end(m_abChangeFlags), value);
  }
  // The saved form (label "rpgCharacter_c"): the role-playing data, the inventory, the box, the
  // party flag, the added stats, restock mark, removal flag, survival timer and owner-fixed flag,
  // the trigger-zone and generator links (written empty: a stored one is damage), the scene object
  // part's transform (label "ServerObject_c") and the behaviour state (its count bounded by the bytes left).
  // Reading clears the owner, the last attacker and the replication age, zeroes a non-party
  // character's death timer and skips the next enter event. False on the stream's error.
  bool TransferCharacter(Serializeable_c& stream);
  // The inventory's part (label "rpgInventory_c"): each held item's slot, place, class name and
  // count, made anew on reading for its game server (an item of a class the tables lack, or
  // without a game server, is left out; a slot outside the inventory or held twice is damage),
  // then the attached-effect binding records (none written; a stored one is damage).
  bool TransferInventory(Serializeable_c& stream);

  // Damage and death. Every harm goes the road hit, damage record, direct damage; the bodies that
  // need the spells live with them (spells/rpgCharacterDamage.cpp, spells/rpgCharacterDeath.cpp).
  //
  // A hostile spell of the cast hits this character: refused (false, nothing done) for a caster of
  // its team, itself, a caster not hostile to it, or a spell without the hostile flag. Otherwise
  // the cast's damage is rolled (a spell without a range misses, code 1) and applied; true.
  bool ApplyHostileSpell(rpgCast_c* cast);
  // The cast's damage at this target (a cast without a caster has no range): rolled, every channel
  // below 0 raised to 0.
  bool ComputeHostileDamage(rpgCast_c* cast, rpgDamageRecord_t* record);
  // On the caster: the range of the cast, each channel rolled within it on "CharacterRandom", then
  // the spell's damage-rolled hook. False when the spell deals no damage.
  bool RollCastDamage(rpgDamageRecord_t* record, rpgCharacter_c* target, rpgCast_c* cast);
  // On the caster: the spell's range, its magic damage when the spell adds it, the attack bonus
  // passes, then the table's attack modifiers. False when the spell deals no damage.
  bool GetCastDamageRange(rpgDamageRecord_t* min, rpgDamageRecord_t* max, rpgCast_c* cast);
  // On the caster (none for a cast without one): the attack bonus passes into the bonus records,
  // cleared when one refuses.
  static void CollectAttackBonus(rpgCharacter_c* caster, const rpgDamageRecord_t& min,
                                 const rpgDamageRecord_t& max, rpgDamageRecord_t* bonusMin,
                                 rpgDamageRecord_t* bonusMax, rpgCast_c* cast);
  // On the caster: the weapon hit's roll, a critical physical channel, no channel below 0.
  bool ComputeWeaponHitDamage(rpgCharacter_c* target, rpgCast_c* cast, rpgDamageRecord_t* record);
  // A rolled record reaches this character: defence, resistances, the defence adds, vulnerability
  // and absorption, the miss shown, the hit vetoes; then the direct damage in the name of the
  // caster (its summoner for a summoned one) and the cast's damage-done notice. False for the dead
  // and for a vetoed hit.
  bool ApplyDamageRecord(rpgDamageRecord_t& record, rpgCast_c* cast);
  void CollectDefenceAdds(rpgCast_c* cast, rpgDamageRecord_t* record);
  void CollectVulnerability(rpgCast_c* cast, float* vulnerability);
  bool FinishDamage(rpgCast_c* cast, const float* vulnerability, rpgDamageRecord_t* record);
  // A final record taken from health, only while the game runs: the survival cut (protect), one
  // NET_MSG_DAMAGE_INSTANT per channel above 0, the last attacker, the "hit" event and, at 0
  // health, death (once per life, however the event went). False for the dead and outside play.
  bool DamageDirect(const rpgDamageRecord_t& record, rpgCharacter_c* killer, bool protect);
  // Death: the clients told, team, summoner and generator let go, the "die" events, drops and the
  // corpse of a non-party character, the countdown of a party character.
  void Die();
  // The drops of a death: each inventory item dropped or destroyed by the drop chance (plus the
  // bonus), then the money, by class.
  void DropInventoryOnDeath(float bonus);
  // Money to the ground as an item of "money"; unless forced only when the drop roll allows it.
  void DropMoney(int32_t amount, bool force);
  // The items of the table's death list, on a first death unless HERO or STORYHERO.
  void GenerateDeathItems();
  // The drop chance by level (plus the bonus), within 0..1; the drop roll on its own state.
  float DropChance(float bonus) const;
  static float DropRoll();
  static void SetDropRollState(uint32_t state);
  // A cast of the spell at the level with no checks at all, performed at the target; its result.
  bool ProduceCast(rpgSpell_c* spell, float level, rpgCharacter_c* target, const D3DXVECTOR4& castPosition,
                   const D3DXVECTOR4& targetPoint);
  // First sight of a character-table or item-table row by a party character: true when new (the
  // clients told; an item only when asked).
  bool SeeCharacter(int32_t row);
  bool SeeItem(int32_t row, bool tell);
  // Its team slot (-1 none).
  int32_t GetTeam() const { return m_iTeamEntry; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  String_T<32> m_szName;
  uint8_t m_bPartyCharacter = 0;
  ReplicateBehaviorStore_t m_BehaviorStore;  // the client's "clientcharacter" chunk body, raw
  int32_t m_iOwner = -1;
  float m_fHealthRegeneration = 0.1f;  // per second
  float m_fManaRegeneration = 0.1f;

  int32_t m_iRecord = -1;  // of the character table
  int32_t m_iClass = 0;
  int32_t m_iExperienceBonus = 0;  // per cent
  uint8_t m_bDeleted = 0;
  uint32_t m_uSeenKinds = 0;     // the classes of the characters it clicked, one bit each
  int32_t m_iTradePartner = -1;  // -1 free
  double m_dRestockMark = 1.0;   // -1: a trader's goods are renewed at its next trade request
  String256_c m_szLastItemText;  // of AddItem
  int32_t m_iRecalculations = 0;
  int32_t m_iEquipmentRefreshes = 0;
  int32_t m_iRequirementChecks = 0;
  int32_t m_iLearnableRefreshes = 0;
  int32_t m_iTeamKind = 0;
  // A script shows its life bar; the clients decide what that shows.
  uint8_t m_bLifeBar = 0;
  // The pages of the user interface a script opened to it (one bit each).
  uint32_t m_uUiPages = 0;
  // A script keeps it simulated by a client wherever the party is (IsAlwaysActive).
  uint8_t m_bAlwaysActive = 0;
  // Shown on the minimap until a script hides it: the clients' senses see only characters shown
  // there.
  uint8_t m_bOnMinimap = 1;
  // The colour a server script gave it (ARGB; 0 none).
  uint32_t m_uScriptColour = 0;
  int32_t m_aiVariations[kRpgVariations] = {};
  int32_t m_iVariationCount = 0;

  GameServer_c* m_pServer = nullptr;             // the game server that numbered it; it releases the id
  int32_t m_iSpawnplace = -1;                    // of its world, when it enters it: -1 not chosen, -2 placed
  ServerQueuedObject_c* m_pGenerator = nullptr;  // the generator that made it, a reference; null none
  uint8_t m_bSkipEnterEvent = 0;                 // read from a save: the next enter event is skipped once
  uint8_t m_bPendingAnnounce = 0;                // waits to be announced to the clients of a world being made
  uint8_t m_bOwnerFixed = 0;                     // the owning client is not chosen again
  uint8_t m_bGameOver = 0;                       // its death timer's end ends the game
  int32_t m_iLastAttacker = -1;                  // the id of the last character that damaged it
  double m_dSinceReplicated = std::numeric_limits<double>::max();
  // The stat points spent on each base stat, in the order LUC, STR, CON, INT, DEX, PER.
  float m_afAddedStats[kRpgStats] = {};
  // Entered a world; inventory, equipment, learned spells, attached effects, spell-book points
  // and level changed.
  uint8_t m_abChangeFlags[7] = {};
  float m_fSurvivalTimer = 0.0f;
  int32_t m_iLevelUps = 0;
  uint32_t m_uLife = 0;  // counts its deaths: a death inside a hit is not died again by the hit
  // The attached effects on it: the head of its binding records, walked by m_pNextCharacter.
  rpgCastIntersect_t* m_pCastIntersects = nullptr;
  // The server scripts' handlers of its events; they end with it.
  EventHandlerList_c m_ScriptHandlers;
};

// The rules' factory of a server character: a character of the table's name set up with the
// quest key, the game server's difficulty as its level shift, the level as its level bonus, the
// lifetime and the set-up flag; numbered by the game server when asked, its summoner's passive
// hooks and count applied. Null, nothing numbered or kept, when the table has neither the name
// nor "default", or when the id table is full.
rpgCharacter_c* CreateServerCharacter(GameServer_c* server, const char* techName, const char* questKey,
                                      rpgCharacter_c* summoner, bool assignId, float level, float lifetime,
                                      bool setupFlag);
// What the tables give a new character: its summoner's count (its passive spells' summon hooks
// are the modifier passes'), the spells its record's "Spells" names at their levels (each name
// found through the spell links; a name no spell carries gives nothing), all seven change flags,
// its characteristics recomputed, its geometry entry (none when absent or deleted) and its box.
// False for a character without its record.
bool SetupFromTables(rpgCharacter_c* summoner, rpgCharacter_c* character);
// The factory "rpgCharacter_c" of the saved form.
Serializer_c* rpgCharacterSerializer();
// Files the character under its quest key among the game server's named characters; a full table
// is warned of. False without a key or when the name is taken.
bool RegisterNamedCharacter(GameServer_c* server, rpgCharacter_c* character);
