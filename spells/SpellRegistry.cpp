// SpellRegistry.cpp -- the registration of every spell of the pages' tables.
#include "spells/SpellRegistry.h"

#include <memory>
#include <vector>

#include "core/CsvReader.h"
#include "rpg/SpellPages.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"

namespace {
std::vector<std::unique_ptr<hxSpell_c>> g_Registered;

constexpr int32_t LargestPage() {
  int32_t largest = 0;
  for (int32_t count : g_spellCountPerPage) largest = count > largest ? count : largest;
  return largest;
}
// The information of every spell built, by place, whether the table could file its type or not.
const rpgSpellInfo_c* g_apBuilt[kSpellPageCount][LargestPage()] = {};

const rpgSpellInfo_c* BuiltInfoGet(int32_t page, int32_t index) {
  return SpellPlaceValid(page, index) ? g_apBuilt[page][index] : nullptr;
}
}  // namespace

int SpellRegisterAll(CsvReader_c* table) {
  SpellDestroyAll();
  // The information constructors read their rows from the spell table's reader: the table handed
  // in stands in for it while they run.
  SpellTableReaderScope_c reader(table);
  for (int32_t page = 0; page < kSpellInfoPageCount; ++page) {
    const SpellInfoPage_t& rows = *kSpellInfoPages[page];
    for (int32_t row = 0; row < rows.m_iCount; ++row) {
      // The slot is the one the constructed information names. A spell the table has no place for
      // yet (its pages hold 32, the perks run to 78) is built all the same and kept.
      auto spell = std::make_unique<hxSpell_c>(rows.m_pRows[row].m_pfnMake());
      SpellTableRegister(spell.get());
      const rpgSpellInfo_c& info = spell->m_Info;
      if (SpellPlaceValid(info.m_iPage, info.m_iIndex) && !g_apBuilt[info.m_iPage][info.m_iIndex])
        g_apBuilt[info.m_iPage][info.m_iIndex] = &info;
      g_Registered.push_back(std::move(spell));
    }
  }
  // The spells just built answer by place, those past the table's pages too.
  SpellInfoInstallGetter(BuiltInfoGet);
  return static_cast<int>(g_Registered.size());
}

void SpellDestroyAll() {
  SpellTableClear();
  for (auto& page : g_apBuilt)
    for (const rpgSpellInfo_c*& info : page) info = nullptr;
  g_Registered.clear();
}
