// hxSpell.h -- the spell types of the spell table, by page and index, with the operations the
// network handlers call on spells, casts and projectiles.
//
// The spells of each school are still to come: the base types here do nothing, and the table's
// sixteen pages hold what is registered in them. Types are owned by whoever registers them and
// outlive the table's use. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "core/Memory.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"
#include "spells/rpgSpellInfo.h"

class NPC_c;
class hxCast_c;
class hxSpell_c;

constexpr int32_t kSpellPages = 16;
constexpr int32_t kSpellsPerPage = 32;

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

// A spell type over its information, which it owns. The victim or character may be none where it
// says so.
class hxSpell_c {
 public:
  // Over plain information: no kind, no place, an empty record.
  hxSpell_c();
  // Over the information of the spell's own class, which must not be null.
  explicit hxSpell_c(rpgSpellInfo_c* info);
  virtual ~hxSpell_c() = default;
  hxSpell_c(const hxSpell_c&) = delete;
  hxSpell_c& operator=(const hxSpell_c&) = delete;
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

 private:
  std::unique_ptr<rpgSpellInfo_c> m_pOwnedInfo;

 public:
  rpgSpellInfo_c& m_Info;  // the owned information
};

// The spell table of sixteen pages: the type at [page][index], or null (also for -1 and every
// other place outside the table).
hxSpell_c* SpellTableGet(int32_t page, int32_t index);
// Files the type at its information's page and index; false outside the table or on a taken place.
bool SpellTableRegister(hxSpell_c* spell);
void SpellTableClear();

// The information of the type at [page][index], or null: the spell table's information getter.
const rpgSpellInfo_c* SpellTableInfoGet(int32_t page, int32_t index);

// Fills the role-playing data's spell links (rpg/RpgSpellLinks.h) with the spells' information: a
// spell by place through the installed getter (the spell table's until another is installed), its
// place and flags, its mana cost and delay pairs at a level, whether a character may learn it and
// its access level.
void RpgSpellLinksInstall();
