// hxSpell.h -- the client's spell types and their table by page and index, with the attached
// effects and projectiles the network handlers drive.
//
// A spell type owns its information; the table holds the types from their registration
// (spells/SpellRegistry.h) to its end. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxProjectile.h"
#include "spells/rpgSpellInfo.h"

class NPC_c;
class hxCast_c;
class hxSpell_c;
class SceneObject_c;
class Serializeable_c;

// A spell type: how the client shows a spell (effects, projectiles, stunts, the effect a cast
// leaves on a character) over the spell's information, which it owns. A character, target or scene
// object may be none wherever one is taken.
class hxSpell_c {
 public:
  // Over the information (taken over); null gives plain information: no kind, no place, an empty
  // record.
  explicit hxSpell_c(rpgSpellInfo_c* info = nullptr);
  virtual ~hxSpell_c();
  hxSpell_c(const hxSpell_c&) = delete;
  hxSpell_c& operator=(const hxSpell_c&) = delete;

  // Shows the cast at the target: its cast effects, then its touch effects on the target. The point
  // is where the cast goes: the target's box centre, else the cast's target position.
  virtual void Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point);
  // Whether the caster may cast the spell at the target: always here.
  virtual bool IsUsableOn(NPC_c* caster, NPC_c* target) const { return true; }
  // The cast touched the victim.
  virtual void ApplyToVictim(NPC_c* victim, hxCast_c* cast) {}
  // Each frame of an attached effect that holds the cast.
  virtual void UpdateAttached(hxCast_c* cast, float timeStep, hxAttachedCast_c* effect) {}
  // The effect the cast leaves on the character (which may be none): a plain attached effect here;
  // null when none could be made.
  virtual hxAttachedCast_c* CreateAttachedCast(hxCast_c* cast, NPC_c* character);
  virtual void OnMemorize(NPC_c* character, bool flag) {}
  virtual void SwitchOn(int32_t bookLevel, NPC_c* character) {}
  virtual void SwitchOff(int32_t bookLevel, NPC_c* character) {}
  // The server could not apply the cast: runs after Apply.
  virtual void ApplyAtPoint(hxCast_c* cast, NPC_c* victim, const D3DXVECTOR4& point) {}
  // The first five "effect_buff" effects ride on the object for the seconds (0 keeps each
  // template's own), ending with the reference object when one is given; nothing without an object.
  virtual void PlayBuffEffects(SceneObject_c* object, double seconds, SceneObject_c* reference);
  // The first five "effect_cast" effects ride on the cast's caster; nothing without one.
  virtual void PlayCastEffects(hxCast_c* cast);
  // The first five "effect_touch" effects ride on the target; nothing without one.
  virtual void PlayTouchEffects(hxCast_c* cast, SceneObject_c* target);

  rpgSpellInfo_c* m_pInfo;  // owned, never null
};

// The client spell table: sixteen pages, each as long as its page of spells (284 slots). A place
// outside a page (and -1) holds no spell. Empty until the spells are registered.
//
// The type at [page][index], or null.
hxSpell_c* SpellTableGet(int32_t page, int32_t index);
// The same with its arguments the other way round.
inline hxSpell_c* SpellGetByIndex(int32_t index, int32_t page) { return SpellTableGet(page, index); }
// Files the type at its information's page and index; false outside the table or on a taken place.
bool SpellTableRegister(hxSpell_c* spell);
// Every slot holds the value (null empties the table; the types are not deleted).
void SpellTableFill(hxSpell_c* value);
inline void SpellTableClear() { SpellTableFill(nullptr); }
// Points the table's sixteen page entries at their arrays; runs before any module starts and may
// run again.
void SpellTableInitPages();
// The information of the type at [page][index], or null: the client table's information getter.
const rpgSpellInfo_c* SpellGetInfo(int32_t page, int32_t index);
// The first type, page by page and index by index, whose tech name is the name lower-cased (cut to
// 255 characters); null for none.
hxSpell_c* SpellFindByName(const char* name);
// A spell type pointer in a stream as its page and index (4 bytes each; -1 and -1 for none).
// Reading a place outside the table, or an empty slot, gives none and sets the stream's error; a
// stream that ends gives none. False when the stream fails or the place is refused.
bool SerializeSpellRef(hxSpell_c*& spell, Serializeable_c& stream);

// Fills the role-playing data's spell links (rpg/RpgSpellLinks.h) with the spells' information: a
// spell by place through the installed getter (the spell table's until another is installed), its
// place and flags, its mana cost and delay pairs at a level, whether a character may learn it and
// its access level.
void RpgSpellLinksInstall();
