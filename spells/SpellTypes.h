// SpellTypes.h -- which client spell type shows each spell: the spells with a type of their own are
// listed by place with a maker that builds the type over the spell's information and sets the
// type's own fields (effect names, projectile lifetime); every other spell is a plain hxSpell_c.
#pragma once
#include <cstdint>

class hxSpell_c;
class rpgSpellInfo_c;

// Builds the client type of the spell over its information (taken over).
using SpellTypeMake_t = hxSpell_c* (*)(rpgSpellInfo_c* info);

// One spell with a type of its own.
struct SpellTypeRow_t {
  int32_t m_iPage;
  int32_t m_iIndex;
  SpellTypeMake_t m_pfnMake;
};

// The maker of a type with no fields of its own.
template <class Type>
hxSpell_c* SpellTypeMake_T(rpgSpellInfo_c* info) {
  return new Type(info);
}

// The client type of the spell whose information this is (taken over; deleted with the type): the
// listed type of its place, else a plain hxSpell_c. Null information gives null.
hxSpell_c* SpellTypeMake(rpgSpellInfo_c* info);
