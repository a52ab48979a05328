// hxCast.h -- the client's record of a cast the server resolved, and what characters do with
// spells on the client: buffs that a cast leaves on its victim, spells switched on and off, and
// the selection of a character's current spell.
//
// A cast is reference counted, made with a count of 1; it holds a reference on its caster. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class hxAttachedCast_c;
class hxSpell_c;
class Serializer_c;
class Serializeable_c;

class hxCast_c : public ComObject_c {
 public:
  // A copy (the flag set) only shows the cast; this client manages what a cast without it
  // delivers. Level, delay and position 0, no parent, no time of day, no spell, no caster.
  explicit hxCast_c(bool copy = false) : m_bSecondFlag(copy ? 1 : 0) {}
  ~hxCast_c() override;
  hxCast_c(const hxCast_c&) = delete;
  hxCast_c& operator=(const hxCast_c&) = delete;

  // The serializer of "hxCast_c".
  virtual Serializer_c* GetSerializer();
  // Its stored form; reading into none makes a record. A count below 1, a level or position that
  // is no number, a caster or spell that does not resolve, is the stream's error.
  static void Serialize(Serializeable_c& stream, hxCast_c*& cast);
  // A read record takes the count its stream gave.
  void SetRefCount(uint32_t count) { m_uRefCount = count; }

  hxSpell_c* m_pSpell = nullptr;
  NPC_c* m_pCaster = nullptr;                                 // a reference held
  float m_fFirst = 0.0f;                                      // the level
  float m_fSecond = 0.0f;                                     // the delay
  D3DXVECTOR4 m_Point = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);  // the cast position
  int32_t m_iFirst = -1;   // the parent page; -1: the caster plays its cast
  int32_t m_iSecond = -1;  // the parent index
  float m_fValue = 0.0f;
  int32_t m_iLast = -1;  // the time of day
  uint8_t m_bFirstFlag = 0;
  uint8_t m_bSecondFlag = 0;  // set where another client manages what the cast delivers
};

// Binds the cast to the caster (the previous caster's reference released, the new one's taken;
// null for none) and the spell type (null for none) with the last value.
void CastSetSpell(hxCast_c* cast, NPC_c* caster, hxSpell_c* spell, int32_t last);
// The serializer of "hxCast_c" (also spells/hxCast.h's record when none is given to read into).
Serializer_c* hxCastSerializer();

// The cast's spell makes its lasting effect on the victim (holding a reference on the cast) and plays
// its buff effects on the victim for the spell's duration at the cast's level times the effect
// coefficient of its time of day, never below 0. The attached cast, which the caller files; null
// when the cast has no spell or the spell leaves none.
hxAttachedCast_c* CastAttachBuff(hxCast_c* cast, NPC_c* victim);

// The character's book level of the spell, 0 without a spell book.
int32_t SpellBookLevel(NPC_c* character, int32_t page, int32_t index);
// For a switched spell, its on-operation (on) or its off-operation with the character's book
// level; nothing for other spells or none.
void SpellSwitch(NPC_c* character, int32_t page, int32_t index, bool on);
// The character's selected spell becomes the spell (on) or none; nothing without role-playing
// data.
void SetSpell(NPC_c* character, int32_t page, int32_t index, bool on);
// Makes the spell the character's current one: unless it is selected already, NET_MSG_SELECT_SPELL
// off for the old spell (when it had one) and on for the new goes to the server; then SetSpell.
void SelectSpell(NPC_c* character, int32_t page, int32_t index);
