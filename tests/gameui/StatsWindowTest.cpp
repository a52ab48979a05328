// StatsWindowTest.cpp -- the statistics window on the game's own layout for a party character:
// free points spent in the window and applied, removing without pending points, the experience
// at level 100, the characteristics' texts and speed words, the strategies and their notice, the
// damage text and its tooltip, and the server's answer that starts the pending points over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/StatsWindow.h"
#include "gameui/UITables.h"
#include "net/GameNetCharacterMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgVocabulary.h"
#include "spells/hxSpell.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"

namespace {

// Tests the statistics window on the game's real layout and texts, so the expected strings are
// those a player reads. The window counts in quarter points: four of them make one point on
// screen, and one press of an add button spends four. Added points stay pending in the window
// until apply sends them as a request, and the server's answer clears them. The fixture makes hero
// 7 the active party member, opens the window and updates it once; afterwards tests change the
// hero's data and must call Update before they read a text.
class StatsWindowTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
        "stats_window",
        {{"mqstatistics.ui", test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqstatistics.ui")}}));
    // Loading the real table matters because tests compare words such as "Fast" and "Effect" with
    // what the window shows.
    const std::string texts = test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui_localization.csv");
    ASSERT_TRUE(UILocalizationTableLoadMemory(texts.data(), static_cast<uint32_t>(texts.size())));
    m_pHero = new Player_c(7, "hero");
    m_pRules = new rpgCharacterInfo_c;
    m_pHero->m_pRpgData = m_pRules;
    m_pRules->m_fHealth = 10.0f;
    // Eight quarter points appear as 2 free points, and each characteristic of 40 as 10.
    m_pRules->m_iStatPoints = 8;
    // Current and level values start equal, so no characteristic is coloured as raised or lowered
    // until a test changes one of the two.
    for (int32_t i = 0; i < 6; ++i) m_pRules->m_aiStats[i] = m_pRules->m_aiLevelStats[i] = 40;
    for (int32_t i = 0; i < kRpgCharacteristics; ++i)
      m_pRules->m_afCharacteristics[i] = m_pRules->m_afBaseCharacteristics[i] = 0.0f;
    // Both notices begin set. Opening the window clears the first one, while the second stays
    // until points are applied or a strategy is chosen.
    m_pHero->m_bNewStatPoints = 1;
    m_pHero->m_bLevelUpNotice = 1;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    StatsWindowCreate();
    m_pStats = GetStatsWindow();
    ASSERT_NE(m_pStats, nullptr);
    m_pStats->Show(true, true);
    m_pStats->Update(0.0);
    // Discards the messages sent while opening, so a test sees only its own.
    Sent();
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    LocalizedFormatResetWarnings();
    UILocalizationTableClear();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    SpellTableClear();
    for (hxSpell_c* spell : m_Spells) delete spell;
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  std::string Text(const char* name) {
    // The name must belong to a text object of the layout, since neither a missing object nor a
    // failed cast is caught here. The result is a copy, so it stays valid over later updates.
    return dynamic_cast<FrameText_c*>(m_pStats->FindObject(name, true))->GetText();
  }
  bool Shown(const char* name) { return m_pStats->FindObject(name, true)->IsShown(); }
  // A selected spell of the page with the flags, and the replicated damage block.
  void Select(int32_t page, uint32_t flags) {
    // The pages are prepared before the spell is registered at index 0 of the given page.
    SpellTableInitPages();
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page;
    info->m_iIndex = 0;
    info->m_uFlags = flags;
    m_Spells.push_back(new hxSpell_c(info));
    ASSERT_TRUE(SpellTableRegister(m_Spells.back()));
    // The selection is a pair, page first and index second; a page of -1 means that no attack is
    // selected.
    m_pHero->m_aiSelectedSpell[0] = page;
    m_pHero->m_aiSelectedSpell[1] = 0;
    // The block belongs to the hero's data. A test fills in the values it needs and then updates
    // the window.
    m_pRules->m_pStatistics = new rpgCharacterStatsInfo_c;
  }

  Player_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRules = nullptr;
  UIStats_c* m_pStats = nullptr;
  std::vector<hxSpell_c*> m_Spells;
};

TEST_F(StatsWindowTest, TwoAddsSpendEightQuarterPointsAndApplySendsThemAsOneRequest) {
  EXPECT_EQ(Text("free_pts_value"), "2");
  EXPECT_EQ(Text("str_value"), "10");
  EXPECT_EQ(m_pHero->m_bNewStatPoints, 0) << "showing clears the stat points notice";
  EXPECT_TRUE(Shown("str_add"));
  EXPECT_FALSE(Shown("btn_apply"));
  // With nothing pending, removing must not create points: the remaining count stays at 8.
  m_pStats->OnCommand("str_sub");
  EXPECT_FLOAT_EQ(m_pStats->m_fRemainingPoints, 8.0f) << "nothing pending: removing does nothing";
  m_pStats->OnCommand("str_add");
  m_pStats->OnCommand("str_add");
  // The first two presses use up all 8 quarter points, so this third one has nothing to spend and
  // must change nothing.
  m_pStats->OnCommand("str_add");
  m_pStats->Update(0.0);
  EXPECT_EQ(m_pStats->m_aiPending[0], 8);
  EXPECT_EQ(Text("free_pts_value"), "0");
  // The text includes pending points: (40 + 8) / 4 = 12.
  EXPECT_EQ(Text("str_value"), "12");
  for (const char* add : {"str_add", "int_add", "con_add", "dex_add", "per_add", "luc_add"})
    EXPECT_FALSE(Shown(add)) << add;
  EXPECT_TRUE(Shown("str_sub"));
  EXPECT_FALSE(Shown("int_sub"));
  EXPECT_TRUE(Shown("btn_apply"));
  EXPECT_FALSE(Shown("mesh_points"));
  // The command returns false even though it has been carried out, so the return value says
  // nothing about success.
  EXPECT_FALSE(m_pStats->OnCommand("btn_apply"));
  // Two presses travel as one request with their sum, 8 quarter points for characteristic 0.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Packed(NetMsgStatIncrease_t{NET_MSG_STAT_INCREASE, 7, 0, 8.0f})}));
  EXPECT_EQ(m_pHero->m_bLevelUpNotice, 0);
  // The server's answer: the points are spent, the window takes input again.
  m_pRules->m_iStatPoints = 0;
  m_pRules->m_aiStats[0] = 48;
  Dispatch(NetMsgStatIncrease_t{NET_MSG_STAT_INCREASE, 7, 0, 8.0f});
  EXPECT_EQ(m_pStats->m_aiPending[0], 0);
  m_pStats->Update(0.0);
  EXPECT_EQ(Text("str_value"), "12");
  EXPECT_FALSE(Shown("btn_apply"));
}

// A strategy is the number at the end of the button's name. A number out of range, a letter or no
// number at all sends nothing and changes nothing.
TEST_F(StatsWindowTest, StrategiesUpToEightAreSentAndOnlyZeroKeepsTheNotice) {
  struct Case {
    const char* m_pszName;
    int32_t m_iSent;  // -1 nothing
    uint8_t m_uNotice;
  } const cases[] = {{"radio_totem_0", 0, 1}, {"radio_totem_3", 3, 0}, {"radio_totem_7", 7, 0},
                     {"radio_totem_9", -1, 1}, {"radio_totem_x", -1, 1}, {"radio_totem", -1, 1}};
  for (const Case& c : cases) {
    m_pHero->m_bLevelUpNotice = 1;
    // Starts from 1, so that both a change to 0 and a refused name can be told apart from the
    // starting value.
    m_pRules->m_iStatStrategy = 1;
    EXPECT_FALSE(m_pStats->OnCommand(c.m_pszName));
    const std::vector<Bytes> sent = Sent();
    if (c.m_iSent < 0) {
      EXPECT_TRUE(sent.empty()) << c.m_pszName;
      EXPECT_EQ(m_pRules->m_iStatStrategy, 1) << c.m_pszName;
    } else {
      EXPECT_EQ(sent, (std::vector<Bytes>{Packed(NetMsgCharacterValue_t{NET_MSG_AUTOASSIGN_STATS, 7, c.m_iSent})}))
          << c.m_pszName;
      EXPECT_EQ(m_pRules->m_iStatStrategy, c.m_iSent);
    }
    EXPECT_EQ(m_pHero->m_bLevelUpNotice, c.m_uNotice) << c.m_pszName;
  }
}

// Each kind of value has its own format. Defence is held between 0% and 90%, the critical
// multiplier is added to 100%, and halves round away from zero: 12.5 gives 13 and -2.5 gives -3.
// The two speeds give an empty text here.
TEST_F(StatsWindowTest, CharacteristicsAreWrittenByTheirRows) {
  struct Case {
    int32_t m_iStat;
    float m_fValue, m_fFirst;
    const char* m_pszText;
  } const cases[] = {
      {RPG_PHYSICAL_DEFENSE, 67.5f, 0, "45%"},   {RPG_PHYSICAL_DEFENSE, 200.0f, 0, "90%"},
      {RPG_PHYSICAL_DEFENSE, -5.0f, 0, "0%"},    {RPG_CRITICAL_MULTIPLIER, 0.5f, 0, "150%"},
      {RPG_MAX_HP, 40.4f, 12.5f, "13/40"},       {RPG_HP_REGENERATION, 1.255f, 0, "1.25"},
      {RPG_PHYSICAL_DAMAGE_MIN, 2.5f, 0, "3 -"}, {RPG_EVASION, -2.5f, 0, "-3"},
      {RPG_ATTACK_SPEED, 3.0f, 0, ""},           {RPG_CASTING_SPEED, 3.0f, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(FormatCharacteristic(c.m_iStat, c.m_fValue, c.m_fFirst).Get(), c.m_pszText) << c.m_iStat;
  // Each lower bound belongs to the faster word: 0.39 is very slow and 0.4 already slow, 1.99 is
  // very fast and 2.0 supernatural.
  struct Speed {
    float m_fW;
    const char* m_pszKey;
  } const speeds[] = {{0.39f, "speed_very_slow"}, {0.4f, "speed_slow"}, {1.0f, "speed_normal"},
                      {1.59f, "speed_fast"},      {1.99f, "speed_very_fast"}, {2.0f, "speed_supernatural"}};
  for (const Speed& s : speeds) EXPECT_STREQ(SpeedWordKey(s.m_fW), s.m_pszKey) << s.m_fW;
  // In the window: the speed from the movement factor and the character's multiplier, the
  // attack speed's layout text left alone, equipment's share shown green.
  m_pRules->m_fSpeedFactor = 1.0f;
  // 1.0 times 1.5 gives 1.5, which falls in the fast range.
  m_pHero->m_fSpeedMultiplier = 1.5f;
  // The base value is 0, so all 7 points come from equipment and the text turns green.
  m_pRules->m_afCharacteristics[RPG_EVASION] = 7.0f;
  m_pStats->Update(0.0);
  EXPECT_EQ(Text("movement_speed_value"), "Fast");
  EXPECT_EQ(Text("attack_speed_value"), "normal");
  EXPECT_EQ(Text("evasion_value"), "7");
  EXPECT_EQ(dynamic_cast<FrameText_c*>(m_pStats->FindObject("evasion_value", true))->GetColor(), 0xFF288F08u);
  // 36 is below the level value of 40, which turns the text red.
  m_pRules->m_aiStats[1] = 36;  // a curse lowers INT
  m_pStats->Update(0.0);
  EXPECT_EQ(dynamic_cast<FrameText_c*>(m_pStats->FindObject("int_value", true))->GetColor(), 0xFFFF0000u);
}

TEST_F(StatsWindowTest, ExperienceAddsTheLevelsPassedAndStopsAtLevelOneHundred) {
  rpgLevelTable_t table;
  // Row k holds 100 * k. At level 3 with 50 points, rows 1 and 2 give 300, so the text is 350, out
  // of 300 + 300 = 600. At level 2.5 both rows count as passed, and row 2 is added for the goal:
  // 300 of 500.
  for (int32_t k = 0; k < kRpgLevelTableRows; ++k) table.m_aiExperience[k] = 100 * k;
  m_pRules->m_pLevelTable = &table;
  struct Case {
    float m_fLevel;
    int32_t m_iExperience;
    const char* m_pszText;
  } const cases[] = {{1.0f, 30, "30/100"}, {3.0f, 50, "350/600"}, {2.5f, 0, "300/500"},
                     {100.0f, 77, "77/0"}, {0.5f, 5, "5/0"}};
  for (const Case& c : cases) {
    m_pRules->m_fLevel = c.m_fLevel;
    m_pRules->m_iExperience = c.m_iExperience;
    EXPECT_STREQ(FormatExperience(m_pRules).Get(), c.m_pszText) << c.m_fLevel;
  }
  // The table is a local variable and the hero outlives it, so the pointer is taken back here.
  // This also covers the case without a table, which shows the bare experience and a goal of 0.
  m_pRules->m_pLevelTable = nullptr;
  EXPECT_STREQ(FormatExperience(m_pRules).Get(), "5/0");
}

TEST_F(StatsWindowTest, TheDamageTextAndTheWeaponsTooltip) {
  EXPECT_EQ(Text("damage_text_value"), "") << "no selected attack";
  Select(5, 2);
  rpgCharacterStatsInfo_c* block = m_pRules->m_pStatistics;
  // Groups 0 and 1 hold the least and the greatest damage, groups 2 and 3 the damage over time and
  // its seconds; the second argument is the kind of damage.
  block->SetGroupValue(0, 0, 2.5f);
  block->SetGroupValue(1, 0, 4.4f);
  block->SetGroupValue(0, 4, 3.0f);  // fire
  block->SetGroupValue(1, 4, 5.0f);
  block->SetGroupValue(2, 6, 2.0f);  // poison over time
  block->SetGroupValue(3, 6, 3.0f);
  m_pStats->Update(0.0);
  // The range adds up the direct damage of all kinds: 2.5 + 3 = 5.5 shows as 6, and 4.4 + 5 = 9.4
  // as 9. Poison over time is left out and appears only in the tooltip.
  EXPECT_EQ(Text("damage_text_value"), "6 - 9");
  EXPECT_STREQ(m_pStats->DamageTooltip().Get(), "Damage 3 - 4\nAlso:\nFire 3\nPoison 2 for 3 s");
  m_pHero->m_aiSelectedSpell[0] = -1;
  EXPECT_STREQ(m_pStats->DamageTooltip().Get(), "");
}

TEST_F(StatsWindowTest, ASpellWithoutDamageShowsItsEffect) {
  // Flags of 0 in place of the 2 used above make this a spell without damage, so a word is shown
  // where the range would be.
  Select(1, 0);
  m_pStats->Update(0.0);
  EXPECT_EQ(Text("damage_text_value"), "Effect");
}

}  // namespace
