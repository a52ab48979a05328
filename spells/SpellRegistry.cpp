// SpellRegistry.cpp -- the registration of every client spell type, page by page.
#include "spells/SpellRegistry.h"

#include <vector>

#include "core/CsvReader.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "rpg/SpellPages.h"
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
#include "spells/SpellTypes.h"
#include "spells/hxSpell.h"

namespace {
// The types registration filed, which it deletes: the table may hold others that callers filed
// and own.
std::vector<hxSpell_c*> g_Filed;

// A spell with nowhere to live is a fault of the pages' tables, never of data: two rows naming one
// place would leave one spell unreachable, whichever won. The spell goes first, so that a fatal
// error hook that returns to its caller leaks nothing.
[[noreturn]] void RefuseSpell(hxSpell_c* spell) {
  const int32_t page = spell->m_pInfo->m_iPage, index = spell->m_pInfo->m_iIndex;
  const String64_c name(spell->m_pInfo->m_szName.Get());
  delete spell;
  const hxSpell_c* holder = SpellTableGet(page, index);
  if (!holder)
    FatalError("SpellRegister: '%s' names [%d][%d], outside the spell table", name.Get(), page, index);
  FatalError("SpellRegister: [%d][%d] holds '%s' already, '%s' cannot take it", page, index,
             holder->m_pInfo->m_szName.Get(), name.Get());
}

// Builds every spell of the page in its registration order. The slot is the one the constructed
// information names.
void RegisterPage(const SpellInfoPage_t& page) {
  for (int32_t row = 0; row < page.m_iCount; ++row) {
    hxSpell_c* spell = SpellTypeMake(page.m_pRows[row].m_pfnMake());
    if (!SpellTableRegister(spell)) RefuseSpell(spell);
    // Saved references to the type, or to its information, resolve to the objects of this run.
    SerializerRegisterObject(spell);
    SerializerRegisterObject(spell->m_pInfo);
    g_Filed.push_back(spell);
  }
}
}  // namespace

void SpellRegisterSkills() { RegisterPage(kSpellInfoPageSkill); }
void SpellRegisterWater() { RegisterPage(kSpellInfoPageWater); }
void SpellRegisterAir() { RegisterPage(kSpellInfoPageAir); }
void SpellRegisterEarth() { RegisterPage(kSpellInfoPageEarth); }
void SpellRegisterFire() { RegisterPage(kSpellInfoPageFire); }
void SpellRegisterWeapon() { RegisterPage(kSpellInfoPageWeapon); }
void SpellRegisterSteampunk() { RegisterPage(kSpellInfoPageSteampunk); }
void SpellRegisterCat() { RegisterPage(kSpellInfoPageCat); }
void SpellRegisterBear() { RegisterPage(kSpellInfoPageBear); }
void SpellRegisterWolf() { RegisterPage(kSpellInfoPageWolf); }
void SpellRegisterCrow() { RegisterPage(kSpellInfoPageCrow); }
void SpellRegisterFighter() { RegisterPage(kSpellInfoPageFighter); }
void SpellRegisterPerks() { RegisterPage(kSpellInfoPagePerk); }
void SpellRegisterTel() { RegisterPage(kSpellInfoPageTel); }
void SpellRegisterVictor() { RegisterPage(kSpellInfoPageVictor); }
void SpellRegisterUnofficial() { RegisterPage(kSpellInfoPageUnofficial); }

int SpellRegisterAll(CsvReader_c* table) {
  SpellDestroyAll();
  SpellInfoInstallGetter(SpellGetInfo);
  SpellTableFill(nullptr);
  // The information constructors read their rows from the spell table's reader: the table handed
  // in stands in for it while they run.
  SpellTableReaderScope_c reader(table);
  void (*const pages[])() = {
      SpellRegisterAir,   SpellRegisterCat,        SpellRegisterBear,   SpellRegisterFighter,
      SpellRegisterPerks, SpellRegisterWolf,       SpellRegisterEarth,  SpellRegisterFire,
      SpellRegisterCrow,  SpellRegisterSteampunk,  SpellRegisterSkills, SpellRegisterTel,
      SpellRegisterWater, SpellRegisterUnofficial, SpellRegisterWeapon, SpellRegisterVictor,
  };
  for (void (*page)() : pages) page();
  return static_cast<int>(g_Filed.size());
}

void SpellDestroyAll() {
  for (hxSpell_c* spell : g_Filed) {
    SerializerUnregisterObject(spell->m_pInfo);
    SerializerUnregisterObject(spell);
    delete spell;
  }
  g_Filed.clear();
  SpellTableFill(nullptr);
}
