// CharacterRequestsOneProcessTest.cpp -- a client character's requests reach the game server in
// one process, and the server checks them against the sender: a clicker or a clicked character it
// does not know, an effect of a character the client does not own, the removal of another's
// character; the effect of the client's own character goes out to everyone.
#include <functional>
#include <memory>
#include <string>

#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "characters/CharacterRequests.h"
#include "characters/Party.h"
#include "gameui/InputBlock.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/handlers/OneProcessGameSupport.h"

namespace {
class CharacterRequestsOneProcessTest : public OneProcessGameTest {
 protected:
  void SetUp() override {
    OneProcessGameTest::SetUp();
    // The network's restart closed the server's log.
    NetLogOpenChannel(NET_LOG_SERVER, true);
  }
  void TearDown() override {
    m_Strangers.clear();
    OneProcessGameTest::TearDown();
  }
  // The server's figure as the client shows it (the client simulates it).
  NPC_c* Figure() {
    rpgCharacter_c* figure = SpawnServerCharacter(
        Game(), 0, "demo_figure", D3DXVECTOR4(12.0f, 0.0f, 14.0f, 1.0f), nullptr, false, 0.0f, 3.0e38f);
    EXPECT_NE(figure, nullptr);
    if (!figure) return nullptr;
    m_pServerFigure = figure;
    Turn();
    return ClientFindCharacter(static_cast<int32_t>(figure->GetNetworkId()));
  }
  // A character of the client that the server never made.
  NPC_c* Stranger(int32_t id) {
    m_Strangers.push_back(std::make_unique<NPC_c>(uint32_t(id), "wolf"));
    return m_Strangers.back().get();
  }
  // The server's log lines of the requests sent since the last call.
  std::vector<std::string> Served() {
    TakeLines();
    Turn();
    return TakeLines();
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& each : lines)
      if (each == line) return true;
    return false;
  }

  rpgCharacter_c* m_pServerFigure = nullptr;
  std::vector<std::unique_ptr<NPC_c>> m_Strangers;
};

TEST_F(CharacterRequestsOneProcessTest,
       TheServerRefusesRequestsOfCharactersItDoesNotKnowOrTheClientDoesNotOwn) {
  Play();
  NPC_c* figure = Figure();
  ASSERT_NE(figure, nullptr);
  NPC_c* stranger = Stranger(40000);
  struct Case {
    std::function<bool()> send;
    const char* line;  // the server's answer in its log; null: none refused
  };
  const Case cases[] = {
      {[&] { return RequestClick(figure, stranger); }, "\tclicker not found"},
      {[&] { return RequestClick(stranger, figure); }, "\tclicked-what not found"},
      {[&] { return RequestPlayEffect(stranger, figure, "FIRE_1"); },
       "\t\t=>client request to play effect ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TakeLines();
    ASSERT_TRUE(c.send());
    EXPECT_TRUE(Has(Served(), c.line));
  }

  // The client removes only its own characters: not one the server does not know, nor one another
  // client simulates.
  NetMsgCharacter_t remove = {};
  remove.m_uId = NET_MSG_CHARACTER_REMOVE;
  remove.m_iCharacter = 40000;
  TakeLines();
  g_pGameClient->SendMessage(&remove);
  EXPECT_TRUE(Has(Served(), "\tno such character"));
  m_pServerFigure->SetOwner(3);
  remove.m_iCharacter = NPC_c::IdOf(figure);
  g_pGameClient->SendMessage(&remove);
  EXPECT_TRUE(Has(Served(), "\tclient wants to remove not owned character"));
  EXPECT_EQ(ClientFindCharacter(NPC_c::IdOf(figure)), figure) << "the figure stays";
}

TEST_F(CharacterRequestsOneProcessTest, TheClientsOwnCharacterPlaysItsEffectForEveryone) {
  Play();
  NPC_c* figure = Figure();
  ASSERT_NE(figure, nullptr);
  TakeLines();
  ASSERT_TRUE(RequestPlayEffect(figure, figure, "FIRE_1"));
  const std::vector<std::string> lines = Served();
  EXPECT_FALSE(Has(lines, "\t\t=>client request to play effect ignored"));
  EXPECT_EQ(figure->m_iEffectsPlayed, 1) << "the server's answer played it on the client";
  EXPECT_STREQ(figure->m_szPlayedEffect.Get(), "FIRE_1");
}
}  // namespace
