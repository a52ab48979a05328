// SpellBookTexts.cpp -- the spell texts: the mana line, the belt tooltip and the book panel's
// current and next level with what the next level still needs.
#include <cstdarg>
#include <cstdio>

#include "characters/NPC.h"
#include "core/FloatToInt.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/Localize.h"
#include "gameui/SpellBook.h"
#include "net/GameClient.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"

namespace {
// Turns a spell's record and the character's rules into the texts that the book panel, the belt
// and the party bar show. The tooltip and the level text both place the mana line before a
// description that the spell formats itself. The mana line and the tooltip live in static buffers,
// so a returned pointer holds its text only until the next call of the same function. The level
// text is returned by value and may be kept.
constexpr float kTopSpellLevel = 20.0f;
const char* const kStatKeys[6] = {"stat_str", "stat_int", "stat_con", "stat_dex", "stat_per", "stat_luc"};

// Appends the formatted text, stopping at the buffer's end.
template <int N>
void AppendF(String_T<N>& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
template <int N>
void AppendF(String_T<N>& out, const char* format, ...) {
  char piece[N];
  va_list args;
  va_start(args, format);
  // A piece is cut at N - 1 characters and stays terminated, so an overlong text is shortened and
  // never overruns the array.
  std::vsnprintf(piece, sizeof(piece), format, args);
  va_end(args);
  out.Append(piece);
}

String4096_c Description(const rpgSpellInfo_c* spell, const char* format, float level, int32_t dayPart) {
  static char buffer[kSpellDescriptionLength + 1];
  // Emptied first, so that a formatter that writes nothing does not bring back the text of the
  // spell before.
  buffer[0] = '\0';
  spell->FormatDescription(buffer, dayPart, level, format);
  return String4096_c(buffer);
}
}  // namespace

const char* FormatSpellManaCost(const rpgCharacterInfo_c* character, const rpgSpellInfo_c* spell, float level,
                                int32_t dayPart) {
  static char text[256];
  text[0] = '\0';
  if (!spell) return text;
  const float cost = spell->GetManaCost(level, dayPart);
  // Written as a negation so that a NaN cost also ends in the empty text.
  if (!(cost > 0.0f)) return text;
  const float mana = character ? character->GetMana() : 0.0f;
  // A cost equal to the mana still counts as payable: with 30 mana a cost of 30 gets "^009" and 31
  // gets "^900". Without a character the mana is 0, so whatever reaches this line gets "^900".
  String256_c line(cost > mana ? "^900" : "^009");
  line.Append(LocalizeUIText("mana_cost").Get());
  AppendF(line, " %d^000", FloatToInt(cost));
  std::snprintf(text, sizeof(text), "%s", line.Get());
  return text;
}

const char* FormatSpellTooltip(NPC_c* character, int32_t page, int32_t index) {
  static String_T<2048> text;
  text = "";
  const hxSpell_c* type = page == -1 || index == -1 ? nullptr : SpellTableGet(page, index);
  const auto* rules = character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
  if (!type || !rules || !rules->m_bHasSpellBook) return text.Get();
  const rpgSpellInfo_c* spell = type->m_pInfo;
  const float level = rules->m_SpellBook.Level(page, index);
  const int32_t dayPart = g_pGameClient ? g_pGameClient->m_Clock.GetDayPart() : -1;
  // The leading line break lets a caller append this text straight after a spell name and key, as
  // SpellSlotWidgetTooltip does.
  text.Append("\n");
  text.Append(FormatSpellManaCost(rules, spell, level, dayPart));
  text.Append("\n");
  const float delay = rules->m_SpellDelays.Get(page, index);
  if (delay > 0.0f) {
    AppendF(text, LocalizedFormat("spell_delay_tip", "f").Get(), static_cast<double>(delay));
    text.Append("\n");
  }
  text.Append(Description(spell, spell->m_Record.m_szTooltipFormat.Get(), level, dayPart).Get());
  return text.Get();
}

String_T<2048> FormatSpellLevelText(const rpgCharacterInfo_c* character, const rpgSpellInfo_c* spell, float level,
                                  int32_t dayPart) {
  String_T<2048> text;
  if (!spell) return text;
  const rpgSpellTable_c& record = spell->m_Record;
  const int32_t whole = FloatToInt(level);
  if (level > 0.0f) {
    AppendF(text, "\n^226%s (%d):\n^000", LocalizeUIText("cur_spell_level").Get(), whole);
    text.Append("\n\n");
    text.Append(FormatSpellManaCost(character, spell, level, dayPart));
    text.Append("\n");
    text.Append(Description(spell, record.m_szDescriptionFormat.Get(), level, dayPart).Get());
  }
  // A spell at level 19 still shows its next level; at 20 the text ends after the current one.
  if (level + 1.0f > kTopSpellLevel) return text;
  if (level > 0.0f) text.Append("\n");
  AppendF(text, "\n^226%s (%d):\n^000", LocalizeUIText("next_spell_level").Get(), whole + 1);
  String1024_c levelNeed, statNeed, spellNeed;
  // With an access level of 5 and the spell at level 3 this gives 6, so a character of level 5
  // sees the line and one of level 6 does not.
  const int32_t requiredLevel = record.m_iAccessLevel + whole - 2;
  if (character && static_cast<float>(requiredLevel) > character->GetLevel())
    AppendF(levelNeed, "^900%s: %d^000", LocalizeUIText("stat_level").Get(), requiredLevel);
  for (int32_t stat = 0; stat < 6 && character; ++stat)
    if (character->m_aiStats[stat] < record.m_aiRequiredStats[stat])
      AppendF(statNeed, "\n^900%s %d^000", LocalizeUIText(kStatKeys[stat]).Get(), record.m_aiRequiredStats[stat]);
  // Names and levels are parallel lists, and the shorter one bounds the loop. An entry with an
  // empty name or a level below 1 asks for nothing.
  for (int32_t i = 0; i < record.m_RequiredSkills.Count() && i < record.m_RequiredSkillLevels.Count(); ++i) {
    const int32_t needed = record.m_RequiredSkillLevels[i];
    const hxSpell_c* other = record.m_RequiredSkills[i].Get()[0] && needed >= 1
                                 ? SpellFindByName(record.m_RequiredSkills[i].Get())
                                 : nullptr;
    if (!other || !character) continue;
    const float has = character->m_SpellBook.Level(other->m_pInfo->m_iPage, other->m_pInfo->m_iIndex);
    if (has < static_cast<float>(needed))
      AppendF(spellNeed, "\n^900%s (%d)^000", other->m_pInfo->m_Record.m_szLitName.Get(), needed);
  }
  // The heading appears only when something is missing. Stat and spell needs bring their own line
  // break, so only the level need stands on the heading's line.
  if (levelNeed.Get()[0] || statNeed.Get()[0] || spellNeed.Get()[0]) {
    AppendF(text, "%s: ", LocalizeUIText("need").Get());
    text.Append(levelNeed.Get());
    text.Append(statNeed.Get());
    text.Append(spellNeed.Get());
  }
  text.Append("\n\n");
  text.Append(FormatSpellManaCost(character, spell, level + 1.0f, dayPart));
  text.Append("\n");
  text.Append(Description(spell, record.m_szDescriptionFormat.Get(), level + 1.0f, dayPart).Get());
  return text;
}
