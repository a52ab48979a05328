// ServerSpellMembers.h -- how a spell gets a server behaviour of its own: a behaviour template over
// the spell's information class, and the member tables from which the server spell table takes
// the behaviour of each spell they list.
//
// A behaviour's rules are a class over rpgSpell_c that takes its information in its constructor;
// rpgSpellOver_T<Rules, Info> is those rules over a new object of the spell's own information
// class, so one set of rules serves every spell of its family, each with its own constants. The
// families name their templates after the rules, e.g.
//   template <class Info> using rpgSpell_Instant_Damage_c = rpgSpellOver_T<rpgInstantDamageSpell_c, Info>;
// A member table is an array of makers, one per spell:
//   &ServerSpellMake_T<rpgSpell_Instant_Damage_c<rpgSpellInfo_water_whip_c>>,
//   ServerSpellMember_T<rpgSpell_Victor_Storm_c, rpgSpellInfo_victor_storm_c>,
// The information a maker builds names the spell's place, so a row cannot file a behaviour in the
// wrong place; a spell no table lists keeps the plain rpgSpell_c. Main thread only.
#pragma once
#include <cstdint>

#include "spells/rpgSpell.h"

template <class Rules, class Info>
class rpgSpellOver_T : public Rules {
 public:
  rpgSpellOver_T() : Rules(new Info) {}
};

// A new behaviour of a spell, which owns the new information object it made.
using ServerSpellMake_t = rpgSpell_c* (*)();

template <class Behaviour>
rpgSpell_c* ServerSpellMake_T() {
  return new Behaviour;
}

// The row of a spell whose rules are a plain class (no template of their own).
template <class Rules, class Info>
constexpr ServerSpellMake_t ServerSpellMember_T = &ServerSpellMake_T<rpgSpellOver_T<Rules, Info>>;

// The members of one family of spells.
struct ServerSpellMemberTable_t {
  const ServerSpellMake_t* m_pRows;
  int32_t m_iCount;
};

// The families' tables, each beside its rules.
extern const ServerSpellMemberTable_t kServerSpellMembersDirectDamage;
extern const ServerSpellMemberTable_t kServerSpellMembersStrikes;
extern const ServerSpellMemberTable_t kServerSpellMembersGiving;
extern const ServerSpellMemberTable_t kServerSpellMembersProjectiles;

// Every member table SpellServerRegisterAll reads.
extern const ServerSpellMemberTable_t* const kServerSpellMemberTables[];
extern const int32_t kServerSpellMemberTableCount;
