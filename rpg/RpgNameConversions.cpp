// RpgNameConversions.cpp -- specializations and team masks by name.
#include "rpg/RpgNameConversions.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/Report.h"

namespace {
struct Specialization_t {
  const char* m_pszName;
  int32_t m_iValue;
};
// The values are bits, and VICTOR's 6 is FIGHTER and STEAMPUNKER together (2 | 4).
constexpr Specialization_t kSpecializations[] = {
    {"SPECIALIZATION_TEL", 1},
    {"SPECIALIZATION_FIGHTER", 2},
    {"SPECIALIZATION_STEAMPUNKER", 4},
    {"SPECIALIZATION_VICTOR", 6},
    {"SPECIALIZATION_TOTEM_CAT", 8},
    {"SPECIALIZATION_TOTEM_BEAR", 16},
    {"SPECIALIZATION_TOTEM_WOLF", 32},
    {"SPECIALIZATION_TOTEM_CROW", 64},
    {"SPECIALIZATION_MAGE_WATER", 128},
    {"SPECIALIZATION_MAGE_AIR", 256},
    {"SPECIALIZATION_MAGE_EARTH", 512},
    {"SPECIALIZATION_MAGE_FIRE", 1024},
    {"SPECIALIZATION_VICTOR_TOTEM", 2048},
    {"SPECIALIZATION_VICTOR_ELEM", 4096},
};
}  // namespace

int32_t StrToSpecialization(const char* name) {
  char full[128];
  // Null leaves the bare prefix, which matches no entry and so ends in the fatal error.
  std::snprintf(full, sizeof(full), "SPECIALIZATION_%s", name ? name : "");
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char* p = full; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  for (const Specialization_t& entry : kSpecializations)
    if (std::strcmp(full, entry.m_pszName) == 0) return entry.m_iValue;
  // No return follows, so this call must not come back.
  FatalError("StrToSpecialization: Invalid Character's specialization: %s", name ? name : "(null)");
}

int32_t TeamMaskFromName(const char* name) {
  // Exact, case-sensitive match. The masks 3 (1 | 2) and 5 (1 | 4) share bit 0, so testing them
  // against each other gives 1, not 0.
  if (name && std::strcmp(name, "team1") == 0) return 3;
  if (name && std::strcmp(name, "team2") == 0) return 5;
  return 1;
}
