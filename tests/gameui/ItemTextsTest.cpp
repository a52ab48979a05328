// ItemTextsTest.cpp -- the item tooltip's lines, the short item description and the stat lists.
//
// The interface's texts are their own keys here (every word and stat the items use), so each line
// shows which key it asked for; the names and descriptions of items and spells are no keys and stand as
// written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameui/ItemTexts.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"
#include "spells/hxSpell.h"
#include "tests/gameui/KeyTextsSupport.h"

namespace {

// The fixture builds item classes by hand and compares the formatted text character by character,
// colour tags included. The subclass decides the layout through its slots, so the tests pass
// m_Sword, m_TwoHanded or m_Armour to Item() or swap the pointer midway. Tooltip() runs the whole
// formatter, while the smaller Format functions are called directly where one list matters. The
// spell pages are set up before each test because the required spells and the attack speed word
// look spells up in the shared table.
class ItemTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Texts.Loaded());
    SpellTableInitPages();
    // Slot value 1 puts defence and evasion before the damage, 3 brings the two-handed line, and 8
    // does neither.
    m_Sword.m_uSlots = 1;
    m_TwoHanded.m_uSlots = 3;
    m_Armour.m_uSlots = 8;
  }
  // The table was handed a bare pointer to m_pAttack, so it is emptied here, before the fixture's
  // members are destroyed.
  void TearDown() override { SpellTableClear(); }

  // The item keeps a pointer to the fixture's subclass record, so a later change to that record
  // shows in the item. The colour 0xFF2720E1 comes out as the tag ^#2720e1ff, with the alpha moved
  // from the front to the end.
  rpgItemClass_t Item(const char* name, const ItemSubclassRecord_t* subclass) {
    rpgItemClass_t item;
    item.m_szName = name;
    item.m_szDisplayName = name;
    item.m_uColor = 0xFF2720E1u;
    item.m_fWeight = 2.5f;
    item.m_pSubclass = subclass;
    return item;
  }
  // The plain attack (page 1, index 1) with its time at level 1.
  void PlainAttack(float seconds) {
    // The spell stays owned by the fixture, since the attack speed is looked up after this helper
    // returns.
    m_pAttack = std::make_unique<hxSpell_c>();
    m_pAttack->m_pInfo->m_iPage = 1;
    m_pAttack->m_pInfo->m_iIndex = 1;
    m_pAttack->m_pInfo->m_Record.m_Delay = {seconds, seconds};
    ASSERT_TRUE(SpellTableRegister(m_pAttack.get()));
  }
  static std::string Tooltip(const rpgItemClass_t& item, const rpgCharacterInfo_c* character) {
    UITooltipText_c text;
    FormatItemTooltip(&item, character, &text);
    return text.Get();
  }

  ItemSubclassRecord_t m_Sword, m_TwoHanded, m_Armour;
  std::unique_ptr<hxSpell_c> m_pAttack;
  test::KeyTexts_c m_Texts{{"item_weight",
                            "item_requirements",
                            "item_two_handed",
                            "item_modifications",
                            "item_phys_dmg",
                            "item_magic_dmg",
                            "item_attack_speed",
                            "speed_very_fast",
                            "speed_fast",
                            "speed_normal",
                            "speed_slow",
                            "speed_very_slow",
                            "damage_fire",
                            "stat_str",
                            "stat_int",
                            "stat_luc",
                            "stat_level",
                            "stat_max_hp",
                            "stat_max_mp",
                            "stat_hp_regeneration",
                            "stat_mp_regeneration",
                            "stat_accuracy",
                            "stat_attack_speed",
                            "stat_casting_speed",
                            "stat_carring_capacity",
                            "stat_critical_rate",
                            "stat_critical_multiplier",
                            "stat_movement_speed",
                            "stat_physical_damage_min",
                            "stat_physical_damage_max",
                            "stat_magic_damage_min",
                            "stat_magic_damage_max",
                            "stat_physical_defense",
                            "stat_evasion",
                            "stat_resist_magic",
                            "stat_resist_air",
                            "stat_resist_earth",
                            "stat_resist_fire",
                            "stat_resist_water",
                            "stat_resist_poison"}};
};

// The level requirement and the strength bonus are set on purpose: neither may show for this item.
// An empty description leaves no blank line. The short description puts "3" in brackets after the
// name and drops both the weight and the "extra" line.
TEST_F(ItemTextsTest, APotionShowsItsNameDescriptionAndWeightOnly) {
  rpgItemClass_t potion = Item("potion_hp", nullptr);
  potion.m_uClass = IC_LIFE;
  potion.m_szDescription = "heals";
  potion.m_iRequirements = 1;
  potion.m_aRequirements[0] = {RPG_REQUIRED_STAT_LEVEL, 3};
  potion.m_aiStatBonus[0] = 2;
  EXPECT_EQ(Tooltip(potion, nullptr), "^#2720e1ffpotion_hp\n^000heals\n^000item_weight: 2.5");
  potion.m_szDescription = "";
  EXPECT_EQ(Tooltip(potion, nullptr), "^#2720e1ffpotion_hp\n^000item_weight: 2.5");
  EXPECT_EQ(std::string(FormatItemDescription(&potion, "3", "extra").Get()), "^#2720e1ffpotion_hp [3]");
}

// ^030 marks a requirement that is met, ^900 one that is not. Stats are printed as a quarter of
// the stored points, 80 as 20 and 8 as 2, while the level is printed as it is.
TEST_F(ItemTextsTest, RequirementsAreMetOrUnmetInWholePoints) {
  rpgItemClass_t sword = Item("sword", &m_TwoHanded);
  EXPECT_EQ(Tooltip(sword, nullptr),
            "^#2720e1ffsword\n^000item_weight: 2.5\n^000item_requirements\n^030item_two_handed")
      << "two hands alone bring the heading";

  sword.m_pSubclass = &m_Sword;
  sword.m_iRequirements = 3;
  sword.m_aRequirements[0] = {RPG_REQUIRED_STAT_STR, 80};
  sword.m_aRequirements[1] = {RPG_REQUIRED_STAT_LEVEL, 4};
  sword.m_aRequirements[2] = {RPG_REQUIRED_STAT_INT, 8};
  rpgCharacterInfo_c hero;
  hero.m_fLevel = 4.0f;
  hero.m_aiStats[RPG_STAT_STR] = 79;
  hero.m_aiStats[RPG_STAT_INT] = 8;
  EXPECT_EQ(std::string(FormatStatRequirements(&hero, &sword).Get()),
            "^900stat_str: 20 \n^030stat_level: 4 \n^030stat_int: 2 ");
  // 80 of 80 is enough, but level 3.5 does not round up to meet 4.
  hero.m_aiStats[RPG_STAT_STR] = 80;
  hero.m_fLevel = 3.5f;
  EXPECT_EQ(std::string(FormatStatRequirements(&hero, &sword).Get()),
            "^030stat_str: 20 \n^900stat_level: 4 \n^030stat_int: 2 ");
  EXPECT_EQ(std::string(FormatStatRequirements(nullptr, &sword).Get()),
            "^900stat_str: 20 \n^900stat_level: 4 \n^900stat_int: 2 ")
      << "no character meets nothing";
  // The doubled ^030 is expected: the tooltip puts one before the list, and the list's first line
  // brings its own.
  EXPECT_EQ(Tooltip(sword, &hero),
            "^#2720e1ffsword\n^000item_weight: 2.5\n^000item_requirements\n"
            "^030^030stat_str: 20 \n^900stat_level: 4 \n^030stat_int: 2 ");

  // Strength stays first so that the result also shows that skipped entries leave no line break
  // behind.
  sword.m_aRequirements[1] = {7, 4};  // no name
  sword.m_aRequirements[2] = {RPG_REQUIRED_STAT_NONE, 4};
  EXPECT_EQ(std::string(FormatStatRequirements(&hero, &sword).Get()), "^030stat_str: 20 ")
      << "ids outside the table are left out";
}

// A requirement names its spell by m_szName, but the line shows m_szLitName. The unknown second
// spell gives no line in either case. A character without a book meets nothing, and the level is
// read at the page's first entry plus the spell's index, here page 4, index 2.
TEST_F(ItemTextsTest, RequiredSpellsCompareWithTheSpellBook) {
  auto spell = std::make_unique<hxSpell_c>();
  spell->m_pInfo->m_iPage = 4;
  spell->m_pInfo->m_iIndex = 2;
  spell->m_pInfo->m_szName = "fire_ball";
  spell->m_pInfo->m_Record.m_szLitName = "Fire ball";
  ASSERT_TRUE(SpellTableRegister(spell.get()));
  rpgItemClass_t staff = Item("staff", &m_Sword);
  staff.m_iSkills = 2;
  staff.m_aSkills[0] = {"fire_ball", 3};
  staff.m_aSkills[1] = {"no_such_spell", 1};
  rpgCharacterInfo_c mage;
  EXPECT_EQ(std::string(FormatSpellRequirements(&mage, &staff).Get()), "^900Fire ball: 3 ") << "no book";
  // The book has to exist before a level can be written into it.
  mage.CreateSpellBook();
  mage.m_SpellBook.m_afLevels[SpellPageFirst(4) + 2] = 3.0f;
  EXPECT_EQ(std::string(FormatSpellRequirements(&mage, &staff).Get()), "^030Fire ball: 3 ");
}

// Zero counts as a gain, with a plus sign and the ^030 colour. Floats keep one decimal at most:
// 3.0 prints as +3, and -0.25 as -0.2, not -0.3.
TEST_F(ItemTextsTest, SignedValuesAndTheirNumbers) {
  const struct {
    float value;
    const char* text;
  } floats[] = {{2.5f, "^030n +2.5 "}, {3.0f, "^030n +3 "}, {-0.25f, "^900n -0.2 "}, {0.0f, "^030n +0 "},
                {-4.0f, "^900n -4 "}};
  for (const auto& c : floats) EXPECT_EQ(std::string(FormatSignedFloat("n", c.value).Get()), c.text) << c.value;
  EXPECT_EQ(std::string(FormatSignedInt("n", -3).Get()), "^900n -3 ");
  EXPECT_EQ(std::string(FormatSignedInt("n", 0).Get()), "^030n +0 ");

  rpgItemClass_t ring = Item("ring", &m_Armour);
  ring.m_aiStatBonus[RPG_STAT_INT] = -3;
  ring.m_aiStatBonus[RPG_STAT_LUC] = 1;
  ring.m_afCharacteristicBonus[RPG_MAX_HP] = 2.5f;
  ring.m_afCharacteristicBonus[RPG_RESIST_FIRE] = 3.0f;
  for (int32_t own : {RPG_PHYSICAL_DEFENSE, RPG_MAGIC_DAMAGE_MIN, RPG_MAGIC_DAMAGE_MAX, RPG_EVASION,
                      RPG_CRITICAL_MULTIPLIER})
    ring.m_afCharacteristicBonus[own] = 0.0f;
  // Only the fire entry gives a line: the second has an unknown id and the third adds 0.
  ring.m_iDamageTypes = 3;
  ring.m_aDamageTypes[0] = {RPG_FIRE_DAMAGE, 4};
  ring.m_aDamageTypes[1] = {9, 4};  // no damage type of that id
  ring.m_aDamageTypes[2] = {RPG_AIR_DAMAGE, 0};
  // Bonuses print the stored points undivided, unlike requirements: -3 stays -3.
  EXPECT_EQ(std::string(FormatAttributeBonuses(&ring).Get()), "^900stat_int -3 \n^030stat_luc +1 ");
  EXPECT_EQ(std::string(FormatStatBonuses(&ring).Get()), "^030stat_max_hp +2.5 \n^030stat_resist_fire +3 ");
  EXPECT_EQ(std::string(FormatDamageBonuses(&ring).Get()), "^030damage_fire +4 ");
}

TEST_F(ItemTextsTest, TheStatListSkipsTheValuesWithLinesOfTheirOwn) {
  rpgItemClass_t item = Item("x", &m_Armour);
  // With every value at 1, a value that is not skipped by its id would show up in the list.
  for (float& value : item.m_afCharacteristicBonus) value = 1.0f;
  const std::string list = FormatStatBonuses(&item).Get();
  for (const char* own : {"physical_defense", "magic_damage_min", "magic_damage_max", "stat_evasion",
                          "critical_multiplier"})
    EXPECT_EQ(list.find(own), std::string::npos) << own;
  // An empty list would pass the searches above, so one line that must be present is checked too.
  EXPECT_NE(list.find("stat_resist_magic +1 "), std::string::npos);
  EXPECT_LE(list.size(), 511u);
}

// Defence is cut to a whole number, 5.7 to +5, and the evasion line takes its -2 from m_fEvasion.
// Only the subclass changes between the first two tooltips, so the moved damage line comes from
// the slots alone.
TEST_F(ItemTextsTest, DefenceAndEvasionGoBeforeTheDamageOnlyInTheWeaponHand) {
  rpgItemClass_t shield = Item("shield", &m_Armour);
  shield.m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE] = 5.7f;
  shield.m_fEvasion = -2.0f;
  shield.m_iPhysicalDamageMin = 1;
  shield.m_iPhysicalDamageMax = 3;
  const std::string armour = "^#2720e1ffshield\n^000item_weight: 2.5\n^000item_phys_dmg: 1 - 3\n"
                             "^000item_modifications\n^000^030stat_physical_defense +5 \n"
                             "^000^900stat_evasion -2 %";
  EXPECT_EQ(Tooltip(shield, nullptr), armour);
  shield.m_pSubclass = &m_Sword;
  EXPECT_EQ(Tooltip(shield, nullptr), "^#2720e1ffshield\n^000item_weight: 2.5\n^000item_modifications\n"
                                      "^000^030stat_physical_defense +5 \n^000^900stat_evasion -2 %\n"
                                      "^000item_phys_dmg: 1 - 3");
  // The strength bonus now opens the modifications, and defence and evasion follow under the same
  // heading.
  shield.m_aiStatBonus[RPG_STAT_STR] = 2;
  EXPECT_EQ(Tooltip(shield, nullptr), "^#2720e1ffshield\n^000item_weight: 2.5\n^000item_modifications\n"
                                      "^030stat_str +2 \n^000^030stat_physical_defense +5 \n"
                                      "^000^900stat_evasion -2 %\n^000item_phys_dmg: 1 - 3")
      << "one heading for the whole text";
}

TEST_F(ItemTextsTest, TheCriticalLineRoundsToWholePercents) {
  const struct {
    float multiplier;
    const char* line;
  } cases[] = {{0.004f, nullptr},      {0.25f, "stat_critical_multiplier: 25%"},
               {0.005f, "stat_critical_multiplier: 1%"}, {-0.006f, "stat_critical_multiplier: -1%"},
               {0.0f, nullptr}};
  for (const auto& c : cases) {
    rpgItemClass_t axe = Item("axe", &m_Sword);
    axe.m_afCharacteristicBonus[RPG_CRITICAL_MULTIPLIER] = c.multiplier;
    const std::string tooltip = Tooltip(axe, nullptr);
    const std::string description = FormatItemDescription(&axe, nullptr, nullptr).Get();
    if (!c.line) {
      EXPECT_EQ(tooltip.find("critical"), std::string::npos) << c.multiplier;
      EXPECT_EQ(description.find("critical"), std::string::npos) << c.multiplier;
    } else {
      // The search includes the line break and colour tag, so the text must start a line of its
      // own.
      EXPECT_NE(tooltip.find(std::string("\n^000") + c.line), std::string::npos) << tooltip;
      EXPECT_NE(description.find(std::string("\n^000") + c.line), std::string::npos) << description;
    }
  }
}

// A lower value is a faster weapon. Against a plain attack of 2, the cases pin the edges: 1 is
// already fast, 1.99 still is, 2 up to 2.5 is normal, 3.5 is still slow and 3.75 very slow. A
// speed of 0 gives no word.
TEST_F(ItemTextsTest, AttackSpeedWordsAgainstThePlainAttack) {
  rpgItemClass_t bow = Item("bow", &m_Sword);
  bow.m_fAttackSpeed = 1.0f;
  // This check must come before PlainAttack(), which registers the spell for the rest of the test.
  EXPECT_TRUE(FormatAttackSpeed(&bow).IsEmpty()) << "no plain attack, no word";
  PlainAttack(2.0f);
  const struct {
    float speed;
    const char* word;
  } cases[] = {{0.5f, "speed_very_fast"}, {1.0f, "speed_fast"},      {1.99f, "speed_fast"},
               {2.0f, "speed_normal"},    {2.5f, "speed_normal"},    {2.75f, "speed_slow"},
               {3.5f, "speed_slow"},      {3.75f, "speed_very_slow"}, {0.0f, ""}};
  for (const auto& c : cases) {
    bow.m_fAttackSpeed = c.speed;
    EXPECT_EQ(std::string(FormatAttackSpeed(&bow).Get()), c.word) << c.speed;
  }
  bow.m_fAttackSpeed = 2.5f;
  // Damage is cut toward zero, 2.9 to 2 and -3.9 to -3, and the range is printed even with its
  // maximum below its minimum.
  bow.m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MIN] = 2.9f;
  bow.m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MAX] = -3.9f;
  EXPECT_EQ(std::string(FormatItemDescription(&bow, nullptr, "two arrows").Get()),
            "^#2720e1ffbow\n^000two arrows\n^000item_magic_dmg: 2 - -3\n^000item_attack_speed: speed_normal");
}

TEST_F(ItemTextsTest, TextsAreCutAtTheirBuffers) {
  rpgItemClass_t item = Item("long", &m_Armour);
  // 5000 letters overrun both buffers. The description stops at 4095 characters, name line
  // included, and the tooltip text at 1023.
  std::string extra(5000, 'x');
  EXPECT_EQ(FormatItemDescription(&item, nullptr, extra.c_str()).Length(), 4095);
  UITooltipText_c text;
  text.SetText(extra.c_str());
  EXPECT_EQ(std::string(text.Get()).size(), 1023u);
  // A full text takes nothing more, not even the line break.
  text.AppendLine("more");
  EXPECT_EQ(std::string(text.Get()).size(), 1023u);
  // Null empties the text when set and adds nothing when appended. The first line appended to an
  // empty text gets no break before it, so "a" and "b" give "a\nb".
  text.SetText(nullptr);
  text.AppendLine(nullptr);
  EXPECT_TRUE(text.IsEmpty());
  text.AppendLine("a");
  text.AppendLine("b");
  EXPECT_STREQ(text.Get(), "a\nb");
}

}  // namespace
