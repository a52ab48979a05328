// SpellInfoClasses.cpp -- the operations the information class bases override, and the search of
// the pages' tables by place.
#include "spells/SpellInfoClasses.h"

#include <cmath>

#include "rpg/SpellPages.h"
#include "spells/SpellTables.h"

namespace {
bool LetterIn(char letter, const char* letters) {
  const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (const char* known = letters; *known; ++known)
    if (upper == *known) return true;
  return false;
}

// A time of day before night or after evening (a fresh cast's -1, a damaged stream) names no
// state of the page: the value stands as it is.
float CoefOfLetters(const rpgSpellInfo_c& info, char letter, int32_t timeOfDay, const char* letters) {
  if (!LetterIn(letter, letters) || timeOfDay < 0 || timeOfDay >= kTimesOfDay) return 1.0f;
  return info.EffectCoef(timeOfDay);
}
}  // namespace

float rpgSpellInfoCoefA_c::GetParamCoef(char letter, int32_t timeOfDay) const {
  return CoefOfLetters(*this, letter, timeOfDay, "A");
}

float rpgSpellInfoCoefABC_c::GetParamCoef(char letter, int32_t timeOfDay) const {
  return CoefOfLetters(*this, letter, timeOfDay, "ABC");
}

int32_t rpgSpellInfoSummon_c::GetSummonCount(float level) const {
  // A count the table makes huge stays a count.
  const double count = std::trunc(static_cast<double>(m_Record.GetFloat('B', level)));
  if (!(count > 0.0)) return 0;
  return count >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(count);
}

const SpellInfoRow_t* SpellInfoRowAt(int32_t page, int32_t index) {
  if (!SpellPlaceValid(page, index)) return nullptr;
  for (int32_t p = 0; p < kSpellInfoPageCount; ++p) {
    const SpellInfoPage_t& table = *kSpellInfoPages[p];
    if (table.m_iPage != page) continue;
    for (int32_t row = 0; row < table.m_iCount; ++row)
      if (table.m_pRows[row].m_iIndex == index) return &table.m_pRows[row];
  }
  return nullptr;
}
