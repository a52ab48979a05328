// UITablesTest.cpp -- the interface's text tables (first row of a key kept, the tooltip table's
// parity halves, font keys cut to 31, a missing file, reloads by exact name), the texts by key,
// the game notes' keys, the server's notes and the notes by priority.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/HashTable.h"
#include "gameui/Localize.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/ServerMessage.h"
#include "gameui/UITables.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"

namespace {
// Fills the interface's tables from CSV text in memory or from files and reads them back through
// their lookups, then checks the notes and message boxes shown for server codes and priorities.
// The tables, the warning callbacks and the file system outlive a single test, so the fixture
// hooks in a warning collector before each table test, then unhooks it and clears the tables and
// the file system afterwards. The GameNotes tests run without that fixture and restore the shared
// state they change themselves.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.emplace_back(text); }

// Takes any of the three table loaders, since they share one signature. The size passed is the
// text's length without its closing zero.
bool Load(bool (*load)(const void*, uint32_t), const std::string& table) {
  return load(table.data(), static_cast<uint32_t>(table.size()));
}

class UITablesTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    UILocalizationTableClear();
    UITooltipTableClear();
    UIFontTableClear();
    FileSystemClear();
  }
};
}  // namespace

TEST_F(UITablesTest, TheFirstRowOfAKeyWinsAndFontKeysAreCutTo31) {
  ASSERT_TRUE(Load(UILocalizationTableLoadMemory,
                   "@head,message\npause_text,Paused\npause_text,Second\nmiss,missed\n"));
  // Three data rows but two distinct keys: the second pause_text row adds nothing to the count.
  EXPECT_EQ(UILocalizationTableCount(), 2);
  EXPECT_STREQ(LocalizeUIText("pause_text").Get(), "Paused");
  EXPECT_STREQ(LocalizeUIText("miss").Get(), "missed");
  EXPECT_STREQ(LocalizeUIText("no_such_key").Get(), "") << "a key the table lacks is empty";

  const std::string longKey(40, 'f');
  ASSERT_TRUE(Load(
      UIFontTableLoadMemory,
      "@head,name,kerning,linespacing\ndefault,courier_new,0.5,2\nplain,arial\n" + longKey + ",long,1,1\n"));
  const UIFontRec_t* font = UIFontTableFind("default");
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->m_szName, "courier_new");
  EXPECT_FLOAT_EQ(font->m_fKerning, 0.5f);
  EXPECT_FLOAT_EQ(font->m_fLinespacing, 2.0f);
  ASSERT_NE(UIFontTableFind("plain"), nullptr);
  EXPECT_EQ(UIFontTableFind("plain")->m_fKerning, 0.0f) << "absent columns read 0";
  // The lookup is given all 40 characters and must still reach the row, although the key stored
  // there has only 31.
  ASSERT_NE(UIFontTableFind(longKey.c_str()), nullptr);
  EXPECT_EQ(std::string(UIFontTableFind(longKey.c_str())->m_szKey), longKey.substr(0, 31));
}

// The table has 128 slots and a probe moves two slots at a time, so a key only ever tries the 64
// slots of its start's parity. Of the 65 "tip_" keys, tip_0 to tip_63 fill the even half and
// tip_64 finds no room, while "uip_0" still goes into the empty odd half.
TEST_F(UITablesTest, ATooltipRowWhoseParityIsFullIsDroppedWhileTheOtherHalfIsFree) {
  using Halves_t = StringHash_T<128, int, NameSlots_e::NAME_HASH_STEP2>;
  // The start's parity is the first byte's lowest bit (the later bytes rotate theirs away), so
  // keys of one first letter share one half.
  std::vector<std::string> even, odd = {"uip_0"};
  for (int i = 0; i < 65; ++i) even.push_back("tip_" + std::to_string(i));
  // Checks the premise before the table is built: if the hash placed these keys in both halves,
  // the even half would not overflow and the checks below would mean nothing.
  for (const std::string& key : even) ASSERT_EQ(Halves_t::StartSlot(key.c_str()) % 2, 0u);
  ASSERT_EQ(Halves_t::StartSlot(odd[0].c_str()) % 2, 1u);

  std::string table = "@head,tooltip\n";
  for (const std::string& key : even) table += key + ",text of " + key + "\n";
  // The odd row comes last, after the one that is dropped, so finding it also shows that loading
  // goes on past a dropped row.
  table += odd[0] + ",odd one\n";
  ASSERT_TRUE(Load(UITooltipTableLoadMemory, table));
  // 64 even rows plus the odd one. The total equals the number of even keys, so only the lookups
  // below tell which row was left out.
  EXPECT_EQ(UITooltipTableCount(), 65);
  EXPECT_NE(UITooltipTableFind(even[63].c_str()), nullptr);
  EXPECT_EQ(UITooltipTableFind(even[64].c_str()), nullptr) << "the 65th row of a parity has no slot";
  ASSERT_NE(UITooltipTableFind(odd[0].c_str()), nullptr);
  EXPECT_STREQ(UITooltipTableFind(odd[0].c_str())->m_szTooltip, "odd one");
}

TEST_F(UITablesTest, AMissingFileWarnsAndKeepsTheTableAndOnlyItsOwnFileReloadsIt) {
  const std::string media = test::ScratchDir() + "/uitables";
  ASSERT_TRUE(test::WriteFile(media + "/ui_localization.csv", "@head,message\nmiss,first\n"));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
  UILocalizationTableInit();
  UITooltipTableInit();
  UIFontTableInit();
  EXPECT_STREQ(LocalizeUIText("miss").Get(), "first");
  // The warnings follow the order of the Init calls. The localization file exists and adds none.
  const std::vector<std::string> expected = {"Unable to open [ui_tooltips.csv] !",
                                             "Unable to open [fonts.csv] !"};
  EXPECT_EQ(g_Warnings, expected);

  // From here the file says "second" while the table still says "first", so a reload set off by a
  // wrong name would show at once in the loop below.
  ASSERT_TRUE(test::WriteFile(media + "/ui_localization.csv", "@head,message\nmiss,second\n"));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
  for (const char* other : {"fonts.csv", "UI_LOCALIZATION.CSV", "frames.csv"}) {
    g_FileReloadCallbacks.Run(other);
    EXPECT_STREQ(LocalizeUIText("miss").Get(), "first") << other;
  }
  // Only this exact spelling reloads the table; the upper-case name in the loop above did not.
  g_FileReloadCallbacks.Run("ui_localization.csv");
  EXPECT_STREQ(LocalizeUIText("miss").Get(), "second");
}

TEST_F(UITablesTest, TheGamesTextsThatWindowsFormatTakeTheValuesTheirWindowsPass) {
  // A text whose conversions differ from its window's values would show as it stands.
  const std::string table = test::ReadFile(MORQUIST_SOURCE_DIR "/media/ui_localization.csv");
  ASSERT_TRUE(Load(UILocalizationTableLoadMemory, table));
  // Each letter of kinds stands for one value in the order it is passed: "sddssssss" is one s, two
  // d and six s, nine values in all.
  const struct {
    const char* key;
    const char* kinds;
  } cases[] = {{"player_tooltip_format", "sddssssss"}, {"player_state_dead", "d"},
               {"player_info_format", "sdd"},         {"ui_item_tooltip", "sd"},
               {"spell_delay_tip", "f"},              {"weapon_damage_format", "dd"},
               {"trade_buy_confirm", "sd"},           {"trade_sell_confirm", "sd"}};
  for (const auto& c : cases) {
    const String256_c text = LocalizeUIText(c.key);
    EXPECT_NE(std::string(text.Get()), c.key) << c.key << " is in the table";
    EXPECT_TRUE(LocalizedFormatMatches(text.Get(), c.kinds)) << c.key << ": " << text.Get();
  }
}

// Codes 0 to 24 are the range with keys; -1 and 25 lie just outside it at either end and give an
// empty key instead of a failure.
TEST(GameNotes, KeysDropTheFirstWordInLowerCase) {
  const struct {
    int32_t code;
    const char* key;
  } cases[] = {{0, "note_ok"},
               {8, "note_account_load"},
               {13, "note_game_not_found"},
               {24, "note_email_changed"},
               {-1, ""},
               {25, ""}};
  for (const auto& c : cases) EXPECT_STREQ(GameNoteKey(c.code).Get(), c.key) << c.code;
}

TEST(GameNotes, OnlyNotes2And3And8OpenTheBoxAndNote8EndsTheGameOnce) {
  // Static so that the lambda below can count without a capture: a lambda that captures does not
  // convert to a plain function pointer. It is set to 0 separately because a static keeps its
  // value if the test is run again in one process.
  static int ends;
  ends = 0;
  g_pfnServerMessageEndGame = [] { ++ends; };
  test::KeyTexts_c texts({"msg_from_server", "note_account_load"});
  ASSERT_TRUE(texts.Loaded());
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  const struct {
    int32_t code;
    bool shows;
    int ends;
  } cases[] = {{2, true, 0},  {3, true, 0},  {8, true, 1},  {5, false, 0},
               {1, false, 0}, {0, false, 0}, {-3, false, 0}};
  for (const auto& c : cases) {
    // The box is shared and counts how often it was shown, so without a reset the second case
    // would read 2 instead of 1.
    box->Reset();
    ends = 0;
    EXPECT_EQ(ShowServerMessage(c.code), c.shows) << c.code;
    EXPECT_EQ(box->m_iShown, c.shows ? 1 : 0) << c.code;
    EXPECT_EQ(ends, c.ends) << c.code;
  }
  box->Reset();
  ends = 0;
  // Called directly, this shows the box for note 8 but leaves the end-game callback alone;
  // ShowServerMessage(8) above does both.
  EXPECT_TRUE(ShowServerMessageBox(8));
  EXPECT_EQ(ends, 0) << "a client logged out already is not ended again";
  EXPECT_STREQ(box->m_szTitle, "msg_from_server") << "the box shows the server's caption and the note's text";
  EXPECT_STREQ(box->m_szText, "note_account_load");
  box->Reset();
  g_pfnServerMessageEndGame = nullptr;
}

TEST(GameNotes, APriorityGivesANoteOf3To5SecondsAndAnyOtherIsFatal) {
  UIPlayScreen_c* screen = PlayScreenCreate();
  for (int32_t priority = 0; priority <= 2; ++priority) ShowNoteByPriority("note", priority);
  ASSERT_EQ(screen->m_Notifyer.m_Messages.Count(), 3);
  // Priority 0 lasts 3 seconds, so its end time less 3 gives a common start. Priorities 1 and 2
  // must then end 4 and 5 seconds after it; the 0.01 tolerance covers clock movement and rounding
  // between the calls.
  const float start = screen->m_Notifyer.m_Messages[0].m_fEndTime - 3.0f;
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(screen->m_Notifyer.m_Messages[i].m_iFlag, 2);
    EXPECT_NEAR(screen->m_Notifyer.m_Messages[i].m_fEndTime - start, 3.0f + static_cast<float>(i), 0.01f);
  }
  // A null text is accepted and stored as an empty one.
  ShowScreenMessage(nullptr, screen, 1, 0.0);
  EXPECT_EQ(screen->m_Notifyer.m_Messages[3].m_fEndTime, kNotifyerNoEnd) << "time 0 stays until withdrawn";
  EXPECT_STREQ(screen->m_Notifyer.m_Messages[3].m_szText.Get(), "");
  // The death check runs the call in a child process, so the screen still exists here and is
  // destroyed below.
  EXPECT_DEATH(ShowNoteByPriority("note", 3), "Unknown note priority: 3");
  PlayScreenDestroy();
}
