// hxSpell.h -- the spell types of the spell table, by page and index, with the operations the
// network handlers call on spells, casts and projectiles.
//
// The spells of each school are still to come: the base types here do nothing, and the table's
// sixteen pages hold what is registered in them. Types are owned by whoever registers them and
// outlive the table's use. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class hxCast_c;
class hxSpell_c;

constexpr int32_t kSpellPages = 16;
constexpr int32_t kSpellsPerPage = 32;

// The spell information flag of spells that are switched on and off rather than cast.
constexpr uint32_t kSpellInfoSwitched = 0x1000;

// A spells.csv record's delays at level 1 and level 20 ("delay1" and "delay20").
struct rpgSpellTableRecord_t {
  float m_fDelay1;
  float m_fDelay20;
};

// The kinds of spells as the client's AI scripts see them (their SPELL_TYPE_* globals); the spell
// information classes give their kind by these numbers.
enum rpgSpellType_t : int32_t {
  SPELL_TYPE_CONTACT = 0,
  SPELL_TYPE_HORIZONTAL_ATTACK = 1,
  SPELL_TYPE_VERTICAL_ATTACK = 2,
  SPELL_TYPE_INSTANT_ATTACK = 3,
  SPELL_TYPE_CURSES = 4,
  SPELL_TYPE_DEAD_BODIES = 5,
  SPELL_TYPE_SUMMON = 6,
  SPELL_TYPE_SUMMON_ON_DEAD_BODIES = 7,
  SPELL_TYPE_SHIELD = 8,
  SPELL_TYPE_BLESS = 9,
  SPELL_TYPE_ANTISUMMON = 10,
  SPELL_TYPE_ANTIUNDEAD = 11,
  SPELL_TYPE_PENTAGRAMS = 12,
  SPELL_TYPE_MISCELANEOUS = 13,
  SPELL_TYPE_HEAL = 14,
  SPELL_TYPE_OTHER = 15,
  SPELL_TYPE_COUNT,
};

// The kinds by their script names, in number order.
struct rpgSpellTypeName_t {
  const char* m_pszName;
  rpgSpellType_t m_eType;
};
extern const rpgSpellTypeName_t kRpgSpellTypeNames[SPELL_TYPE_COUNT];

// What the spell table tells of a spell: its tech name (its spells.csv key), flags and place.
struct rpgSpellInfo_c {
  String64_c m_szName;
  uint32_t m_uFlags = 0;  // kSpellInfoSwitched and the others of the spells table
  int32_t m_iPage = -1;
  int32_t m_iIndex = -1;
  rpgSpellTableRecord_t m_Record = {};
};

// An effect attached to a character or a place, filed in the client's attached-cast table. One
// made for a cast holds a reference on it.
class hxAttachedCast_c {
 public:
  explicit hxAttachedCast_c(hxCast_c* cast = nullptr);
  virtual ~hxAttachedCast_c();
  hxAttachedCast_c(const hxAttachedCast_c&) = delete;
  hxAttachedCast_c& operator=(const hxAttachedCast_c&) = delete;
  // The character may be none in each.
  virtual void OnExit(NPC_c* character) {}
  virtual void OnEnter(NPC_c* character) {}
  virtual void OnAttached(NPC_c* character) {}
  virtual void OnDetached(NPC_c* character) {}
  // Overridden per effect.
  virtual void PerformAction(NPC_c* object, const D3DXVECTOR4& position) {}

  hxCast_c* GetCast() const { return m_pCast; }

 private:
  hxCast_c* m_pCast;
};

// A projectile in flight, filed in the client's projectile table. The object may be none in each.
class hxProjectile_c {
 public:
  virtual ~hxProjectile_c() = default;
  virtual void OnHit(NPC_c* object, const D3DXVECTOR4& position, const D3DXVECTOR4& direction) {}
  // Vanish and explode share the body of a hit that finds nothing.
  virtual void Vanish() {}
  virtual void Explode() {}
  virtual void OnFlyBy(NPC_c* object) {}
  virtual void ProduceCast(NPC_c* object, int32_t value, const D3DXVECTOR4& position,
                           const D3DXVECTOR4& direction) {}
};

// A spell type. The victim or character may be none where it says so.
class hxSpell_c {
 public:
  virtual ~hxSpell_c() = default;
  virtual void Apply(hxCast_c* cast, NPC_c* victim) {}
  virtual void ApplyToVictim(NPC_c* victim, hxCast_c* cast) {}
  // The lasting effect of a cast on its victim, or null when the spell leaves none.
  virtual hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast) { return nullptr; }
  virtual void OnMemorize(NPC_c* character, bool flag) {}
  virtual void SwitchOn(int32_t bookLevel, NPC_c* character) {}
  virtual void SwitchOff(int32_t bookLevel, NPC_c* character) {}
  virtual void ApplyAtPoint(hxCast_c* cast, NPC_c* victim, const D3DXVECTOR4& point) {}
  // The buff's effects on the victim for the seconds.
  virtual void PlayBuffEffects(NPC_c* victim, float seconds) {}
  // How long a buff of the cast's first value lasts: the value itself here.
  virtual float BuffDuration(float first) const { return first; }

  rpgSpellInfo_c m_Info;
};

// The spell table of sixteen pages: the type at [page][index], or null (also for -1 and every
// other place outside the table).
hxSpell_c* SpellTableGet(int32_t page, int32_t index);
// Files the type at its information's page and index; false outside the table or on a taken place.
bool SpellTableRegister(hxSpell_c* spell);
void SpellTableClear();

// Fills the role-playing data's spell links (rpg/RpgSpellLinks.h) with the spell table's
// information: a spell's place and flags, its delay pair; no mana cost until the spell data has one.
void RpgSpellLinksInstall();

class rpgSpellTable_c {
 public:
  // The delay at the level: linear from level 1 to level 20 between the record's delays, clamped
  // to the range between the two.
  static float DelayAtLevel(const rpgSpellTableRecord_t& record, float level);
};
