// rpgVocabulary.cpp -- the rules' names and their values, and the list cells of the tables.
#include "rpg/rpgVocabulary.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CsvReader.h"
#include "core/Report.h"

namespace {
// One row of a lookup table. The value is unsigned so that colours such as 0xFF0000FF fit
// unchanged.
struct Name_t {
  const char* m_pName;
  uint32_t m_uValue;
};

// A name's position here is its enum value, so the order must stay that of RpgAlignment_t. The
// class, gender, strategy, stat, characteristic and damage arrays below follow the same rule with
// their own enums.
constexpr const char* kAlignments[] = {"GOOD", "EVIL", "NEUTRAL", "CHATTER"};
constexpr const char* kClasses[] = {"UNKNOWN CHARACTER CLASS",
                                    "ANIMAL",
                                    "INSECT",
                                    "HUMANOID",
                                    "CREATURE",
                                    "UNDEAD",
                                    "SUMMONED",
                                    "CIVIL",
                                    "STORYHERO",
                                    "HERO",
                                    "TRADER"};
constexpr const char* kGenders[] = {"MALE", "FEMALE", "UNDEFINED"};
constexpr const char* kStrategies[] = {"DEALER", "CLERIC", "BEAST"};
constexpr const char* kStats[] = {"STR", "INT", "CON", "DEX", "PER", "LUC"};
constexpr const char* kCharacteristics[] = {
    "MAX_HP",
    "MAX_MP",
    "HP_REGENERATION",
    "MP_REGENERATION",
    "PHYSICAL_DAMAGE_MIN",
    "PHYSICAL_DAMAGE_MAX",
    "PHYSICAL_DEFENSE",
    "MAGIC_DAMAGE_MIN",
    "MAGIC_DAMAGE_MAX",
    "RESIST_EARTH",
    "RESIST_WATER",
    "RESIST_AIR",
    "RESIST_FIRE",
    "RESIST_POISON",
    "EVASION",
    "ACCURACY",
    "ATTACK_SPEED",
    "CRITICAL_RATE",
    "CRITICAL_MULTIPLIER",
    "CASTING_SPEED",
    "MOVEMENT_SPEED",
    "CARRING_CAPACITY",
    "RESIST_MAGIC",
};
// This checks the number of names only. Two swapped names would still compile and silently
// exchange their values.
static_assert(sizeof(kCharacteristics) / sizeof(kCharacteristics[0]) == kRpgCharacteristics);
// Must keep the same order as kDamageNames below: parsing uses this array and display uses the
// other, both with the same type number.
constexpr const char* kDamageTypes[] = {"PHYSICAL_DAMAGE", "MAGIC_DAMAGE", "AIR_DAMAGE",   "EARTH_DAMAGE",
                                        "FIRE_DAMAGE",     "WATER_DAMAGE", "POISON_DAMAGE"};
// The internal names the display words are cut from.
constexpr const char* kDamageNames[] = {"DAMAGE_PHYSICAL", "DAMAGE_MAGIC", "DAMAGE_AIR",   "DAMAGE_EARTH",
                                        "DAMAGE_FIRE",     "DAMAGE_WATER", "DAMAGE_POISON"};

// Signed counterpart of Name_t, needed because REQUIRED_STAT_NONE is -1.
struct SignedName_t {
  const char* m_pName;
  int32_t m_iValue;
};
// Rows are found by name or by value and never by position, so their order is free. The values
// differ from kStats: STR is 2 here but 0 there.
constexpr SignedName_t kRequiredStats[] = {
    {"REQUIRED_STAT_NONE", -1}, {"REQUIRED_STAT_LEVEL", 6}, {"REQUIRED_STAT_INT", 0},
    {"REQUIRED_STAT_CON", 1},   {"REQUIRED_STAT_STR", 2},   {"REQUIRED_STAT_DEX", 3},
    {"REQUIRED_STAT_PER", 4},   {"REQUIRED_STAT_LUC", 5},
};

// Weapon, ammunition and armour classes are single bits so that classes form masks; the others
// are plain numbers above 0x40000000.
constexpr Name_t kItemClasses[] = {
    {"WC_DAGGER", 0x1},
    {"WC_SWORD_1H", 0x2},
    {"WC_SWORD_2H", 0x4},
    {"WC_AXE_1H", 0x8},
    {"WC_AXE_2H", 0x10},
    {"WC_BLUNT_1H", 0x20},
    {"WC_BLUNT_2H", 0x40},
    {"WC_STAFF_1H", 0x80},
    {"WC_STAFF_2H", 0x100},
    {"WC_MECH", 0x200},
    {"WC_ELECTRO", 0x400},
    {"WC_BOW", 0x800},
    {"WC_CROSSBOW", 0x1000},
    {"WC_PISTOL", 0x2000},
    {"WC_RIFLE", 0x4000},
    {"WC_MACHINEGUN", 0x8000},
    {"WC_FIRETHROWER", 0x10000},
    {"WC_GRENADE", 0x20000},
    {"WC_ARROW", 0x40000},
    {"WC_BOLT", 0x80000},
    {"WC_BULLET", 0x100000},
    {"WC_KEROSENE", 0x200000},
    {"AC_HELM", 0x400000},
    {"AC_GLOVES", 0x800000},
    {"AC_ARMOR_LIGHT", 0x1000000},
    {"AC_ARMOR_MEDIUM", 0x2000000},
    {"AC_ARMOR_HEAVY", 0x4000000},
    {"AC_ARMOR_ROBE", 0x8000000},
    {"AC_ARMOR_STEAMPUNK", 0x10000000},
    {"AC_SHIELD", 0x20000000},
    {"AC_BOOTS", 0x40000000},
    {"IC_AMULET", 0x40000001},
    {"IC_RING", 0x40000002},
    {"IC_LIFE", 0x40000003},
    {"IC_MANA", 0x40000004},
    {"IC_STUFF", 0x40000005},
    {"IC_MONEY", 0x40000006},
};

constexpr Name_t kEquipSlots[] = {
    {"EQUIP_SLOT_NONE", 0},   {"EQUIP_SLOT_WEAPON", 1},  {"EQUIP_SLOT_SHIELD", 2},  {"EQUIP_SLOT_HELM", 4},
    {"EQUIP_SLOT_ARMOR", 8},  {"EQUIP_SLOT_BOOTS", 16},  {"EQUIP_SLOT_AMULET", 32}, {"EQUIP_SLOT_GLOVES", 64},
    {"EQUIP_SLOT_RING", 512}, {"EQUIP_SLOT_AMMO", 1024},
};

constexpr Name_t kOrientations[] = {{"ORIENTATION_VERTICAL", 0}, {"ORIENTATION_HORIZONTAL", 1}};

// Classes are given by name and looked up in kItemClasses, so the bits are written down once. Each
// name here must also exist there, because WeaponKindFromItemClass uses the found row without a
// null check.
constexpr Name_t kWeaponKinds[] = {
    {"WC_BOW", 0},         {"WC_CROSSBOW", 2}, {"WC_PISTOL", 3}, {"WC_RIFLE", 4},    {"WC_MACHINEGUN", 5},
    {"WC_FIRETHROWER", 7}, {"WC_GRENADE", 9},  {"WC_MECH", 10},  {"WC_ELECTRO", 11},
};

// The values are laid out as alpha, red, green, blue from the top byte down: BLUE is 0xFF0000FF
// and GREEN 0xFF00FF00.
constexpr Name_t kColors[] = {
    {"ORANGE", 0xFFFF8000u},     {"YELLOW", 0xFFFFFF00u},    {"WHITE", 0xFFFFFFFFu},  {"BLUE", 0xFF0000FFu},
    {"GREEN", 0xFF00FF00u},      {"BLACK", 0xFF000000u},     {"VINOUS", 0xFFB50000u}, {"VIOLET", 0xFF50059Eu},
    {"ITEM_GREEN", 0xFF005400u}, {"ITEM_BLUE", 0xFF2720E1u},
};

// The text without the white space around it, cut to 255 characters, upper-cased.
String256_c Trimmed(const char* text) {
  // Trimming writes into this local copy, so the caller's text stays untouched. The cut comes
  // before the trim, so leading blanks use up part of the 255 characters.
  String256_c word(text ? text : "");
  char* start = StringTrimLeft(const_cast<char*>(word.Get()));
  StringTrimRight(start);
  String256_c trimmed(start);
  trimmed.ToUpper();
  return trimmed;
}

// The text cut to 255 characters and upper-cased, behind the prefix.
String256_c Prefixed(const char* prefix, const char* text) {
  String256_c upper(text ? text : "");
  upper.ToUpper();
  // Only the text was upper-cased. The prefix goes in as given, so callers must pass it in
  // capitals to match the tables: "level" becomes "REQUIRED_STAT_LEVEL".
  return String256_c(prefix).Append(upper.Get());
}

// Position of the word in the array, or -1. The comparison is exact, so callers pass a word that
// Trimmed has already upper-cased.
template <size_t N>
int32_t IndexOf(const char* const (&names)[N], const char* word) {
  for (size_t i = 0; i < N; ++i)
    if (std::strcmp(names[i], word) == 0) return static_cast<int32_t>(i);
  return -1;
}

// Works for any row type with an m_pName. The pointer refers to the table itself, so it stays
// valid and is not to be freed.
template <typename Entry_t, size_t N>
const Entry_t* Find(const Entry_t (&table)[N], const char* name) {
  for (const Entry_t& entry : table)
    if (std::strcmp(entry.m_pName, name) == 0) return &entry;
  return nullptr;
}

// Only A to Z fold: the words are the rules' own, whatever the locale says of other letters.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
  // The loop stops at the end of the shorter text, so the two match only if both ended: "HERO"
  // against "HEROES" compares the terminator with 'E' and fails.
  return *a == *b;
}

// The part behind the last "_", lower-cased.
String256_c LastPartLower(const char* name) {
  // "DAMAGE_PHYSICAL" gives "physical". A name without an underscore is taken whole.
  const char* part = std::strrchr(name, '_');
  String256_c word(part ? part + 1 : name);
  word.ToLower();
  return word;
}
}  // namespace

int32_t RpgStrToAlignment(const char* text) {
  const int32_t index = IndexOf(kAlignments, Trimmed(text).Get());
  return index < 0 ? RPG_ALIGNMENT_NEUTRAL : index;
}

const char* RpgAlignmentToStr(int32_t alignment) {
  return alignment >= 0 && alignment < 4 ? kAlignments[alignment] : "UNDEFINED";
}

int32_t RpgStrToCharacterClass(const char* text) {
  // Needed before the loop, since SameIgnoringCase reads through both pointers.
  if (!text) return RPG_CLASS_UNKNOWN;
  for (size_t i = 0; i < sizeof(kClasses) / sizeof(kClasses[0]); ++i)
    if (SameIgnoringCase(kClasses[i], text)) return static_cast<int32_t>(i);
  return RPG_CLASS_UNKNOWN;
}

bool RpgStrToGender(const char* text, int32_t* gender) {
  const int32_t index = IndexOf(kGenders, Trimmed(text).Get());
  if (index < 0) return false;
  // The output may be null when the caller only wants to know whether the text is a gender. The
  // stat, characteristic and damage type parsers allow the same.
  if (gender) *gender = index;
  return true;
}

int32_t RpgStrToStrategy(const char* text) {
  const int32_t index = IndexOf(kStrategies, Trimmed(text).Get());
  return index < 0 ? RPG_STRATEGY_OTHER : index;
}

bool RpgStrToStat(const char* text, int32_t* stat) {
  const int32_t index = IndexOf(kStats, Trimmed(text).Get());
  if (index < 0) return false;
  if (stat) *stat = index;
  return true;
}

const char* RpgStatToStr(int32_t stat) {
  return stat >= 0 && stat < kRpgBaseStats ? kStats[stat] : "UNDEFIND";
}

bool RpgStrToCharacteristic(const char* text, int32_t* characteristic) {
  const int32_t index = IndexOf(kCharacteristics, Trimmed(text).Get());
  if (index < 0) return false;
  if (characteristic) *characteristic = index;
  return true;
}

String256_c RpgCharacteristicToStr(int32_t characteristic) {
  return String256_c(
      characteristic >= 0 && characteristic < kRpgCharacteristics ? kCharacteristics[characteristic] : "");
}

bool RpgStrToDamageType(const char* text, int32_t* type) {
  const int32_t index = IndexOf(kDamageTypes, Trimmed(text).Get());
  if (index < 0) return false;
  if (type) *type = index;
  return true;
}

String256_c RpgDamageTypeToText(int32_t type) {
  if (type < 0 || type >= kRpgDamageTypes) return String256_c("");
  // Takes kDamageNames because the kDamageTypes words end in "_DAMAGE", and their last part would
  // be "damage" for every type.
  return LastPartLower(kDamageNames[type]);
}

int32_t StrToRequiredStat(const char* text) {
  // An empty cell has to leave here. The bare prefix matches no row and would end in the fatal
  // error below.
  if (!text || !*text) return RPG_REQUIRED_STAT_NONE;
  const SignedName_t* found = Find(kRequiredStats, Prefixed("REQUIRED_STAT_", text).Get());
  // The next line reads through found, so this relies on FatalError not returning. The slot,
  // orientation and item class parsers do too.
  if (!found) FatalError("StrToRequiredStat : Invalid stat name: %s", text);
  return found->m_iValue;
}

String256_c RpgRequiredStatToText(int32_t stat) {
  // Searched by value, since the numbers start at -1 and the rows are not sorted: 6 gives "level"
  // and -1 gives "none".
  for (const SignedName_t& entry : kRequiredStats)
    if (entry.m_iValue == stat) return LastPartLower(entry.m_pName);
  return String256_c("");
}

uint32_t StrToEquipSlot(const char* text) {
  if (!text || !*text) return 0;
  const Name_t* found = Find(kEquipSlots, Prefixed("EQUIP_", text).Get());
  if (!found) FatalError("StrToEquipSlot : Invalid slot name: %s", text);
  return found->m_uValue;
}

int32_t StrToOrientation(const char* text) {
  const Name_t* found = text && *text ? Find(kOrientations, Prefixed("ORIENTATION_", text).Get()) : nullptr;
  if (!found) FatalError("StrToOrientation : invalid orientation [%s]", text ? text : "");
  return static_cast<int32_t>(found->m_uValue);
}

uint32_t StrToItemClass(const char* text) {
  // The empty prefix is used only for the cutting and upper-casing. Blanks stay, so "WC_BOW " with
  // a trailing blank is fatal.
  const Name_t* found = text && *text ? Find(kItemClasses, Prefixed("", text).Get()) : nullptr;
  if (!found) FatalError("StrToItemClass : invalid class [%s]", text ? text : "");
  return found->m_uValue;
}

uint32_t RpgStrToItemClassOrNone(const char* text) { return text && *text ? StrToItemClass(text) : 0; }

uint32_t RpgStrToEquipClass(const char* text) {
  const uint32_t itemClass = StrToItemClass(text);
  // The IC_ values are numbers that share bits with real classes: IC_RING, 0x40000002, would pass
  // a mask test for both AC_BOOTS (0x40000000) and WC_SWORD_1H (0x2). AC_BOOTS itself lies just
  // below the range and is kept.
  return itemClass >= 0x40000001u && itemClass <= 0x40000006u ? 0 : itemClass;
}

int32_t WeaponKindFromItemClass(uint32_t itemClass) {
  // Compares for equality, not by mask, so the argument must be a single class. WC_BOW and
  // WC_CROSSBOW combined, 0x1800, match no row and give 1.
  for (const Name_t& kind : kWeaponKinds)
    if (Find(kItemClasses, kind.m_pName)->m_uValue == itemClass) return static_cast<int32_t>(kind.m_uValue);
  return 1;
}

uint32_t RpgStrToItemColor(const char* text) {
  if (!text || !*text) return 0xFF000000u;
  // The cell is not upper-cased or trimmed first, so "orange" is not found and comes out white.
  const Name_t* found = Find(kColors, text);
  return found ? found->m_uValue : 0xFFFFFFFFu;
}

void RpgSplitWords(const char* text, RpgWordList_t* words) {
  // Set before the null check so that a null text still gives a valid empty list. Slots at or
  // beyond the count are not cleared and must not be read.
  words->m_iCount = 0;
  if (!text) return;
  while (*text && words->m_iCount < kRpgWordListWords) {
    while (*text == ' ') ++text;
    // Only the space separates words here. A tab or newline stays inside its word, unlike in the
    // keyed lists.
    size_t length = 0;
    while (text[length] && text[length] != ' ') ++length;
    // Reached when only blanks were left, so trailing blanks add no empty word.
    if (length == 0) break;
    char* word = words->m_aszWords[words->m_iCount++];
    // 31 characters leave room for the terminator in the 32-byte slot.
    const size_t kept = length < 31 ? length : 31;
    std::memcpy(word, text, kept);
    word[kept] = 0;
    // Steps over the whole word, not just the kept part. Otherwise the last 9 characters of a
    // 40-character word would become a word of their own.
    text += length;
  }
}

bool RpgKeyAsText(const char* word, String64_c* name) {
  *name = word;
  // Accepts every word, so a list of text names never loses an entry to its parser.
  return true;
}

namespace {
constexpr const char* kListSeparators = " \n\t\r";

// The next token of the cell from the position, or null at its end.
const char* NextToken(char** position) {
  // Tokens are cut in place: the cell's buffer must be writable, and each token points into it.
  char* text = *position + std::strspn(*position, kListSeparators);
  if (!*text) return nullptr;
  char* end = text + std::strcspn(text, kListSeparators);
  // Steps past the separator only if there is one. At the end of the text the position stays on
  // the terminator, so the next call returns null instead of reading beyond it.
  if (*end) *end++ = 0;
  *position = end;
  return text;
}

// Values that are not numbers count as 0, so that every value keeps its place in the list.
void ParseValue(const char* token, int32_t* value) {
  // Parsed as long and then clamped, so "3000000000" gives 2147483647 rather than a wrapped
  // number. Digits followed by other characters count up to there: "12x" is 12.
  const long parsed = std::strtol(token, nullptr, 10);
  *value = parsed > INT32_MAX ? INT32_MAX : parsed < INT32_MIN ? INT32_MIN : static_cast<int32_t>(parsed);
}
void ParseValue(const char* token, float* value) {
  // An overflowing number comes back infinite, and the words "inf" and "nan" parse too. All of
  // these are stored as 0.
  const float parsed = std::strtof(token, nullptr);
  *value = std::isfinite(parsed) ? parsed : 0.0f;
}

// Shared body of the three RpgKeyedListRead overloads. Name_t is the template's parameter here and
// hides the table row struct above, and Value_t picks the ParseValue overload.
template <typename Name_t, typename Value_t>
bool ReadList(CsvReader_c* reader, const char* column, RpgKeyParser_t<Name_t> parse,
              RpgKeyedList_T<Name_t, Value_t>* list) {
  // Reset before anything can fail, so a column that cannot be read leaves an empty, invalid list
  // and not the previous row's entries.
  list->m_Names.Empty();
  list->m_Values.Empty();
  list->m_bValid = false;
  char names[1024] = "";
  char values[1024] = "";
  const String256_c valueColumn = String256_c(column).Append("_value");
  if (!reader->GetString(column, names, sizeof(names))) return false;
  if (!reader->GetString(valueColumn.Get(), values, sizeof(values))) return false;
  char* position = names;
  while (const char* token = NextToken(&position)) {
    Name_t name{};
    // A rejected name closes the gap it leaves: with names "a b c", values "1 2 3" and b rejected,
    // pair 1 would be c with 2. The count check at the end marks such a list invalid.
    if (parse(token, &name)) list->m_Names.Push(name);
  }
  position = values;
  while (const char* token = NextToken(&position)) {
    Value_t value{};
    ParseValue(token, &value);
    list->m_Values.Push(value);
  }
  // Two empty cells give 0 and 0, which is a valid empty list.
  list->m_bValid = list->m_Names.Count() == list->m_Values.Count();
  return list->m_bValid;
}
}  // namespace

bool RpgKeyedListRead(CsvReader_c* reader, const char* column, RpgKeyParser_t<String64_c> parse,
                      RpgKeyedList_T<String64_c, int32_t>* list) {
  return ReadList(reader, column, parse, list);
}
bool RpgKeyedListRead(CsvReader_c* reader, const char* column, RpgKeyParser_t<int32_t> parse,
                      RpgKeyedList_T<int32_t, int32_t>* list) {
  return ReadList(reader, column, parse, list);
}
bool RpgKeyedListRead(CsvReader_c* reader, const char* column, RpgKeyParser_t<int32_t> parse,
                      RpgKeyedList_T<int32_t, float>* list) {
  return ReadList(reader, column, parse, list);
}
