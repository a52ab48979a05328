// SpellCatalogueFixture.cpp -- the spells table of every tech name of the pages' tables.
#include "tools/SpellCatalogueFixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "spells/SpellInfoClasses.h"

namespace {
// Every column a spell's row is read from, and three lettered parameters.
const char kHead[] =
    "@head,spell_lit_name,spell_description,description_format,tooltip_format,cast_animation,alt_animation,"
    "alt_animation_tag,hide_weapon,magic_attack,attach_icon,target,class_have,lvl_access,prerequisites_"
    "skills,"
    "prerequisites_skills_value,hidden,prerequisites_primary,prerequisites_primary_value,prerequisite_item_"
    "type,"
    "mp_cost1,mp_cost20,delay1,delay20,velocity1,velocity20,range1,range20,radius1,radius20,duration1,"
    "duration20,"
    "chance_activating1,chance_activating20,instant_damage,instant_damage_value1,instant_damage_value20,"
    "delayed_damage_type,delayed_damage1,delayed_damage20,primary,primary_value1,primary_value20,secondary,"
    "secondary_value1,secondary_value20,secondary2,secondary2_value1,secondary2_value20,secondary_item,"
    "secondary_item_value1,secondary_item_value20,physical_damage_item_relative1,physical_damage_item_"
    "relative20,"
    "summon_tech_name,A1,A20,B1,B20,C1,C20,effect_sbor,effect_dop,effect_object,effect_cast,effect_"
    "projectile,"
    "effect_touch,effect_buff\n";

SpellCatalogueFixtureRow_t RowOf(int32_t number, const char* techName) {
  SpellCatalogueFixtureRow_t row;
  const float n = static_cast<float>(number);
  row.m_iRow = number;
  row.m_sTechName = techName;
  row.m_sLitName = std::string("Lit ") + techName;
  row.m_sSummonName = std::string("summon_") + techName;
  row.m_iAccessLevel = number;
  row.m_fManaCost1 = n, row.m_fManaCost20 = 2.0f * n;
  row.m_fDelay1 = n / 8.0f, row.m_fDelay20 = n / 16.0f;
  row.m_fRadius1 = n + 0.5f, row.m_fRadius20 = n + 1.5f;
  row.m_fDuration1 = n + 0.25f, row.m_fDuration20 = n + 0.75f;
  row.m_fA1 = n + 0.125f, row.m_fA20 = 3.0f * n;
  // The small step per row keeps the whole parts at 0 and 2 for row numbers below 1000: row 4
  // holds 0.5004 and 2.9004.
  row.m_fB1 = 0.5f + n / 10000.0f, row.m_fB20 = 2.9f + n / 10000.0f;
  row.m_fC1 = n + 0.375f, row.m_fC20 = 4.0f * n;
  return row;
}

// The rows in registration order, one per tech name.
std::vector<SpellCatalogueFixtureRow_t> Rows() {
  std::vector<SpellCatalogueFixtureRow_t> rows;
  for (int32_t page = 0; page < kSpellInfoPageCount; ++page)
    for (int32_t i = 0; i < kSpellInfoPages[page]->m_iCount; ++i) {
      const char* name = kSpellInfoPages[page]->m_pRows[i].m_pszTechName;
      bool known = false;
      for (const SpellCatalogueFixtureRow_t& row : rows) known = known || row.m_sTechName == name;
      // The number comes from the rows kept so far, so a repeated name leaves no gap: names a, b,
      // a, c give c the number 3.
      if (!known) rows.push_back(RowOf(static_cast<int32_t>(rows.size()) + 1, name));
    }
  return rows;
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
  char text[32];
  // Nine significant digits are enough to bring any finite float back unchanged.
  std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
  return text;
}
}  // namespace

std::string SpellCatalogueFixture() {
  std::string table = kHead;
  for (const SpellCatalogueFixtureRow_t& row : Rows()) {
    // These follow the head's order from mp_cost1 to chance_activating20; the zeros fill the
    // velocity, range and chance columns. A value added or moved here without the same change in
    // kHead shifts every later column.
    const std::string pairs[] = {Number(row.m_fManaCost1),
                                 Number(row.m_fManaCost20),
                                 Number(row.m_fDelay1),
                                 Number(row.m_fDelay20),
                                 "0",
                                 "0",
                                 "0",
                                 "0",
                                 Number(row.m_fRadius1),
                                 Number(row.m_fRadius20),
                                 Number(row.m_fDuration1),
                                 Number(row.m_fDuration20),
                                 "0",
                                 "0"};
    // Empty cells must be kept, since a value's place is set by the commas before it: strike lands
    // under cast_animation, target_enemy under target and the access level under lvl_access.
    table += row.m_sTechName + "," + row.m_sLitName + ",,,,strike,,,0,0,,target_enemy,," +
             std::to_string(row.m_iAccessLevel) + ",,,0,,,,";
    for (const std::string& pair : pairs) table += pair + ",";
    // No instant, delayed or stat values; no physical damage of the item.
    table += ",,,,,,,,,,,,,,,,,,0,0,";
    // The commas at the end leave the seven effect columns empty, so the row is as wide as the
    // head.
    table += row.m_sSummonName + "," + Number(row.m_fA1) + "," + Number(row.m_fA20) + "," +
             Number(row.m_fB1) + "," + Number(row.m_fB20) + "," + Number(row.m_fC1) + "," +
             Number(row.m_fC20) + ",,,,,,,\n";
  }
  return table;
}

bool SpellCatalogueFixtureRow(const char* techName, SpellCatalogueFixtureRow_t* row) {
  if (!techName || !row) return false;
  // The table is built anew for each call and compared with exact case. When nothing matches, the
  // caller's row is left as it was.
  for (const SpellCatalogueFixtureRow_t& candidate : Rows())
    if (candidate.m_sTechName == techName) {
      *row = candidate;
      return true;
    }
  return false;
}

bool WriteSpellCatalogueFixture(const std::string& path) {
  const std::string table = SpellCatalogueFixture();
  std::ofstream file(path, std::ios::binary);
  // If the open failed, the stream is already in a failed state, so this writes nothing and the
  // function returns false.
  file.write(table.data(), static_cast<std::streamsize>(table.size()));
  return static_cast<bool>(file);
}
