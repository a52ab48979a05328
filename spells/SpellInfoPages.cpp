// SpellInfoPages.cpp -- the one list of the pages' information tables, in registration order.
#include <iterator>

#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoSteampunk.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"

// A page not yet written keeps its place in the order as a comment.
const SpellInfoPage_t* const kSpellInfoPages[] = {
    &kSpellInfoPageAir,
    // cat
    // bear
    // fighter
    &kSpellInfoPagePerk,
    // wolf
    // earth
    &kSpellInfoPageFire,
    &kSpellInfoPageCrow,
    &kSpellInfoPageSteampunk,
    // skills
    // Tel
    &kSpellInfoPageWater,
    &kSpellInfoPageUnofficial,
    &kSpellInfoPageWeapon,
    &kSpellInfoPageVictor,
};
const int32_t kSpellInfoPageCount = static_cast<int32_t>(std::size(kSpellInfoPages));
