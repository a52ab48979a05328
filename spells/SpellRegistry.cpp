// SpellRegistry.cpp -- the known spells and their registration.
#include "spells/SpellRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CsvReader.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"

namespace {
struct KnownSpell_t {
  int32_t m_iPage;
  int32_t m_iIndex;
  const char* m_pTechName;
  uint32_t m_uFlags;
  int32_t m_iKind;
};

// Water (page 1), fire (page 4), the plain weapon attack (page 5) and a perk of each of the
// three offer tiers (page 12).
constexpr KnownSpell_t kKnownSpells[] = {
    {1, 0, "water_kiss_of_eva", 0x42004, SPELL_TYPE_HEAL},
    {1, 3, "water_steam_shield", 0x4015, SPELL_TYPE_SHIELD},
    {4, 0, "fire_light", 0x0, SPELL_TYPE_OTHER},
    {4, 1, "fire_splash", 0x42006, SPELL_TYPE_INSTANT_ATTACK},
    {5, 1, "weapon_bash", 0x6, SPELL_TYPE_CONTACT},
    {12, 0, "perk_str_1", 0x800, SPELL_TYPE_OTHER},
    {12, 1, "perk_str_2", 0x800, SPELL_TYPE_OTHER},
    {12, 2, "perk_str_3", 0x800, SPELL_TYPE_OTHER},
};

std::vector<std::unique_ptr<hxSpell_c>> g_Registered;
}  // namespace

int SpellRegisterAll(CsvReader_c* table) {
  SpellDestroyAll();
  for (const KnownSpell_t& known : kKnownSpells) {
    auto spell = std::make_unique<hxSpell_c>();
    String256_c school(SpellPageName(known.m_iPage));
    spell->m_Info.Setup(known.m_iKind, known.m_iPage, known.m_iIndex, known.m_uFlags, school.ToLower().Get(),
                        known.m_pTechName, table);
    if (SpellTableRegister(spell.get())) g_Registered.push_back(std::move(spell));
  }
  // The table just built answers for the spells by place.
  SpellInfoInstallGetter(SpellTableInfoGet);
  return static_cast<int>(g_Registered.size());
}

void SpellDestroyAll() {
  SpellTableClear();
  g_Registered.clear();
}
