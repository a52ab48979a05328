// SpellRegistry.cpp -- the registration of every spell of the pages' tables.
#include "spells/SpellRegistry.h"

#include <memory>
#include <vector>

#include "core/CsvReader.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"

namespace {
std::vector<std::unique_ptr<hxSpell_c>> g_Registered;
}  // namespace

int SpellRegisterAll(CsvReader_c* table) {
  SpellDestroyAll();
  // The information constructors read their rows from the spell table's reader: the table handed
  // in stands in for it while they run.
  SpellTableReaderScope_c reader(table);
  for (int32_t page = 0; page < kSpellInfoPageCount; ++page) {
    const SpellInfoPage_t& rows = *kSpellInfoPages[page];
    for (int32_t row = 0; row < rows.m_iCount; ++row) {
      // The slot is the one the constructed information names.
      auto spell = std::make_unique<hxSpell_c>(rows.m_pRows[row].m_pfnMake());
      if (SpellTableRegister(spell.get())) g_Registered.push_back(std::move(spell));
    }
  }
  // The table just built answers for the spells by place.
  SpellInfoInstallGetter(SpellTableInfoGet);
  return static_cast<int>(g_Registered.size());
}

void SpellDestroyAll() {
  SpellTableClear();
  g_Registered.clear();
}
