// ModuleRpgTest.cpp -- the role-playing module over a small media folder: its start reads every
// table, its shutdown frees them and takes their reloads off the list, and after a shutdown and a
// new start (as a change of the file set does) each table's reload is on the list once and a
// reload pass reaches every handler after it.
#include <gtest/gtest.h>

#include <string>

#include "characters/PortalTable.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/ModuleRpg.h"
#include "net/FillingDialogs.h"
#include "net/MapInfoTable.h"
#include "objects/ContainerEffects.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/DialogList.h"
#include "rpg/MeshParts.h"
#include "rpg/QuestTables.h"
#include "rpg/TalkSchemes.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/SpellRegistry.h"
#include "tests/TestSupport.h"

namespace {
// Counts the passes that reached the sentinel. It is global because a reload handler is a plain
// function, and the second test sets it to zero just before its passes.
int g_iSentinelRuns = 0;
void Sentinel(const char*) { ++g_iSentinelRuns; }

// Every test gets a media folder with one small file for each table the module reads. The row keys
// written here are the ones AllTablesRead looks up, so the two must be changed together.
class ModuleRpgTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/modulerpg";
    Write("maps.csv", "@head,lit_name\nloc01heightmap.ls,The Vale\n");
    Write("spells.csv", "@head,delay\nfireball,1\n");
    // The fire row has "power" in its night column and "usual" elsewhere, so the expected
    // SPELL_STATE_POWER can come from one cell alone.
    Write("spellstates.csv",
          "@head,night,dawn,morning,day,sunset,evening\nfire,power,usual,usual,usual,usual,usual\n");
    // The effect of 2 is what AllTablesRead expects as the coefficient of the power state; the
    // mana value differs, so mixed-up columns would show.
    Write("spellscoef.csv", "@head,mana,effect\npower,0.5,2\n");
    Write("characters.csv", "@head,Class,Gender\nhero,HERO,male\n");
    Write("character_quest.csv", "@head,CharacterLiteraryName\nsmith,Brom\n");
    Write("meshparts.rpg", "@head bodypart magicslot\nhead 1 2\n");
    Write("portals.csv", "@head,PortalName,MapName\ngate,gate,loc01\n");
    Write("quest_notes.csv", "@head,Format\ncoins,%i coins\n");
    Write("quest_names.csv", "@head,Text\nlost_ring,Ring\n");
    Write("quests.csv", "@head,PlaceTagTechName\nx,Mill\n");
    Write("quest_desc.csv", "@head,Text\nring_start,Find it\n");
    Write("quest_marks.csv", "@head,placetags\nlost_ring,Mill\n");
    Write("dialogs_main.csv", "@head,Text\nsmith_greeting,x\n");
    // The talk rows lean on other tables: the phrase names "weather" from here, and the scheme's
    // talker names "smith" from character_quest.csv. Renaming one key breaks the talk checks.
    Write("filling_dialogs.csv", "@head,Text\nweather,Nice day.\n");
    Write("talk_schemes.csv", "@head,Label,Talker\nsmith_chat,chat,smith\n");
    Write("talk_content.csv", "@head,Phrase1\nsmith_chat,weather\n");
    Write("container_effects.csv", "@head,GameEffectName,SoundTechName\nbarrel,dust,\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    // The handler list is global and outlives the fixture. The second test leaves its sentinel
    // there, and a failed ASSERT may leave it too, so it is taken off here.
    g_FileReloadCallbacks.Unregister(Sentinel);
    FileSystemClear();
  }
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }
  // The order inside the chain matters: the count of schemes is checked before element 0 is read,
  // so an empty list gives false and not a bad access.
  static bool AllTablesRead() {
    return FindMapInfo("loc01heightmap.ls") && SpellTableReader() &&
           SpellPageState(4, 0) == SPELL_STATE_POWER && SpellStateEffectCoef(SPELL_STATE_POWER) == 2.0f &&
           CharacterTableFind("hero") && MeshPartIndex("head") == 0 && CharacterQuestIdByName("smith") &&
           PortalInfoFind("gate") && QuestNoteFind("coins") && QuestNameFind("lost_ring") &&
           QuestRecordFind("Mill") && QuestDescFind("ring_start") && QuestMarkFind("lost_ring") &&
           DialogListFind("smith_greeting") && FindFillingDialog("weather") &&
           TalkSchemesAll().Count() == 1 && TalkSchemesAll()[0]->m_TalkerQuestCharacters.Count() == 1 &&
           TalkSchemesAll()[0]->m_Contents.Count() == 1;
  }

  std::string m_Media;
};
}  // namespace

TEST_F(ModuleRpgTest, TheStartReadsEveryTableAndTheShutdownFreesThem) {
  // Other code may have handlers listed already, so the tests compare with this count and not with
  // zero.
  const int handlers = g_FileReloadCallbacks.Count();
  ModuleRpg_c* module = GetModuleRpg();
  ASSERT_TRUE(module->Init());
  EXPECT_TRUE(AllTablesRead());
  // Maps, characters, character quests, portals, five quest tables, dialogues, filling dialogues
  // and talk.
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 12);
  module->Shutdown();
  // Back to the starting count: a handler left behind would be listed twice after the next start.
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
  EXPECT_EQ(MapInfoCount(), 0);
  EXPECT_EQ(PortalInfoFind("gate"), nullptr);
  EXPECT_EQ(QuestNameFind("lost_ring"), nullptr);
  EXPECT_EQ(SpellTableReader(), nullptr);
  EXPECT_EQ(FindFillingDialog("weather"), nullptr);
  EXPECT_EQ(TalkSchemesAll().Count(), 0);
  EXPECT_EQ(CharacterTableFind("hero"), nullptr);
  EXPECT_EQ(MeshPartCount(), 0);
}

TEST_F(ModuleRpgTest, AfterAShutdownAndAStartEachReloadRunsOnceAndThePassReachesTheEnd) {
  const int handlers = g_FileReloadCallbacks.Count();
  ModuleRpg_c* module = GetModuleRpg();
  ASSERT_TRUE(module->Init());
  // The container effects register apart from the module, which makes 12 + 1 = 13 new handlers.
  ContainerEffectsRegisterReload();
  const int listed = g_FileReloadCallbacks.Count();
  // The tables' part of a change of the file set: the module again, the container effects again.
  module->Shutdown();
  ContainerEffectsFree();
  ASSERT_TRUE(module->Init());
  ContainerEffectsRegisterReload();
  // The second call in a row is deliberate: registering again must add nothing.
  ContainerEffectsRegisterReload();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), listed);
  EXPECT_EQ(listed, handlers + 13);

  g_FileReloadCallbacks.Add(Sentinel);
  // The key changes from "gate" to "new_gate", so finding the new one and missing the old one
  // shows that the table was replaced, not added to.
  Write("portals.csv", "@head,PortalName,MapName\nnew_gate,gate,loc01\n");
  Write("container_effects.csv", "@head,GameEffectName,SoundTechName\ncrate,dust,\n");
  // Fourteen names for thirteen handlers, since the two talk files share one. The talk files come
  // after filling_dialogs.csv, whose entries their phrases refer to.
  const char* files[] = {"maps.csv",         "characters.csv",      "character_quest.csv",
                         "portals.csv",      "quest_notes.csv",     "quest_names.csv",
                         "quests.csv",       "quest_desc.csv",      "quest_marks.csv",
                         "dialogs_main.csv", "filling_dialogs.csv", "container_effects.csv",
                         "talk_schemes.csv", "talk_content.csv"};
  g_iSentinelRuns = 0;
  for (const char* file : files) g_FileReloadCallbacks.Run(file);
  // No reload changed the list: every pass went on to the last handler.
  EXPECT_EQ(g_iSentinelRuns, static_cast<int>(sizeof(files) / sizeof(files[0])));
  // The one extra handler is the sentinel.
  EXPECT_EQ(g_FileReloadCallbacks.Count(), listed + 1);
  EXPECT_TRUE(PortalInfoFind("new_gate"));
  EXPECT_FALSE(PortalInfoFind("gate"));
  EXPECT_TRUE(ContainerEffectFind("crate"));
  EXPECT_TRUE(QuestMarkFind("lost_ring"));
  // The talk tables were rebuilt over the filling dialogues read again.
  ASSERT_EQ(TalkSchemesAll().Count(), 1);
  ASSERT_EQ(TalkSchemesAll()[0]->m_Contents[0]->m_aPhrases[0].Count(), 1);
  // Compares addresses: the phrase must refer to the entry now in the table, not to one from
  // before the reload.
  EXPECT_EQ(TalkSchemesAll()[0]->m_Contents[0]->m_aPhrases[0][0], FindFillingDialog("weather"));

  module->Shutdown();
  ContainerEffectsFree();
  // Both owners have taken their handlers off; the sentinel remains until TearDown.
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
}
