// RpgVocabularyTest.cpp -- the rules' names: each parser's way of comparing (trimmed, prefixed,
// exact), what text outside its table gives, the fatal texts, and the word and keyed lists.
#include <gtest/gtest.h>

#include <string>

#include "core/CsvReader.h"
#include "rpg/rpgVocabulary.h"

namespace {

// Feeds cell texts and numbers to the vocabulary functions and holds their exact results, mostly
// through small tables of input and expected value walked by one loop. Text outside a parser's
// table ends in one of three ways, and callers depend on which: a fallback value, a false return
// with the output untouched, or exit code 1 with a message quoting the cell. The last two tests
// build on the parsers: a cell is split into words, then a key column and a value column are
// paired, with a stat parser turning each key word into its number.
TEST(RpgVocabularyTest, TrimmedParsersTakeBlanksAndCaseAndFallBackOrFail) {
  // The fallback 2 is also the value of NEUTRAL, so a caller cannot tell a misspelt word from a
  // neutral one. GOODNESS and GO OD show that the whole trimmed word must match, not its
  // beginning.
  struct Alignment_t {
    const char* text;
    int32_t value;
  } alignments[] = {{" GOOD ", 0},   {"\tgood", 0}, {"Evil", 1},  {"NEUTRAL", 2}, {"chatter", 3},
                    {"GOODNESS", 2}, {"", 2},       {nullptr, 2}, {"GO OD", 2}};
  for (const Alignment_t& c : alignments)
    EXPECT_EQ(RpgStrToAlignment(c.text), c.value) << (c.text ? c.text : "null");
  EXPECT_STREQ(RpgAlignmentToStr(3), "CHATTER");
  EXPECT_STREQ(RpgAlignmentToStr(4), "UNDEFINED");
  EXPECT_STREQ(RpgAlignmentToStr(-1), "UNDEFINED");

  struct Strategy_t {
    const char* text;
    int32_t value;
  } strategies[] = {{"dealer", 0}, {" Cleric ", 1}, {"BEAST", 2}, {"", 3}, {"healer", 3}};
  for (const Strategy_t& c : strategies) EXPECT_EQ(RpgStrToStrategy(c.text), c.value) << c.text;

  // Failing parsers leave the caller's value.
  struct Reported_t {
    // The four parsers share this signature, so one loop can run them all.
    bool (*parse)(const char*, int32_t*);
    const char* text;
    bool ok;
    int32_t value;
  } reported[] = {
      {RpgStrToGender, " female", true, 1},
      {RpgStrToGender, "UNDEFINED", true, 2},
      {RpgStrToGender, "woman", false, 77},
      {RpgStrToStat, "dex ", true, 3},
      {RpgStrToStat, "LUC", true, 5},
      {RpgStrToStat, "STRENGTH", false, 77},
      {RpgStrToCharacteristic, "max_hp", true, 0},
      {RpgStrToCharacteristic, " RESIST_MAGIC", true, 22},
      {RpgStrToCharacteristic, "MAX HP", false, 77},
      {RpgStrToDamageType, "poison_damage", true, 6},
      {RpgStrToDamageType, "DAMAGE_POISON", false, 77},
  };
  for (const Reported_t& c : reported) {
    SCOPED_TRACE(c.text);
    // No successful row expects 77, so a parser that wrote its output before failing would show up
    // here.
    int32_t value = 77;
    EXPECT_EQ(c.parse(c.text, &value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(RpgVocabularyTest, ValuesGoBackToTheirTextsAndDisplayWords) {
  EXPECT_STREQ(RpgStatToStr(0), "STR");
  EXPECT_STREQ(RpgStatToStr(2), "CON");
  EXPECT_STREQ(RpgStatToStr(6), "UNDEFIND");
  EXPECT_STREQ(RpgCharacteristicToStr(16).Get(), "ATTACK_SPEED");
  // RESIST_MAGIC is 22, so 23 is the first number past the known names; it gives an empty text,
  // not a null.
  EXPECT_STREQ(RpgCharacteristicToStr(23).Get(), "");
  EXPECT_STREQ(RpgDamageTypeToText(0).Get(), "physical");
  EXPECT_STREQ(RpgDamageTypeToText(6).Get(), "poison");
  EXPECT_STREQ(RpgDamageTypeToText(7).Get(), "");
  EXPECT_STREQ(RpgDamageTypeToText(-1).Get(), "");
  EXPECT_STREQ(RpgRequiredStatToText(6).Get(), "level");
  EXPECT_STREQ(RpgRequiredStatToText(0).Get(), "int");
  // Here -1 is a real value with its own word, which StrToRequiredStat reads back as -1; 7 lies
  // outside the table and gives an empty text.
  EXPECT_STREQ(RpgRequiredStatToText(-1).Get(), "none");
  EXPECT_STREQ(RpgRequiredStatToText(7).Get(), "");
}

TEST(RpgVocabularyTest, CharacterClassesCompareWithoutCaseAndUnknownIsZero) {
  // Zero is both the fallback and the value of the class named "unknown character class", so it
  // does not prove that a cell was recognised. Blanks are not trimmed, and digits are not read as
  // a class number. In the last row the hex escape ends before R, leaving three bytes, the first
  // above 127.
  struct Case_t {
    const char* text;
    int32_t value;
  } cases[] = {{"HERO", 9},
               {"trader", 10},
               {"StoryHero", 8},
               {"unknown character class", 0},
               {"Undead", 5},
               {" HERO", 0},
               {"9", 0},
               {"", 0},
               {nullptr, 0},
               {"hero", 9},
               {"hErO", 9},
               {"STORYHERO", 8},
               {"TrAdEr", 10},
               {"HERO ", 0},
               {"UNKNOWN CHARACTER CLASS", 0},
               {"uNkNoWn ChArAcTeR cLaSs", 0},
               {"HEROES", 0},
               {"\xC8RO", 0}};
  for (const Case_t& c : cases)
    EXPECT_EQ(RpgStrToCharacterClass(c.text), c.value) << (c.text ? c.text : "null");
}

// The required stats number INT 0, CON 1, STR 2, unlike the base stats (STR 0, INT 1, CON 2).
TEST(RpgVocabularyTest, PrefixedParsersTakeTheCellWithoutItsPrefix) {
  struct Required_t {
    const char* text;
    int32_t value;
  } required[] = {{"level", 6}, {"LEVEL", 6}, {"int", 0},   {"con", 1},
                  {"str", 2},   {"Luc", 5},   {"none", -1}, {"", -1}};
  for (const Required_t& c : required) EXPECT_EQ(StrToRequiredStat(c.text), c.value) << c.text;
  int32_t baseStr = -1;
  // This must stop the test on failure: baseStr would still be -1, which also differs from 2, and
  // the comparison below would pass for the wrong reason.
  ASSERT_TRUE(RpgStrToStat("STR", &baseStr));
  EXPECT_NE(baseStr, StrToRequiredStat("STR"));

  // Slots are single bits (512 is bit 9, 1024 is bit 10), so 0 from an empty cell means no slot.
  // Unlike a required stat, the slot cell carries its own prefix.
  EXPECT_EQ(StrToEquipSlot("slot_ring"), 512u);
  EXPECT_EQ(StrToEquipSlot("SLOT_AMMO"), 1024u);
  EXPECT_EQ(StrToEquipSlot(""), 0u);
  EXPECT_EQ(StrToOrientation("vertical"), 0);
  EXPECT_EQ(StrToOrientation("Horizontal"), 1);
}

TEST(RpgVocabularyTest, ItemClassesMasksWeaponKindsAndColours) {
  EXPECT_EQ(StrToItemClass("wc_sword_1h"), 0x2u);
  EXPECT_EQ(RpgStrToItemClassOrNone(""), 0u);
  EXPECT_EQ(RpgStrToItemClassOrNone("ac_boots"), 0x40000000u);
  // IC_RING and IC_MONEY are known names that give no equipment bit. The zero is no fallback,
  // since an unknown name such as IC_GOLD ends the program.
  EXPECT_EQ(RpgStrToEquipClass("IC_RING"), 0u);
  EXPECT_EQ(RpgStrToEquipClass("IC_MONEY"), 0u);
  EXPECT_EQ(RpgStrToEquipClass("AC_BOOTS"), 0x40000000u);
  EXPECT_EQ(RpgStrToEquipClass("WC_BOW"), 0x800u);

  // Kind 1 is also the answer for a mask of 0 and for 0x40000006, which combines bits 30, 2 and 1.
  struct Kind_t {
    uint32_t itemClass;
    int32_t kind;
  } kinds[] = {{0x800, 0},   {0x1000, 2}, {0x2000, 3}, {0x4000, 4}, {0x8000, 5},     {0x10000, 7},
               {0x20000, 9}, {0x200, 10}, {0x400, 11}, {0x2, 1},    {0x40000006, 1}, {0, 1}};
  for (const Kind_t& c : kinds)
    EXPECT_EQ(WeaponKindFromItemClass(c.itemClass), c.kind) << std::hex << c.itemClass;

  // Names match exactly, case and blanks included. An unknown name gives opaque white, while an
  // empty or null one gives opaque black.
  struct Colour_t {
    const char* text;
    uint32_t argb;
  } colours[] = {{"", 0xFF000000u},          {"ORANGE", 0xFFFF8000u}, {"VINOUS", 0xFFB50000u},
                 {"ITEM_BLUE", 0xFF2720E1u}, {"orange", 0xFFFFFFFFu}, {"Green", 0xFFFFFFFFu},
                 {" BLUE", 0xFFFFFFFFu},     {"PINK", 0xFFFFFFFFu},   {nullptr, 0xFF000000u}};
  for (const Colour_t& c : colours)
    EXPECT_EQ(RpgStrToItemColor(c.text), c.argb) << (c.text ? c.text : "null");
}

// EXPECT_EXIT runs each call in a child process and matches its error output against a regular
// expression, which is why the square brackets are escaped.
TEST(RpgVocabularyDeathTest, NamesOutsideTheirTablesEndTheProgramNamingTheCell) {
  // The prefix is added once more to a cell that holds the full name.
  EXPECT_EXIT(StrToRequiredStat("REQUIRED_STAT_LEVEL"), testing::ExitedWithCode(1),
              "StrToRequiredStat : Invalid stat name: REQUIRED_STAT_LEVEL");
  // The blank is kept in the lookup and in the message: of the two spaces before "level", one
  // belongs to the cell.
  EXPECT_EXIT(StrToRequiredStat(" level"), testing::ExitedWithCode(1),
              "StrToRequiredStat : Invalid stat name:  level");
  EXPECT_EXIT(StrToEquipSlot("RING"), testing::ExitedWithCode(1), "StrToEquipSlot : Invalid slot name: RING");
  EXPECT_EXIT(StrToOrientation(""), testing::ExitedWithCode(1),
              "StrToOrientation : invalid orientation \\[\\]");
  EXPECT_EXIT(StrToOrientation("diagonal"), testing::ExitedWithCode(1),
              "StrToOrientation : invalid orientation \\[diagonal\\]");
  // Item classes are upper-cased but not trimmed.
  EXPECT_EXIT(StrToItemClass(" wc_bow"), testing::ExitedWithCode(1),
              "StrToItemClass : invalid class \\[ wc_bow\\]");
  // An empty class is fatal here, whereas RpgStrToItemClassOrNone gives 0 for it.
  EXPECT_EXIT(StrToItemClass(""), testing::ExitedWithCode(1), "StrToItemClass : invalid class \\[\\]");
  // The text names StrToItemClass although RpgStrToEquipClass was called, so this message can come
  // from either.
  EXPECT_EXIT(RpgStrToEquipClass("IC_GOLD"), testing::ExitedWithCode(1),
              "StrToItemClass : invalid class \\[IC_GOLD\\]");
}

TEST(RpgVocabularyTest, AWordListSplitsAtBlanksSkippingEmptyWordsAndCuttingLongOnes) {
  // Of the 40 characters 31 are kept; the other 9 are dropped and do not become a word of their
  // own.
  const std::string longWord(40, 'x');
  struct Case_t {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"GOOD EVIL", {"GOOD", "EVIL"}},
      {"  GOOD   EVIL  ", {"GOOD", "EVIL"}},
      {"a b c", {"a", "b", "c"}},  // a last word of one character stays
      {"", {}},
      {longWord + " z", {std::string(31, 'x'), "z"}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.text);
    RpgWordList_t words;
    RpgSplitWords(c.text.c_str(), &words);
    // The count is asserted first because the loop indexes the expected words by it.
    ASSERT_EQ(words.m_iCount, static_cast<int32_t>(c.words.size()));
    for (int32_t i = 0; i < words.m_iCount; ++i)
      EXPECT_EQ(words.m_aszWords[i], c.words[static_cast<size_t>(i)]);
  }
  // Only the first 32 words of a longer cell are kept.
  std::string many;
  for (int i = 0; i < 40; ++i) many += "w" + std::to_string(i) + " ";
  RpgWordList_t words;
  RpgSplitWords(many.c_str(), &words);
  EXPECT_EQ(words.m_iCount, 32);
  EXPECT_STREQ(words.m_aszWords[31], "w31");
}

// The key parser handed to RpgKeyedListRead: false makes the reader skip the word, true stores the
// stat as the pair's key.
bool StatKey(const char* word, int32_t* stat) { return RpgStrToStat(word, stat); }

TEST(RpgVocabularyTest, AKeyedListIsValidOnlyWhenBothColumnsGiveOneLength) {
  // The values of a column are found under its name plus "_value". The last row is quoted so that
  // its cells can hold a real line break, which separates words just as a tab does.
  const char table[] =
      "@head,Stats,Stats_value,Names\n"
      "pair,STR DEX,4 2,\n"
      "rejected,STR WINGS,4 2,\n"
      "short,STR DEX,4,\n"
      "empty,,,\n"
      "spread,\"STR\tINT\nCON\",\"1 \r2  3\",\n";
  CsvReader_c reader;
  // The size leaves out the terminating zero, which is not part of the table.
  ASSERT_TRUE(reader.OpenMemory(table, sizeof(table) - 1, 2));
  struct Case_t {
    const char* row;
    bool valid;
    std::vector<std::pair<int32_t, int32_t>> pairs;
  } cases[] = {
      {"pair", true, {{0, 4}, {3, 2}}},
      // The rejected name is skipped while its value is taken: the lengths differ.
      {"rejected", false, {{0, 4}}},
      {"short", false, {{0, 4}}},
      {"empty", true, {}},
      {"spread", true, {{0, 1}, {1, 2}, {2, 3}}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(reader.FindRow(c.row));
    RpgStatList_t list{};
    // An invalid list still gives the pairs that both columns cover. For "short" there are two
    // keys and one value: pair 0 reads as (0, 4) and index 1 is refused, so callers must check
    // validity separately.
    EXPECT_EQ(RpgKeyedListRead(&reader, "Stats", StatKey, &list), c.valid);
    EXPECT_EQ(list.m_bValid, c.valid);
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      int32_t stat = -1, value = -1;
      ASSERT_TRUE(list.Get(static_cast<int32_t>(i), &stat, &value));
      EXPECT_EQ(stat, c.pairs[i].first);
      EXPECT_EQ(value, c.pairs[i].second);
    }
    // The first index past the pairs and a negative one are refused, even with null outputs.
    EXPECT_FALSE(list.Get(static_cast<int32_t>(c.pairs.size()), nullptr, nullptr));
    EXPECT_FALSE(list.Get(-1, nullptr, nullptr));
    list.Free();
  }
  // A list without its value column was not read.
  ASSERT_TRUE(reader.FindRow("pair"));
  RpgNamedIntList_t names{};
  // The "empty" row shows that an empty cell is valid when both columns exist, so the refusal here
  // comes from the absent "Names_value" column.
  EXPECT_FALSE(RpgKeyedListRead(&reader, "Names", RpgKeyAsText, &names));
  names.Free();
}

}  // namespace
