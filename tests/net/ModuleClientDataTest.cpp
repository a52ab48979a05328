// ModuleClientDataTest.cpp -- the client's lobby lists are emptied by every start, hook and stop.
#include <gtest/gtest.h>

#include <cstring>

#include "net/ModuleClientData.h"

TEST(ModuleClientDataTest, StartReleaseAndStopEmptyTheListsAndFlags) {
  ModuleClientData_c* data = GetModuleClientData();
  EXPECT_STREQ(data->GetName(), "ModuleClientData_c");
  EXPECT_EQ(data->GetDependencies(), nullptr);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    data->m_bAwaitingGames = data->m_bAwaitingPlayers = data->m_bAwaitingChats =
        data->m_bAwaitingChatClients = true;
    data->m_Games.Push(GameNetGameEntry_t{"game", "map", 1, 2, 3, -1.0, 0});
    data->m_Players.Push(GameNetPlayerEntry_t{"player", 4});
    data->m_Chats.Push(String256_c("general"));
    data->m_ChatClients.Push(String256_c("someone"));
    std::strcpy(data->m_szFoundGame, "found");
    if (pass == 0) {
      ASSERT_TRUE(data->Init());
    }
    if (pass == 1) data->Release();
    if (pass == 2) data->Shutdown();
    EXPECT_FALSE(data->m_bAwaitingGames || data->m_bAwaitingPlayers || data->m_bAwaitingChats ||
                 data->m_bAwaitingChatClients);
    EXPECT_EQ(
        data->m_Games.Count() + data->m_Players.Count() + data->m_Chats.Count() + data->m_ChatClients.Count(),
        0);
    EXPECT_STREQ(data->m_szFoundGame, "");
    EXPECT_EQ(data->IsStarted(), pass < 2);
  }
}
