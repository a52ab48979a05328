// SpellInfoPages.cpp -- the one list of the pages' information tables, in registration order.
#include <iterator>

#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoCrow.h"
#include "spells/SpellInfoEarth.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoFire.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoSkill.h"
#include "spells/SpellInfoSteampunk.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWater.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/SpellInfoWolf.h"

// Gathers the pages' separate tables into one array that code can walk without naming any school.
// Position is registration order, not page number: air stands first yet is page 2, so a search
// must compare m_iPage, as SpellInfoRowAt does.
const SpellInfoPage_t* const kSpellInfoPages[] = {
    &kSpellInfoPageAir,
    &kSpellInfoPageCat,
    &kSpellInfoPageBear,
    &kSpellInfoPageFighter,
    &kSpellInfoPagePerk,
    &kSpellInfoPageWolf,
    &kSpellInfoPageEarth,
    &kSpellInfoPageFire,
    &kSpellInfoPageCrow,
    &kSpellInfoPageSteampunk,
    &kSpellInfoPageSkill,
    &kSpellInfoPageTel,
    &kSpellInfoPageWater,
    &kSpellInfoPageUnofficial,
    &kSpellInfoPageWeapon,
    &kSpellInfoPageVictor,
};
// The header declares the array without a bound, so its size can be taken only here, where the
// initializer is visible. A table added to the list is counted by itself.
const int32_t kSpellInfoPageCount = static_cast<int32_t>(std::size(kSpellInfoPages));
