// NPC_Rpg.h -- the role-playing layer of every client character: the animated actor with its
// role-playing data, selected spell and spell set, summon bookkeeping and floating damage numbers.
//
// The role-playing data (rpgCharacterInfo_c, with its spell delays and statistics) belongs to the
// rules layer above this one, which implements CharacterRpgData_i and makes it through the factory
// link of g_CharacterLinks; the character owns the data it is given and deletes it with itself.
// This layer is never made on its own: NPC_Physic_c and NPC_c build on it. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "scene/TesselAnimatedActor.h"

class GameReplicate_c;
class NPC_c;
class Serializeable_c;

// The spell pages and the spells of a page of the spell tables.
constexpr int32_t kCharacterSpellPages = 16;
constexpr int32_t kCharacterSpellsPerPage = 32;

class CharacterRpgData_i {
 public:
  virtual ~CharacterRpgData_i() = default;
  // The "server" chunk: the data's delta, then the spell delays, then the statistics.
  virtual bool ReplicateRpgInfo(GameReplicate_c* replicate) = 0;
  // The data differs from what it sent last.
  virtual bool WasRpgChanged() = 0;
  // Fills the data for the character table's record of the key (or its "default" one), with the
  // quest record of the literary key and the creator's values; false when neither record exists.
  virtual bool SetupInfo(const char* key, const char* literaryKey, float levelShift, float lifetime,
                         bool setupFlag, float levelBonus) = 0;
  // The character's place and facing, which the data replicates, taken before each write.
  virtual void SetReplicatedPlace(const D3DXVECTOR4& position, const D3DXVECTOR4& direction) {}
  // Back to the values of a new character.
  virtual void Reset() = 0;
  // False when an action of the kind and cost needs ammunition the equipped ranged weapon cannot
  // use (a ranged attack, kind 5, of a positive cost).
  virtual bool CheckAmmo(int32_t kind, float cost) = 0;
  // The running spell delays advance by the time.
  virtual void AdvanceDelays(double dt) = 0;
  virtual float GetHealth() const = 0;
  virtual void SetHealthValue(float health) = 0;
  // The multiplier of movement speed the rules give (slows and hastes); 1 for none.
  virtual float GetSpeedFactor() const = 0;
  // Seconds until the character may call out again; 0 when it may.
  virtual float GetVoiceCooldown() const = 0;
  virtual void SetVoiceCooldown(float seconds) = 0;
  // RpgStrToAlignment's values: 0 good, 1 evil, 2 neutral, 3 chatter.
  virtual int32_t GetAlignment() const = 0;
  // The stored data of a save, both ways: its record's key (the record, or "default", must exist
  // when read) and values; values read outside their ranges are taken at the nearest end (a value
  // that is no number as the low end), a level that is no number fails the stream.
  virtual void TransferSaved(Serializeable_c& stream) = 0;
  // Whether SetupInfo found the character table's record, and the record's never-pushed switch.
  virtual bool HasRecord() const = 0;
  virtual bool RecordHasNoKnockback() const = 0;

  // What the AI's scheduling and senses read of the data; a character without rules data lives
  // with full health and never times out.
  virtual float GetMaxHealth() const { return 1.0f; }
  // The mana, level and scariness the debug view shows.
  virtual float GetMana() const { return 0.0f; }
  // The maximum mana and what health and mana regain per second (the party's rest time).
  virtual float GetMaxMana() const { return 0.0f; }
  virtual float GetHealthRegeneration() const { return 0.0f; }
  virtual float GetManaRegeneration() const { return 0.0f; }
  // The perk points not yet spent.
  virtual int32_t GetPerkPoints() const { return 0; }
  // The character's purse.
  virtual int32_t GetMoney() const { return 0; }
  virtual float GetLevel() const { return 0.0f; }
  virtual float GetScariness() const { return 0.0f; }
  // Seconds of life left to a timed character.
  virtual float GetLifeTime() const { return 3.4028235e38f; }
  // Raised from the dead once (a raised corpse is never raised again).
  virtual bool IsRaised() const { return false; }
  virtual void SetRaised(bool raised) {}
  // The remaining life time, in seconds.
  virtual void SetLifeTime(float seconds) {}
  // The "Class" and "Strategy" values of its character-table record.
  virtual int32_t GetRpgClass() const { return 0; }
  // Whether the character is marked when highlighted, and the two colours that replace its mark
  // colour when set (0: not set), the first winning.
  virtual bool HasMarkHighlight() const { return false; }
  virtual uint32_t GetMarkColourOverride(int32_t which) const { return 0; }
  virtual int32_t GetStrategy() const { return 0; }
  // A member of a player's party.
  virtual bool IsPartyMember() const { return false; }
  // The record's vision range by day or by night.
  virtual float GetVisionRange(bool night) const { return 16.0f; }
  // The record marks the character as one that follows the party: it is placed within sight of
  // the active member.
  virtual bool IsPartyFollower() const { return false; }
};

// A part of a damage record: an amount and its flags (bit 0: the marked kind of damage).
struct CharacterDamagePart_t {
  float m_fAmount = 0.0f;
  uint32_t m_uFlags = 0;
};
// The damage kinds of a damage record.
constexpr int32_t kCharacterDamageParts = 7;
struct CharacterDamage_t {
  CharacterDamagePart_t m_aParts[kCharacterDamageParts];
};

class NPC_Rpg_c : public TesselAnimatedActor_c {
 public:
  // The actor of the instance (taken over; null for a character without a body yet).
  NPC_Rpg_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass);
  ~NPC_Rpg_c() override;
  NPC_Rpg_c(const NPC_Rpg_c&) = delete;
  NPC_Rpg_c& operator=(const NPC_Rpg_c&) = delete;

  // The replication timer, the damage numbers, the role-playing delays and the last position.
  void Update(double dt) override;

  // The client's "server" chunk; false without role-playing data.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) {
    return m_pRpgData && m_pRpgData->ReplicateRpgInfo(replicate);
  }
  // The role-playing health; 0 without data.
  float GetHealth() const { return m_pRpgData ? m_pRpgData->GetHealth() : 0.0f; }
  bool IsLiving() const { return GetHealth() > 0.0f; }
  // Sets the health only while the character lives.
  virtual void SetHealth(float value);
  // Each part of the damage goes to the marked accumulator when its flag bit 0 is set, else to
  // the plain one; the numbers show from NPC_Rpg_c::Update.
  virtual void AccumulateDamage(const CharacterDamage_t& damage);
  // The summoned characters that live: a summon arrived (the production request answered) or died.
  virtual void OnSummonAdded();
  virtual void OnSummonDied();
  // A moving mover met one of the character's collision spheres and stopped for the frame;
  // carried: the way the mover would have taken the point the character stands on. A mover that
  // pushes the characters it meets moves a living one along by that way's level part (the ground
  // keeps its height); one that does not leaves it where it stands.
  virtual void OnMoverContact(SceneObject_c* mover, bool pushes, const D3DXVECTOR4& carried);
  // The spell set: the spells the character has, by page and index.
  void AddSpell(int32_t page, int32_t index);
  void RemoveSpell(int32_t page, int32_t index);
  bool HasSpell(int32_t page, int32_t index) const;
  // Selects (on) or clears the selected spell; a page or index outside the tables changes nothing.
  virtual void SetSpell(int32_t page, int32_t index, bool on);
  bool HasSelectedSpell() const { return m_aiSelectedSpell[0] >= 0 && m_aiSelectedSpell[1] >= 0; }

  // The character asks the server to cast the spell of (page, index) on the target (or at the to
  // point without one), from the from point. False for no spell there, a character another client
  // simulates, or while casting is disabled; unless forced, also when the rules refuse the cast
  // now, when the target is not one the spell takes (without a target: a to point at the origin),
  // or when the spell's own test refuses the target. Not animated, the request goes at once (instant
  // and second are its two flags) and its sending is the answer. Animated and not forced, the cast
  // animation must start: the request waits for its hit frame as the pending cast. Animated and
  // forced, the request goes at once (instant for a weapon attack) and the animation plays after.
  bool StartCast(int32_t page, int32_t index, NPC_c* target, bool forced, bool animated, bool instant,
                 bool second, const D3DXVECTOR4& from, const D3DXVECTOR4& to);
  // The pending cast is made (at the cast animation's hit frame): its request goes unless it went
  // already, and it is forgotten, its target let go. Whether a request went.
  bool PerformPendingCast();
  bool HasPendingCast() const { return m_PendingCast.m_iPage >= 0; }
  // The cast of (page, index) is prepared as its animation starts: what shows of it.
  virtual void StartCastEffects(int32_t page, int32_t index) {}
  // Forgets the pending cast, letting its target go.
  void ClearPendingCast();
  // The replication timer in milliseconds.
  int32_t GetReplicationMilliseconds() const;

  // The stored role-playing part: the actor's part, the replicated position and the replication
  // timer, then the spell selection and the summons.
  static void Serialize(Serializeable_c& stream, NPC_Rpg_c* object);

  // The four-character code of the cast animation of a spell kind, and of a cast stage.
  static uint32_t CastAnimationOfKind(int32_t kind);
  static uint32_t CastAnimationOfStage(int32_t stage);

  // A cast the character's animation makes at its hit frame; page -1 when there is none.
  struct PendingCast_t {
    int32_t m_iPage = -1;
    int32_t m_iIndex = -1;
    NPC_c* m_pTarget = nullptr;  // holds a reference
    D3DXVECTOR4 m_vFrom{0.0f, 0.0f, 0.0f, 1.0f};
    D3DXVECTOR4 m_vTo{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t m_bForced = 0;
    uint8_t m_bInstant = 0;
    uint8_t m_bSecond = 0;
    uint8_t m_bSent = 0;  // a forced cast's request went with its start
  };

  CharacterRpgData_i* m_pRpgData = nullptr;  // owned
  int32_t m_aiSelectedSpell[2] = {-1, -1};   // page, index; -1 none
  GrowArray_T<uint32_t, 16> m_SpellSet;      // page << 16 | index
  double m_dReplicationTimer = 0.0;
  // Seconds until the next damage number may show: 0 at first, so the first damage shows.
  double m_dDamageDisplayTimer = 0.0;
  float m_afDamageAccumulators[2] = {};  // the marked kind, the plain kind
  int32_t m_iSummonCount = 0;
  uint8_t m_bProduceRequested = 0;
  uint8_t m_bCastingDisabled = 0;
  uint8_t m_bNetworkManaged = 0;  // another client simulates it
  uint8_t m_bMoving = 0;          // the role-playing part's moving flag, saved with the character
  D3DXVECTOR4 m_vLastPosition{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vNetPosition{0.0f, 0.0f, 0.0f, 1.0f};  // the replicated position

 protected:
  // Shows the accumulators' numbers once the display timer ran out.
  void ShowDamageNumbers();
  // The cast animation of the spell's kind starts (the request then waits for its hit frame);
  // whether it did. A character without animations has none.
  virtual bool StartCastAnimation(int32_t page, int32_t index, int32_t kind) { return false; }
  // The cast animation of a forced cast, whose request went already.
  virtual void PlayCastAnimation(int32_t page, int32_t index, int32_t kind) {}
  // Runs the client's copy of the spell delays down by dt (the concrete character holds it).
  virtual void AdvanceSpellDelays(double dt) {}
  // NET_MSG_REQUEST_CAST for the cast; false for a character another client simulates or
  // without a game client.
  bool SendCastRequest(const PendingCast_t& cast);
  PendingCast_t m_PendingCast;
  // The network id the floating numbers name; 0xFFFFFFFF here, the character's in NPC_c.
  virtual uint32_t GetFloatingTextId() { return 0xFFFFFFFFu; }
};
