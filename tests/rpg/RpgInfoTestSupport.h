// RpgInfoTestSupport.h -- what the role-playing data's tests share: a small character table and
// spells the spell links answer for without the spell layer.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterTable.h"

namespace test::rpg {

// Wolf, bear and rat are animals (class 1) of levels 3, 8 and 1; "default" (with it) is civil.
inline void LoadCharacterTable(bool withDefault = true) {
  std::string table =
      "@head;Class;Level;StatPoints1;StatPoints99;Alignment;Name;Spells;Spells_value\n"
      "wolf;ANIMAL;3;0;0;EVIL;Grey Wolf;;\n"
      "hero;HERO;1;4;40;GOOD;The Hero;water_kiss_of_eva water_steam_shield;1 2\n"
      "bear;ANIMAL;8;0;0;EVIL\n"
      "rat;ANIMAL;1;0;0;NEUTRAL\n";
  if (withDefault) table += "default;CIVIL;1;0;0;NEUTRAL\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
}

// A spell the links answer for: its place, flags, mana cost and delay at every level.
struct FakeSpell_t {
  int32_t m_iPage, m_iIndex;
  uint32_t m_uFlags;
  float m_fManaCost;
  float m_fDelay;
};

inline const rpgSpellInfo_c* Info(const FakeSpell_t* spell) {
  return reinterpret_cast<const rpgSpellInfo_c*>(spell);
}
inline const FakeSpell_t* Fake(const rpgSpellInfo_c* info) {
  return reinterpret_cast<const FakeSpell_t*>(info);
}

inline void InstallFakeSpells() {
  g_RpgSpellLinks.m_pfnFind = [](int32_t, int32_t) -> const rpgSpellInfo_c* { return nullptr; };
  g_RpgSpellLinks.m_pfnFlags = [](const rpgSpellInfo_c* info) { return Fake(info)->m_uFlags; };
  g_RpgSpellLinks.m_pfnPlace = [](const rpgSpellInfo_c* info, int32_t* page, int32_t* index) {
    *page = Fake(info)->m_iPage;
    *index = Fake(info)->m_iIndex;
  };
  g_RpgSpellLinks.m_pfnManaCost = [](const rpgSpellInfo_c* info, float, int32_t) {
    return Fake(info)->m_fManaCost;
  };
  g_RpgSpellLinks.m_pfnDelay = [](const rpgSpellInfo_c* info, float) { return Fake(info)->m_fDelay; };
}

}  // namespace test::rpg
