// RpgWordsTestSupport.h -- a game server playing a map over the in-process link, with small item
// and note tables, on whose script state tests run Lua snippets that call the "Rpg" words; the
// texts the words report and log and the messages the client receives are collected.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/LuaStateMachine.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/net/GameServerTestSupport.h"

namespace rpgwords {
constexpr char kClasses[] =
    "@head,inventory_orientation\nWC_ARROW,vertical\nIC_RING,vertical\nIC_MONEY,vertical\nWC_SWORD_1H,"
    "vertical\n";
constexpr char kSubclasses[] =
    "@head,item_class,pack,slot_name_1,ammo_type\n"
    "arrows,WC_ARROW,1,SLOT_AMMO,\n"
    "ring,IC_RING,0,SLOT_RING,\n"
    "blade,WC_SWORD_1H,0,SLOT_WEAPON,\n"
    "money,IC_MONEY,1,,\n";
constexpr char kItems[] =
    "@head,item_subclass,item_price,Color\n"
    "arrows,arrows,2,WHITE\n"
    "ring,ring,5,WHITE\n"
    "sword,blade,7,WHITE\n"
    "money,money,1,WHITE\n";

inline std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}
inline void CollectWarning(const char* text) {
  std::string line(text);
  if (!line.empty() && line.back() == ' ') line.pop_back();  // the script log's own blank
  Warnings().push_back(line);
}
inline bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}
}  // namespace rpgwords

class RpgWordsTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(rpgwords::Read(ItemClassTableRead, rpgwords::kClasses));
    ASSERT_TRUE(rpgwords::Read(ItemSubclassTableRead, rpgwords::kSubclasses));
    ASSERT_TRUE(rpgwords::Read(ItemTableRead, rpgwords::kItems));
    AddNote("item_beengiven", 1);
    AddNote("items_beengiven", 2);
    AddNote("item_beenlost", 3);
    AddNote("items_beenlost", 4);
    AddNote("item_gaveto", 5);
    AddNote("items_gaveto", 6);
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    m_pScripts = dynamic_cast<ServerScriptSystem_c*>(Game()->m_pScripts);
    ASSERT_NE(m_pScripts, nullptr);
    ClearInventory(m_pHero);
    m_pScripts->SetCurrentWorld(0);
    m_pScripts->SetCurrentPlayer(0);
    TakeLines();
    rpgwords::Warnings().clear();
    g_WarningCallbacks.Add(rpgwords::CollectWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(rpgwords::CollectWarning);
    g_pScriptWorld = nullptr;
    g_iScriptPlayer = -1;
    if (m_pHero) ClearInventory(m_pHero);
    ItemGeneratorStop();
    ServerItemsRelease(Game());
    ItemTablesFree();
    QuestTablesFree();
    GameServerTest::TearDown();
  }
  static void AddNote(const char* name, int32_t index) {
    QuestNote_t note = {};
    note.m_iIndex = index;
    note.m_szName = name;
    note.m_szText = "%n";
    ASSERT_TRUE(QuestNoteAdd(note));
  }
  void ClearInventory(rpgCharacter_c* character) {
    while (rpgServerItem_c* item = character->m_apInventory[0]) character->DestroyItem(Game(), item);
  }
  rpgServerItem_c* Held(rpgCharacter_c* character, const char* name, int32_t count = 0) {
    rpgServerItem_c* item = CreateServerItemByName(Game(), name, 0, count);
    EXPECT_NE(item, nullptr) << name;
    if (!item) return nullptr;
    item->SetOwner(character);
    EXPECT_TRUE(character->AddToInventory(item));
    return item;
  }
  // Runs the chunk on the server's script state; false when it does not load or raises an error.
  bool Run(const std::string& chunk) {
    LuaStateMachine_c* machine = m_pScripts->GetStateMachine();
    return machine->LoadBuffer(chunk.data(), chunk.size(), "=test") && machine->Run();
  }
  // The global's value as text ("nil", "true", "false", numbers as Lua prints them).
  std::string Global(const char* name) {
    lua_State* state = m_pScripts->GetStateMachine()->GetState();
    lua_getglobal(state, name);
    std::string text;
    switch (lua_type(state, -1)) {
      case LUA_TNIL:
        text = "nil";
        break;
      case LUA_TBOOLEAN:
        text = lua_toboolean(state, -1) ? "true" : "false";
        break;
      case LUA_TNUMBER: {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%.14g", lua_tonumber(state, -1));
        text = buffer;
        break;
      }
      case LUA_TLIGHTUSERDATA:
        text = lua_touserdata(state, -1) ? "character" : "null";
        break;
      default:
        text = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
    }
    lua_pop(state, 1);
    return text;
  }
  // The character as the global of the name.
  void SetCharacter(const char* name, void* character) {
    lua_State* state = m_pScripts->GetStateMachine()->GetState();
    lua_pushlightuserdata(state, character);
    lua_setglobal(state, name);
  }
  // The texts said since the last call: reported ones as "Lua Error: <text>", logged ones as they are.
  static std::vector<std::string> Said() {
    std::vector<std::string> said;
    for (const std::string& line : rpgwords::Warnings())
      if (line.rfind("Stack:", 0) != 0) said.push_back(line);
    rpgwords::Warnings().clear();
    return said;
  }
  int32_t HeroId() const { return static_cast<int32_t>(m_pHero->GetNetworkId()); }
  // Calls the word twice (for the count of its results, then for its result): exactly one result,
  // the expected one; what the two calls said.
  std::vector<std::string> CallTwice(const std::string& call, const std::string& result) {
    EXPECT_TRUE(Run("n = select('#', " + call + ") r = " + call)) << call;
    EXPECT_EQ(Global("n"), "1") << call;
    EXPECT_EQ(Global("r"), result) << call;
    return Said();
  }
  // A character of world 0 kept by the game server, in the client's party when asked.
  rpgCharacter_c* Make(const char* name, bool party) {
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, name);
    character->m_pServer = Game();
    Game()->KeepCharacter(character);
    character->SetWorld(0);
    character->m_fHealth = 10.0f;
    if (party) {
      character->m_bPartyCharacter = 1;
      character->m_iOwner = 0;
      Game()->AppendClientObject(0, character->GetNetworkId());
    }
    return character;
  }
  // The global "ghost": a character that has ended, its address no character any more.
  void SetEndedCharacter() {
    auto* ghost = new rpgCharacter_c(0xFFFFFFFFu, "ghost");
    SetCharacter("ghost", ghost);
    delete ghost;
  }

  rpgCharacter_c* m_pHero = nullptr;
  ServerWorld_c* m_pWorld = nullptr;
  ServerScriptSystem_c* m_pScripts = nullptr;
};
