// ScriptCharactersTest.cpp -- a script value names a character only while it is a live one of its side.
#include <gtest/gtest.h>

#include "core/LuaStateMachine.h"
#include "core/ScriptCharacters.h"

namespace {

// Enters one address on each side, plus one that leaves the server's side again, then pushes one
// Lua value at a time and looks it up for both sides. A value passes only if it is a light
// userdata holding an address that is live on the side asked about. The entries do not belong to
// the Lua state, so the test takes them out itself at the end.
TEST(ScriptCharactersTest, OnlyALiveCharacterOfTheSideIsOne) {
  LuaStateMachine_c machine;
  int server = 0, client = 0, gone = 0;
  ScriptCharacterEnter(SCRIPT_CHARACTERS_SERVER, &server);
  ScriptCharacterEnter(SCRIPT_CHARACTERS_CLIENT, &client);
  ScriptCharacterEnter(SCRIPT_CHARACTERS_SERVER, &gone);
  // The int still exists after this, so the "ended" row is refused because it left, not because
  // its address went bad.
  ScriptCharacterLeave(SCRIPT_CHARACTERS_SERVER, &gone);

  struct Case_t {
    const char* m_pszWhat;
    void (*m_pfnPush)(LuaStateMachine_c*, void* server, void* client, void* gone);
    bool m_bServer;  // the server's character is found
    bool m_bClient;  // the client's character is found
  };
  const Case_t cases[] = {
      {"server's", [](LuaStateMachine_c* m, void* s, void*, void*) { m->PushLightUserData(s); }, true, false},
      {"client's", [](LuaStateMachine_c* m, void*, void* c, void*) { m->PushLightUserData(c); }, false, true},
      {"ended", [](LuaStateMachine_c* m, void*, void*, void* g) { m->PushLightUserData(g); }, false, false},
      {"null", [](LuaStateMachine_c* m, void*, void*, void*) { m->PushLightUserData(nullptr); }, false,
       false},
      {"number", [](LuaStateMachine_c* m, void*, void*, void*) { m->PushNumber(7.0f); }, false, false},
      {"string", [](LuaStateMachine_c* m, void*, void*, void*) { m->PushString("x"); }, false, false},
      {"nil", [](LuaStateMachine_c* m, void*, void*, void*) { m->PushNil(); }, false, false},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    // Popping back to this height keeps index -1 on the value of the current row.
    const int top = machine.GetTop();
    c.m_pfnPush(&machine, &server, &client, &gone);
    lua_State* state = machine.GetState();
    EXPECT_EQ(ScriptCharacterAt(state, -1, SCRIPT_CHARACTERS_SERVER) != nullptr, c.m_bServer);
    EXPECT_EQ(ScriptCharacterAt(state, -1, SCRIPT_CHARACTERS_CLIENT) != nullptr, c.m_bClient);
    machine.Pop(machine.GetTop() - top);
  }
  // An index past the top is no character either.
  EXPECT_EQ(ScriptCharacterAt(machine.GetState(), 5, SCRIPT_CHARACTERS_SERVER), nullptr);
  // Both entries are addresses of locals, so they must leave before the function returns or they
  // would stay listed as live.
  ScriptCharacterLeave(SCRIPT_CHARACTERS_SERVER, &server);
  ScriptCharacterLeave(SCRIPT_CHARACTERS_CLIENT, &client);
  EXPECT_FALSE(ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, &server));
}

}  // namespace
