// ScriptEventsOneProcessTest.cpp -- a client's script event in one process: it goes up to the game
// server, runs the server's function, and comes back to the client, whose function runs last; a
// character's first sight runs on the client alone.
#include <string>
#include <vector>

#include "characters/CharacterClasses.h"
#include "core/LuaFuncArgs.h"
#include "core/LuaStateMachine.h"
#include "net/handlers/ClientCharacters.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/net/handlers/OneProcessGameSupport.h"

namespace {
std::vector<std::string> g_Order;

// "Heard(side, value)": notes which end ran the event with which number.
int Heard(lua_State* state) {
  g_Order.push_back(std::string(lua_tostring(state, 1)) + " " + std::to_string(lua_tointeger(state, 2)) +
                    (lua_touserdata(state, 3) ? " with a character" : ""));
  return 0;
}

class ScriptEventsOneProcessTest : public OneProcessGameTest {
 protected:
  static bool Run(ScriptSystem_c* scripts, const std::string& chunk) {
    LuaStateMachine_c* machine = scripts->GetStateMachine();
    lua_register(machine->GetState(), "Heard", Heard);
    return machine->LoadBuffer(chunk.data(), chunk.size(), "=test") && machine->Run();
  }
};

TEST_F(ScriptEventsOneProcessTest, AClientEventGoesUpRunsOnTheServerAndThenOnTheClient) {
  g_Order.clear();
  if (!g_pGameClient->m_pScripts) g_pGameClient->m_pScripts = ClientScriptSystemCreate();
  auto* client = dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts);
  ASSERT_NE(client, nullptr);
  Play();
  rpgCharacter_c* figure = SpawnServerCharacter(
      Game(), 0, "demo_figure", D3DXVECTOR4(12.0f, 0.0f, 14.0f, 1.0f), nullptr, false, 0.0f, 3.0e38f);
  ASSERT_NE(figure, nullptr);
  Turn();
  NPC_c* seen = ClientFindCharacter(static_cast<int32_t>(figure->GetNetworkId()));
  ASSERT_NE(seen, nullptr);
  ASSERT_TRUE(Run(Game()->m_pScripts, "function lever_pulled(n, who) Heard('server', n, who) end"));
  ASSERT_TRUE(Run(client,
                  "function lever_pulled(n, who) Heard('client', n, who) end\n"
                  "function figure_appear(who) Heard('appear', 0, who) end"));

  LuaFuncArgs_c arguments;
  arguments.AddInt(3);
  arguments.AddNPC(seen);
  ClientRaiseEvent("lever_pulled", &arguments);
  EXPECT_TRUE(g_Order.empty()) << "nothing runs on the client before the server has run it";
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(g_Order, (std::vector<std::string>{"server 3 with a character", "client 3 with a character"}));

  // A first sight is the client's alone.
  g_Order.clear();
  LuaFuncArgs_c sight;
  sight.AddNPC(seen);
  ClientRaiseEvent("figure_appear", &sight);
  EXPECT_EQ(g_Order, std::vector<std::string>{"appear 0 with a character"});
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(g_Order.size(), 1u);
}

}  // namespace
