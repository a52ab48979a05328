// SpellDescription.h -- the seeds of the spell description fuzz target: description formats with
// every kind of tag, and small "spells.csv" tables in the columns a spell's row is read from.
#pragma once
#include <string>
#include <vector>

struct SpellDescriptionSeed_t {
  std::string m_sName;
  std::string m_sBytes;
};
std::vector<SpellDescriptionSeed_t> SpellDescriptionSeeds();
// Writes each seed into the folder under its name; false when one cannot be written.
bool WriteSpellDescriptionSeeds(const std::string& folder);
