// SpellCatalogueFixture.h -- a "spells.csv" with one row for every tech name of the pages' tables,
// each row's values its own, which the spell tests read their information objects from.
#pragma once
#include <cstdint>
#include <string>

// The values the row of one tech name holds: every number is made from the row's number, so no two
// rows share one. Parameter B runs from below 1 at level 1 to just over 2.9 at level 20, so a
// summon counts 0 and 2 there.
struct SpellCatalogueFixtureRow_t {
  int32_t m_iRow = 0;  // 1 for the first row
  std::string m_sTechName;
  std::string m_sLitName;
  std::string m_sSummonName;
  int32_t m_iAccessLevel = 0;
  float m_fManaCost1 = 0.0f, m_fManaCost20 = 0.0f;
  float m_fDelay1 = 0.0f, m_fDelay20 = 0.0f;
  float m_fRadius1 = 0.0f, m_fRadius20 = 0.0f;
  float m_fDuration1 = 0.0f, m_fDuration20 = 0.0f;
  float m_fA1 = 0.0f, m_fA20 = 0.0f;
  float m_fB1 = 0.0f, m_fB20 = 0.0f;
  float m_fC1 = 0.0f, m_fC20 = 0.0f;
};

// The table's text: its head, then the rows in the order the pages register their spells (a tech
// name two spells share has one row).
std::string SpellCatalogueFixture();
// The row of the tech name (lower case); false when the table has none.
bool SpellCatalogueFixtureRow(const char* techName, SpellCatalogueFixtureRow_t* row);
// Writes the table to the path; false when it cannot be written.
bool WriteSpellCatalogueFixture(const std::string& path);
