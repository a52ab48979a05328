// PortalEntryReloadTest.cpp -- a portal entry of the current map across a reload of
// "portals.csv": the entry's record stays alive (no use after free under ASan) and the entry is
// still found through the reloaded table's record of its name.
#include <gtest/gtest.h>

#include <string>

#include "characters/PortalTable.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/Game.h"
#include "tests/TestSupport.h"

TEST(PortalEntryReloadTest, AnEntryOutlivesAReloadOfThePortalTable) {
  FileSystemClear();
  const std::string media = test::ScratchDir() + "/portalentry";
  const char* head = "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n";
  ASSERT_TRUE(test::WriteFile(media + "/portals.csv", std::string(head) + "gate_north,north,loc02,1,1,0\n"));
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
  PortalTableLoad();
  {
    Game_c game;
    game.SetPortalInfo("gate_north", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), nullptr);
    ASSERT_EQ(game.m_Portals.Count(), 1);
    ASSERT_TRUE(
        test::WriteFile(media + "/portals.csv", std::string(head) + "gate_north,north,loc05,0,1,0\n"));
    g_FileReloadCallbacks.Run("portals.csv");
    const GamePortalEntry_t* entry = game.GetPortalBox("gate_north");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, &game.m_Portals[0]);
    EXPECT_STREQ(entry->m_pPortal->m_szMapName, "loc02");
    EXPECT_STREQ(PortalInfoFind("gate_north")->m_szMapName, "loc05");
    // A second entry of the name is still refused.
    game.SetPortalInfo("gate_north", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), nullptr);
    EXPECT_EQ(game.m_Portals.Count(), 1);
  }
  PortalTableFree();
  FileSystemClear();
}
