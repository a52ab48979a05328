// rpgCast.h -- a cast in progress on the game server: which spell behaviour is cast, by whom, at
// which level and time of day, from where and in whose name; its performance, its announcement to
// the clients (one client manages what the cast delivers), the casts it produces and its saved form.
//
// A record is reference counted and starts with one reference held by its maker; the projectiles,
// stunts and attached effects a spell makes hold more. It holds a reference on its caster. A record
// that lives on the stack or inside another object is made not owned: its last release does not free
// it. Main thread only (the game server's frame and message handling).
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "platform/d3dx/D3DXMath.h"

class Serializer_c;
class Serializeable_c;
class ServerWorld_c;
class rpgCharacter_c;
class rpgSpell_c;
struct BoundingSphere_t;
struct rpgDamageRecord_t;

// The kinds of a cast announcement: applied, touched a character (area spells), an attached effect
// made, the Apply failed.
enum RpgCastKind_t : int32_t {
  RPG_CAST_APPLIED = 0,
  RPG_CAST_TOUCHED = 1,
  RPG_CAST_ATTACHED = 2,
  RPG_CAST_FAILED = 3,
};

// The time of day a cast takes where no game server tells one.
constexpr int32_t kRpgCastDefaultTimeOfDay = 2;

// What a cast of the server and a cast of the client share: the spell, its level and delay, where it
// starts, the spell that produced it, the time of day and the caster (a reference held, or none).
template <typename Spell_t, typename Character_t>
class rpgCastInfo_c : public ComObject_c {
 public:
  rpgCastInfo_c() = default;
  rpgCastInfo_c(const rpgCastInfo_c&) = delete;
  rpgCastInfo_c& operator=(const rpgCastInfo_c&) = delete;

  Spell_t* m_pSpell = nullptr;  // not owned
  float m_fLevel = 0.0f;
  float m_fDelay = 0.0f;  // set by a begun cast
  D3DXVECTOR3 m_vPosition = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  int32_t m_iParentPage = -1;  // the spell that produced the cast; -1 none
  int32_t m_iParentIndex = -1;
  float m_fSpare = 0.0f;      // saved with the record; nothing reads it
  int32_t m_iTimeOfDay = -1;  // 0..5; -1 in a fresh record
  Character_t* m_pCaster = nullptr;
};

// The length of the weapon and ammunition names a record keeps.
constexpr int32_t kRpgCastItemName = 64;

class rpgCast_c : public rpgCastInfo_c<rpgSpell_c, rpgCharacter_c> {
 public:
  using Visit_t = void (*)(rpgCharacter_c* character, rpgCast_c* cast, void* context);

  rpgCast_c(ServerWorld_c* world, bool notOwned);
  // Releases the caster.
  ~rpgCast_c() override;
  // The last release frees the record unless it is not owned.
  void Destroy() override;
  // The factory "rpgCast_c".
  virtual Serializer_c* GetSerializer();

  // The previous caster is let go; caster, spell and time of day are kept. With a caster and a spell
  // the level is the caster's learned level of it (0 without a spell book). The names of the caster's
  // first weapon and first ammunition item are kept, empty without.
  void Setup(int32_t timeOfDay, rpgSpell_c* spell, rpgCharacter_c* caster);
  // The behaviour's precondition, then its Apply at the target (a reference held meanwhile) and the
  // announcement (kind 0, or 3 when Apply failed); Apply's result. A refused precondition is silent.
  bool Perform(rpgCharacter_c* target, const D3DXVECTOR4& point);
  // A further cast of the spell in the name of this record's caster, at the caster's learned level
  // of it (the record's own without a caster), performed at the target and let go. False for no
  // spell or a level of 0 or less; true whatever the performance gave.
  bool ProduceSubCast(rpgSpell_c* spell, rpgCharacter_c* target, const D3DXVECTOR4& position,
                      const D3DXVECTOR4& point);
  // The weapon and ammunition names.
  const char* GetWeaponName() const { return m_szWeapon; }
  const char* GetAmmunitionName() const { return m_szAmmunition; }
  // The world's game server's time of day, 2 without a world or a server.
  static int32_t TimeOfDayOf(const ServerWorld_c* world);

  // Up to 128 server characters of the cast's world whose bounds meet the sphere: each announced as
  // touched at its position, then the visit.
  static void ForEachCharacterInSphere(const BoundingSphere_t& sphere, rpgCast_c* cast, Visit_t visit,
                                       void* context);
  // Each living character of the caster's owning client outside the party exclusion gets the cast
  // attached; none without a caster or an owner.
  static void AttachToParty(rpgCast_c* cast);
  // A cast nobody casts (traps): a castable spell at the level, performed at the target; its result.
  static bool CastWithoutCaster(ServerWorld_c* world, rpgSpell_c* spell, float level, rpgCharacter_c* target,
                                const D3DXVECTOR4& position, const D3DXVECTOR4& point);
  // The cast's damage reached the target: the behaviour's damage-done hook, then, unless it missed,
  // NET_MSG_CAST_DAMAGE_DONE to every playing client.
  static void OnDamageDone(rpgCast_c* cast, const rpgDamageRecord_t& damage, rpgCharacter_c* target);
  // The cast's level when it is a cast of the spell, else 0.
  static float LevelIfSpell(const rpgCast_c* cast, const rpgSpell_c* spell);
  // A saved record comes back with the references its holders had.
  void SetRefCount(uint32_t count) { m_uRefCount = count; }

  uint8_t m_bSpare = 0;  // saved with the record; nothing sets it
  uint8_t m_bNotOwned = 0;
  char m_szWeapon[kRpgCastItemName] = {};
  char m_szAmmunition[kRpgCastItemName] = {};
  ServerWorld_c* m_pWorld = nullptr;  // not owned
};

// NET_MSG_CAST_CREATE for the cast at the target (none: -1) and point, of the kind: filled and sent
// with the copy flag clear to the client that manages the cast, then with it set to the others on
// the cast's world. No managing client: a warning and nothing sent.
void RpgCastNotifyClient(rpgCast_c* cast, rpgCharacter_c* target, int32_t kind, const D3DXVECTOR4& point);
// The client that manages the cast's delivered objects: a client in game on the cast's world, or
// -1 for none.
int32_t RpgCastManagingClient(const rpgCast_c* cast);
// The factory of the saved records.
Serializer_c* rpgCastSerializer();
