// SpellTables.cpp -- the spell tables' names, the pages' time-of-day states and the spells.csv
// reader.
#include "spells/SpellTables.h"

#include <cctype>
#include <cstring>

#include "core/CsvReader.h"
#include "core/Report.h"
#include "rpg/SpellPages.h"

namespace {
// Turns the words in the spell tables into the numbers the game uses, and holds two kinds of
// shared state: the page and state values in g_States, and the reader of spells.csv. The name
// lookups cut, upper-case or trim the text and search a fixed array, where the position found is
// the result. SpellTablesOpen opens the reader and fills g_States once; SpellTableClose drops the
// reader and lets the next open fill g_States again. The range-checked getters serve g_States, and
// SpellTableReader hands out the open reader unless a SpellTableReaderScope_c has put another in
// its place.
constexpr const char* kPageNames[kSpellPageCount] = {
    "MAGIC_SKILL",      "MAGIC_WATER",           "MAGIC_AIR",       "MAGIC_EARTH",      "MAGIC_FIRE",
    "MAGIC_WEAPON",     "MAGIC_SKILL_STEAMPUNK", "MAGIC_SKILL_CAT", "MAGIC_SKILL_BEAR", "MAGIC_SKILL_WOLF",
    "MAGIC_SKILL_CROW", "MAGIC_SKILL_FIGHTER",   "MAGIC_PERK",      "MAGIC_TEL",        "MAGIC_VICTOR",
    "MAGIC_UNOFFICIAL"};
// The school labels the spell records are filed under; page 10's is spelt "Crown's", and the
// records of that page are filed under that spelling.
constexpr const char* kPageLabels[kSpellPageCount] = {"Skills",
                                                      "Water",
                                                      "Air",
                                                      "Earth",
                                                      "Fire",
                                                      "Weapon",
                                                      "Steampunk's skills",
                                                      "Cat's skills",
                                                      "Bear's skills",
                                                      "Wolf's skills",
                                                      "Crown's skills",
                                                      "Fighter's skills",
                                                      "Perks",
                                                      "Tel's magic",
                                                      "Victor's magic",
                                                      "Unofficial"};
// The order must follow SpellState_t, because the position is returned as the state and then
// indexes the coefficient arrays.
constexpr const char* kStateNames[kSpellStates] = {"SPELL_STATE_USUAL", "SPELL_STATE_SLEEPY",
                                                   "SPELL_STATE_POWER", "SPELL_STATE_ANTITIME",
                                                   "SPELL_STATE_CONVERSION"};
// The names carry "RPG_TARGET_" while the lookup adds only "RPG_", so the text has to bring
// "target_" itself: "target_enemy" becomes "RPG_TARGET_ENEMY" and gives 3, while "enemy" becomes
// "RPG_ENEMY" and is not found.
constexpr const char* kTargetNames[] = {"RPG_TARGET_NONE",  "RPG_TARGET_SELF", "RPG_TARGET_ANY",
                                        "RPG_TARGET_ENEMY", "RPG_TARGET_AREA", "RPG_TARGET_FRIEND",
                                        "RPG_TARGET_DEAD",  "RPG_TARGET_PARTY"};
constexpr const char* kAttachIcons[] = {"POISON", "BLEEDING", "FREEZE", "STUN", "DRAIN"};
// The cast and the alternative animations are numbered apart: "PENTAGRAM" is 4 here but 5 in
// kAltAnimations, so a number from one list must not be used with the other.
constexpr const char* kCastAnimations[] = {"ATTACK", "ANIM_CAST", "COLLAPSE", "STRIKE", "PENTAGRAM"};
constexpr const char* kAltAnimations[] = {"BLESSING",  "CORPSE",     "CURSING", "INSTANT_DOWN", "INSTANT_UP",
                                          "PENTAGRAM", "PROJECTILE", "RADIUS",  "SUMMON"};
// These serve both as time-of-day numbers by position and as the column headings looked up in
// spellstates.csv, so a changed spelling here must match the table.
constexpr const char* kTimeColumns[kTimesOfDay] = {"night", "dawn", "morning", "day", "sunset", "evening"};

// The state is kept per page and time, the coefficients per state. A page's mana coefficient
// therefore takes two steps: SpellPageState gives the state, and SpellStateManaCoef gives that
// state's factor.
struct SpellStateTables_t {
  int32_t m_aaiPageStates[kSpellPageCount][kTimesOfDay];
  float m_afManaCoef[kSpellStates];
  float m_afEffectCoef[kSpellStates];
  String256_c m_aszLitNames[kSpellPageCount];
};
SpellStateTables_t g_States;
// Set apart from g_pSpellTable so that the state tables are made once even when spells.csv does
// not open.
bool g_bStatesMade = false;
// Owned here: created by SpellTablesOpen and deleted by SpellTableClose or by a failed reopen.
CsvReader_c* g_pSpellTable = nullptr;
// The reader a SpellTableReaderScope_c puts in place of the open one while it lives.
bool g_bReaderReplaced = false;
// Not owned. Null is a valid replacement meaning "no table", which is why g_bReaderReplaced is
// needed to tell it from "nothing replaced".
CsvReader_c* g_pReplacingReader = nullptr;

// The match is exact and case-sensitive, so callers upper-case the word first. Each array must be
// filled to its declared size: a missing initializer would leave a null pointer for strcmp to
// read.
template <size_t N>
int32_t IndexOf(const char* const (&names)[N], const char* word) {
  for (size_t i = 0; i < N; ++i)
    if (std::strcmp(names[i], word) == 0) return static_cast<int32_t>(i);
  return -1;
}

// The prefix and the text cut to 255 characters, upper-cased.
String256_c Prefixed(const char* prefix, const char* text) {
  // Only the text is upper-cased, so the prefix must be passed in upper case already. Blanks are
  // kept: " fire" becomes "MAGIC_ FIRE" and matches no page. Null counts as empty.
  String256_c upper(text ? text : "");
  upper.ToUpper();
  return String256_c(prefix).Append(upper.Get());
}

// Blanks around taken off, cut to 255 characters, upper-cased.
String256_c Trimmed(const char* text) {
  // Leading blanks are skipped before the copy, so they do not use up any of the 255 characters.
  // The cast to unsigned char is needed because isspace is undefined for negative char values.
  if (!text) return String256_c();
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  String256_c word(text);
  char* buffer = word.GetBuffer();
  // Trailing blanks are overwritten with terminators in the word's own buffer, from the end
  // backwards. The length test stops the loop at an empty word. For example, " stun " ends up as
  // "STUN", which is 3 among the attach icons.
  int length = word.Length();
  while (length > 0 && std::isspace(static_cast<unsigned char>(buffer[length - 1]))) buffer[--length] = 0;
  word.ToUpper();
  return word;
}

// A page or state name: empty is one fatal text, unknown the other.
template <size_t N>
int32_t PrefixedName(const char* const (&names)[N], const char* prefix, const char* parser,
                     const char* text) {
  // Null is shown as an empty text, so it takes the "invalid orientation" message. The emptiness
  // test comes before the prefix is added, since afterwards an empty text would be a bare "MAGIC_"
  // and be reported as unknown.
  const char* shown = text ? text : "";
  if (!*shown) FatalError("%s : invalid orientation [%s]", parser, shown);
  const int32_t found = IndexOf(names, Prefixed(prefix, shown).Get());
  // The loaders index arrays with the returned number without a further check, so they rely on
  // FatalError not coming back for an unknown name.
  if (found < 0) FatalError("%s : invalid state [%s]", parser, shown);
  return found;
}
}  // namespace

int32_t StrToSpellPage(const char* text) {
  // For example, "fire" becomes "MAGIC_FIRE", the entry at position 4, so page 4 is returned.
  return PrefixedName(kPageNames, "MAGIC_", "StrToSpellPage", text);
}

const char* SpellPageName(int32_t page) {
  return page >= 0 && page < kSpellPageCount ? kPageNames[page] : "";
}

const char* SpellPageLabel(int32_t page) {
  return page >= 0 && page < kSpellPageCount ? kPageLabels[page] : "";
}

int32_t StrToSpellState(const char* text) {
  return PrefixedName(kStateNames, "SPELL_STATE_", "StrToSpellState", text);
}

int32_t rpgStrToTarget(const char* text) {
  // Null or empty text leaves just "RPG_", which is no entry, and so ends in the same fatal
  // message as any unknown target.
  const int32_t found = IndexOf(kTargetNames, Prefixed("RPG_", text).Get());
  if (found < 0) FatalError("rpgStrToTarget: Invalid spell's target: %s", text ? text : "");
  return found;
}

int32_t rpgAttachIconFromString(const char* text) {
  const int32_t found = IndexOf(kAttachIcons, Trimmed(text).Get());
  if (found < 0) FatalError("rpgAttachIconFromString: Invalid spell's target: %s", text ? text : "");
  return found;
}

// An unknown, empty or null text is no error here, unlike for the attach icons, so the caller must
// test for -1 before using the number. The temporary word lives until the end of the whole
// expression, which keeps the pointer from Get valid during the search.
int32_t rpgCastAnimationFromString(const char* text) { return IndexOf(kCastAnimations, Trimmed(text).Get()); }

int32_t rpgAltAnimationFromString(const char* text) { return IndexOf(kAltAnimations, Trimmed(text).Get()); }

String256_c TimeOfDayColumnName(int32_t timeOfDay) {
  return timeOfDay >= 0 && timeOfDay < kTimesOfDay ? String256_c(kTimeColumns[timeOfDay]) : String256_c();
}

void SpellStateTablesInit() {
  // The defaults go in before the loads because a load touches only the rows its table has. A
  // missing file, page or state row then keeps the usual state and the 1.0 factors, and nothing
  // stays from an earlier load.
  for (auto& page : g_States.m_aaiPageStates)
    for (int32_t& state : page) state = SPELL_STATE_USUAL;
  for (int32_t state = 0; state < kSpellStates; ++state) {
    g_States.m_afManaCoef[state] = 1.0f;
    g_States.m_afEffectCoef[state] = 1.0f;
  }
  for (String256_c& name : g_States.m_aszLitNames) name.Clear();
  SpellCoefLoad();
  SpellStatesLoad();
}

bool SpellCoefLoad(const char* name) {
  CsvReader_c table;
  if (!table.Open(name)) return false;
  char key[256];
  while (table.NextRow(key, sizeof(key))) {
    // The key is the state's name without its prefix: "sleepy" fills slot 1. An unknown key is
    // fatal, and a repeated state takes the values of its last row.
    const int32_t state = StrToSpellState(key);
    float mana = 1.0f, effect = 1.0f;
    // A value that cannot be read is set back to 1.0, so the row replaces both coefficients of its
    // state even when one of its cells is absent.
    if (!table.GetFloat("mana", &mana)) mana = 1.0f;
    if (!table.GetFloat("effect", &effect)) effect = 1.0f;
    g_States.m_afManaCoef[state] = mana;
    g_States.m_afEffectCoef[state] = effect;
  }
  return true;
}

bool SpellStatesLoad(const char* name) {
  CsvReader_c table;
  if (!table.Open(name)) return false;
  char key[256];
  while (table.NextRow(key, sizeof(key))) {
    const int32_t page = StrToSpellPage(key);
    for (int32_t time = 0; time < kTimesOfDay; ++time) {
      char state[256] = "";
      // A cell that is not read leaves the page's state at that time as it was, unlike the
      // coefficients, which fall back to 1.0. A cell that is read must name a known state, or
      // StrToSpellState is fatal.
      if (table.GetString(kTimeColumns[time], state, sizeof(state)))
        g_States.m_aaiPageStates[page][time] = StrToSpellState(state);
    }
    char litName[256] = "";
    // The name is replaced only when the row supplies one; otherwise the value from before the
    // load stays.
    if (table.GetString("lit_name", litName, sizeof(litName))) g_States.m_aszLitNames[page] = litName;
  }
  return true;
}

int32_t SpellPageState(int32_t page, int32_t timeOfDay) {
  // Both numbers are checked before the array is read, so an out-of-range page or time reads as
  // usual instead of reaching past the table.
  if (page < 0 || page >= kSpellPageCount || timeOfDay < 0 || timeOfDay >= kTimesOfDay)
    return SPELL_STATE_USUAL;
  return g_States.m_aaiPageStates[page][timeOfDay];
}

float SpellStateManaCoef(int32_t state) {
  return state >= 0 && state < kSpellStates ? g_States.m_afManaCoef[state] : 1.0f;
}

float SpellStateEffectCoef(int32_t state) {
  return state >= 0 && state < kSpellStates ? g_States.m_afEffectCoef[state] : 1.0f;
}

const char* SpellPageLitName(int32_t page) {
  // The pointer leads into g_States, so the next SpellStateTablesInit or SpellStatesLoad may
  // change the text behind it. Copy the name if it has to outlast that.
  return page >= 0 && page < kSpellPageCount ? g_States.m_aszLitNames[page].Get() : "";
}

void SpellTablesOpen() {
  // A failed open leaves the pointer null, so the next call tries the file again, while a reader
  // already open is kept untouched.
  if (!g_pSpellTable) {
    g_pSpellTable = new CsvReader_c;
    if (!g_pSpellTable->Open("spells.csv")) {
      delete g_pSpellTable;
      g_pSpellTable = nullptr;
    }
  }
  // Reached whether or not spells.csv opened, so pages and coefficients are usable without it.
  if (g_bStatesMade) return;
  SpellStateTablesInit();
  g_bStatesMade = true;
}

void SpellTableClose() {
  // Pointers handed out earlier by SpellTableReader to this reader are dangling from here on.
  // Deleting null does nothing, so closing twice is harmless.
  delete g_pSpellTable;
  g_pSpellTable = nullptr;
  // The next start reads the state tables of its own media.
  g_bStatesMade = false;
}

bool SpellTableReopen() {
  if (!g_pSpellTable) return false;
  // The same reader object is opened again, so pointers to it stay valid when this succeeds. On
  // failure it is deleted, and anyone holding it must ask SpellTableReader again and expect null.
  if (g_pSpellTable->Open("spells.csv")) return true;
  delete g_pSpellTable;
  g_pSpellTable = nullptr;
  return false;
}

// The flag decides, not the pointer: a scope made with null makes this return null even while
// spells.csv is open.
CsvReader_c* SpellTableReader() { return g_bReaderReplaced ? g_pReplacingReader : g_pSpellTable; }

// The previous flag and pointer are saved before being overwritten, which is what lets scopes
// nest. The reader is only borrowed and must outlive the scope.
SpellTableReaderScope_c::SpellTableReaderScope_c(CsvReader_c* reader)
    : m_bWasReplaced(g_bReaderReplaced), m_pWasReplacing(g_pReplacingReader) {
  g_bReaderReplaced = true;
  g_pReplacingReader = reader;
}

SpellTableReaderScope_c::~SpellTableReaderScope_c() {
  // Puts back what was in force when this scope began, so scopes must end in reverse order. With
  // an inner scope on B inside an outer one on A, ending the inner brings back A, and ending the
  // outer brings back the open spells.csv.
  g_bReaderReplaced = m_bWasReplaced;
  g_pReplacingReader = m_pWasReplacing;
}
