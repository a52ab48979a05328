// SpellRegistry.cpp -- the known spells and their registration.
#include "spells/SpellRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CsvReader.h"
#include "spells/hxSpell.h"

namespace {
CsvReader_c* g_pSpellTable = nullptr;
struct KnownSpell_t {
  int32_t m_iPage;
  int32_t m_iIndex;
  const char* m_pTechName;
  uint32_t m_uFlags;
};

// Water (page 1) and fire (page 4).
constexpr KnownSpell_t kKnownSpells[] = {
    {1, 0, "water_kiss_of_eva", 0x42004},
    {1, 3, "water_steam_shield", 0x4015},
    {4, 0, "fire_light", 0x0},
    {4, 1, "fire_splash", 0x42006},
};

std::vector<std::unique_ptr<hxSpell_c>> g_Registered;

// The spell's row of the table: its delays at levels 1 and 20.
void ReadRecord(CsvReader_c* table, rpgSpellInfo_c* info) {
  if (!table || !table->FindRow(info->m_szName.Get())) return;
  table->GetFloat("delay1", &info->m_Record.m_fDelay1);
  table->GetFloat("delay20", &info->m_Record.m_fDelay20);
}
}  // namespace

int SpellRegisterAll(CsvReader_c* table) {
  SpellDestroyAll();
  for (const KnownSpell_t& known : kKnownSpells) {
    auto spell = std::make_unique<hxSpell_c>();
    spell->m_Info.m_szName = known.m_pTechName;
    spell->m_Info.m_iPage = known.m_iPage;
    spell->m_Info.m_iIndex = known.m_iIndex;
    ReadRecord(table, &spell->m_Info);
    spell->m_Info.m_uFlags = known.m_uFlags;
    if (SpellTableRegister(spell.get())) g_Registered.push_back(std::move(spell));
  }
  return static_cast<int>(g_Registered.size());
}

void SpellDestroyAll() {
  SpellTableClear();
  g_Registered.clear();
}

void SpellTableOpen() {
  SpellTableClose();
  g_pSpellTable = new CsvReader_c;
  if (g_pSpellTable->Open("spells.csv")) return;
  delete g_pSpellTable;
  g_pSpellTable = nullptr;
}

void SpellTableClose() {
  delete g_pSpellTable;
  g_pSpellTable = nullptr;
}

CsvReader_c* SpellTableReader() { return g_pSpellTable; }
