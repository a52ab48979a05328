// ServerSpellMembers.cpp -- the list of the member tables the server spell table reads.
#include "spells/ServerSpellMembers.h"

#include <iterator>

const ServerSpellMemberTable_t* const kServerSpellMemberTables[] = {
    &kServerSpellMembersDirectDamage,
    &kServerSpellMembersStrikes,
    &kServerSpellMembersGiving,
    &kServerSpellMembersProjectiles,
};
const int32_t kServerSpellMemberTableCount = static_cast<int32_t>(std::size(kServerSpellMemberTables));
