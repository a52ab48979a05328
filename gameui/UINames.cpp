// UINames.cpp -- the numbers at the ends of object names, the belt's item kinds and the portraits'
// picture numbers.
#include "gameui/UINames.h"

#include <cstring>

int32_t FindLastUnderscore(const char* name) {
  const char* last = name ? std::strrchr(name, '_') : nullptr;
  return last ? static_cast<int32_t>(last - name) : -1;
}

int32_t NumberAfterLastUnderscore(const char* name) {
  const int32_t at = FindLastUnderscore(name);
  if (at < 0) return -1;
  const char* p = name + at + 1;
  if (*p < '0' || *p > '9') return -1;
  int32_t value = 0;
  // Past 8 digits the number is no slot of anything: it stays large without overflowing.
  for (int digits = 0; *p >= '0' && *p <= '9'; ++p, ++digits)
    if (digits < 9) value = value * 10 + (*p - '0');
  return value;
}

bool IsBeltSlotName(const char* name, int32_t* slot) {
  const int32_t n = NumberAfterLastUnderscore(name);
  if (slot) *slot = n;
  return n >= 0 && n <= 9;
}

int32_t ItemUsageKind(uint32_t classCode) {
  const bool single = classCode != 0 && (classCode & (classCode - 1)) == 0;
  if (single && classCode <= 0x20000u) return 4;
  if (single && classCode >= 0x40000u && classCode <= 0x20000000u) return 3;
  if (classCode >= 0x40000000u && classCode <= 0x40000002u) return 3;
  if (classCode == 0x40000003u || classCode == 0x40000004u) return 2;
  return -1;
}

int32_t PortraitIndexOfTechName(const char* techName, const char* heroTechName) {
  if (!techName) return 0;
  if (heroTechName && heroTechName[0] && std::strcmp(techName, heroTechName) == 0) return 1;
  static const char* const kNames[] = {"predelnik",         "loy", "reitor", "tel", "rada", "tory",
                                       "warrior_in_crimson"};
  for (int32_t i = 0; i < 7; ++i)
    if (std::strcmp(techName, kNames[i]) == 0) return i + 2;
  return 0;
}
