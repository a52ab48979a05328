// PlayerCharactersBlockTest.cpp -- the saved game's block of the party: a party of none fails the
// write (no reader takes it), and the block is followed by 20 variation values, the first
// character's own and zeros past them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Serialize.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "tests/TestSupport.h"

TEST(PlayerCharactersBlockTest, NoPartyFailsTheWriteAndTwentyVariationValuesFollowTheParty) {
  const GameServerHooks_t saved = g_GameServerHooks;
  g_GameServerHooks.m_pfnTransferCharacter = nullptr;
  auto* server = new GameServerSingle_c("block", -1);
  const std::string path = test::ScratchDir() + "/party_block.saved";
  {
    GrowArray_T<GameServerCharacter_i*, 8> party;
    Writeable_c stream(path.c_str(), kSavedGameVersion);
    ASSERT_TRUE(stream.Open());
    EXPECT_FALSE(TransferPlayerCharacters(stream, server, &party));
    EXPECT_TRUE(stream.HasError());
    EXPECT_FALSE(stream.Close());
  }
  rpgCharacter_c hero(0xFFFFFFFFu, "hero");
  hero.m_iVariationCount = 3;
  hero.m_aiVariations[0] = 7, hero.m_aiVariations[1] = 8, hero.m_aiVariations[2] = 9;
  {
    GrowArray_T<GameServerCharacter_i*, 8> party;
    party.Push(&hero);
    Writeable_c stream(path.c_str(), kSavedGameVersion);
    ASSERT_TRUE(stream.Open());
    EXPECT_TRUE(TransferPlayerCharacters(stream, server, &party));
    EXPECT_TRUE(stream.Close());
    party.Free();
  }
  const std::string bytes = test::ReadFile(path);
  ASSERT_GE(bytes.size(), 84u);
  int32_t tail[21];
  std::memcpy(tail, bytes.data() + bytes.size() - sizeof(tail), sizeof(tail));
  const int32_t expected[21] = {20, 7, 8, 9};
  for (int i = 0; i < 21; ++i) EXPECT_EQ(tail[i], expected[i]) << i;
  delete server;
  g_GameServerHooks = saved;
}
