// StatStrategiesOneProcessTest.cpp -- the statistics window's nine strategies in one process: a
// choice in the window goes to the game server as NET_MSG_AUTOASSIGN_STATS, the server's character
// keeps it (any of 0 to 8) and spends its free points itself only for the strategies of the rules'
// table (1 to 4), and the client's character hears the server's values back. A forged message of
// another value changes nothing.
#include <string>

#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "gameui/StatsWindow.h"
#include "net/GameNetCharacterMessages.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterSpawn.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/OneProcessGameSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
class StatStrategiesOneProcessTest : public OneProcessGameTest {
 protected:
  void SetUp() override {
    OneProcessGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
        "stat_strategies",
        {{"mqstatistics.ui", test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqstatistics.ui")}}));
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    FileSystemClear();
    OneProcessGameTest::TearDown();
  }
};

TEST_F(StatStrategiesOneProcessTest, TheWindowsChoiceReachesTheServersCharacterWhichSpendsForTheTablesRowsOnly) {
  Play();
  rpgCharacter_c* figure = SpawnServerCharacter(
      Game(), 0, "demo_figure", D3DXVECTOR4(12.0f, 0.0f, 14.0f, 1.0f), nullptr, false, 0.0f, 3.0e38f);
  ASSERT_NE(figure, nullptr);
  ASSERT_EQ(PartyAddServerCharacter(Game(), figure), PARTY_ADD_DONE);
  Turn();
  auto* shown = dynamic_cast<Player_c*>(ClientFindCharacter(static_cast<int32_t>(figure->GetNetworkId())));
  ASSERT_NE(shown, nullptr);
  auto* rules = dynamic_cast<rpgCharacterInfo_c*>(shown->m_pRpgData);
  ASSERT_NE(rules, nullptr);
  PartySetActive(shown);
  StatsWindowCreate();
  UIStats_c* stats = GetStatsWindow();
  ASSERT_NE(stats, nullptr);
  stats->Show(true, true);
  stats->Update(0.0);
  ASSERT_EQ(stats->GetPlayer(), shown);

  struct Case_t {
    int32_t m_iStrategy;
    bool m_bSpends;  // a row of the rules' table: the server spends the free points
  };
  const Case_t cases[] = {{0, false}, {1, true},  {2, true},  {3, true}, {4, true},
                          {5, false}, {6, false}, {7, false}, {8, false}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE("strategy " + std::to_string(c.m_iStrategy));
    figure->m_iStatPoints = 8;
    const int32_t before = figure->m_aiStats[0] + figure->m_aiStats[1] + figure->m_aiStats[2] +
                             figure->m_aiStats[3] + figure->m_aiStats[4] + figure->m_aiStats[5];
    stats->OnCommand(("radio_totem_" + std::to_string(c.m_iStrategy)).c_str());
    for (int i = 0; i < 3; ++i) Turn();
    EXPECT_EQ(figure->m_iStatStrategy, c.m_iStrategy);
    EXPECT_EQ(figure->m_iStatPoints, c.m_bSpends ? 0 : 8);
    const int32_t after = figure->m_aiStats[0] + figure->m_aiStats[1] + figure->m_aiStats[2] + figure->m_aiStats[3] +
                          figure->m_aiStats[4] + figure->m_aiStats[5];
    EXPECT_EQ(after - before, c.m_bSpends ? 8 : 0) << "the spent quarter points are the attributes'";
    // The server's choice comes back to the client's character.
    EXPECT_EQ(rules->m_iStatStrategy, c.m_iStrategy);
  }

  // Another value, forged past the window (which ignores it), is refused by the server.
  for (const int32_t forged : {9, -1, 1000}) {
    SCOPED_TRACE("forged " + std::to_string(forged));
    figure->m_iStatPoints = 8;
    stats->OnCommand(("radio_totem_" + std::to_string(forged)).c_str());
    NetMsgCharacterValue_t message = {NET_MSG_AUTOASSIGN_STATS, static_cast<int32_t>(figure->GetNetworkId()),
                                      forged};
    g_pGameClient->SendMessage(&message);
    for (int i = 0; i < 3; ++i) Turn();
    EXPECT_EQ(figure->m_iStatStrategy, 8);
    EXPECT_EQ(figure->m_iStatPoints, 8);
    EXPECT_EQ(rules->m_iStatStrategy, 8);
  }
}
}  // namespace
