// RpgEventWords.cpp -- the "Rpg" words that raise script events now, later, repeatedly, once per
// party character or under a character's tech name, attach Lua functions to one character's
// events, and tell the clients to raise their own behaviour events.
#include <cmath>

#include "core/Demon.h"
#include "core/EventManager.h"
#include "core/ScriptCharacters.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
// A game hour in seconds of play.
constexpr double kSecondsPerGameHour = 60.0 * 60.0 / 24.0;

// The extra arguments from the index on, cloned after the ones the list holds; false when they do
// not all fit.
bool AppendClones(const LuaFuncArgs_c& extras, LuaFuncArgs_c* arguments) {
  // Clones are added, never the elements themselves, so the extras keep their own and can be
  // appended again for the next list, as Rpg_ForeachPlayer does for each party member.
  for (int i = 0; i < extras.GetCount(); ++i) {
    auto* clone = extras.GetElement(i)->Clone();
    // The list takes over a clone it accepts; a refused one still belongs to this function and is
    // deleted here. Clones added before the refusal stay in the list.
    if (!arguments->Add(clone)) {
      delete clone;
      return false;
    }
  }
  return true;
}

bool IsPlaying(rpgCharacter_c* character) {
  // The order matters: the pointer may belong to a character that has already gone, so m_bDeleted
  // may be read only after the live check has passed.
  return ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, character) && !character->m_bDeleted;
}

// A demon's count from the script's number: none for ever; one firing for what would never count
// down to 0 (0 and below -1).
uint32_t DemonCount(const RpgWord_c& word, int index) {
  if (word.Count() < index) return Demon_c::kForever;
  const int32_t count = word.Int(index);
  if (count == -1) return Demon_c::kForever;
  // A plain conversion would turn -5 into 4294967291 firings. With this test 0 and -5 give 1, and
  // 3 gives 3.
  return count <= 0 ? 1u : static_cast<uint32_t>(count);
}

// Shared by the two demon words: checks the arguments, picks the manager by clock, then builds a
// demon that raises the named event. An infinite or NaN time is refused, since it could not be
// counted down.
int MakeDemon(lua_State* state, bool gameClock) {
  const RpgWord_c word(state);
  const char* text = gameClock ? "DemonGenerateGameEvent error" : "DemonGenerateEvent error";
  if (!(word.Is("sn") || word.Is("snn")) || !word.Scripts() || !std::isfinite(word.Number(2))) {
    word.Error("%s", text);
    return word.Push(false);
  }
  GameServer_c* server = word.Server();
  // The game clock's demons belong to the server's m_TimedScripts, the others to the script
  // system's own manager. Leaving on null comes before the demon is allocated, so there is nothing
  // to free.
  DemonManager_c* demons = gameClock ? (server ? &server->m_TimedScripts : nullptr) : word.Scripts()->GetDemonManager();
  if (!demons) return word.Push(true);
  const String32_c name = word.Text<32>(1);
  auto* demon = new ServerDemon_GenerateWorldEvent_c(name.Get(), g_pScriptWorld);
  demon->m_iWorld = word.WorldIndex();
  // The first wait and the wait between repeats are the same: a time of 10 with a count of 3 waits
  // 10 before each of the three firings.
  demon->m_dTimeLeft = demon->m_dPeriod = word.Number(2);
  demon->m_uCount = DemonCount(word, 3);
  // The manager takes the demon over, so it is not deleted here. Its world, times and count are
  // all filled in before this call.
  demons->Add(demon);
  return word.Push(true);
}

// The message to every client of the script world that plays or pauses; nothing without one.
void ToScriptWorld(const RpgWord_c& word, const void* message) {
  GameServer_c* server = word.Server();
  const int32_t world = word.WorldIndex();
  // A world index below 0 means that the event runs outside any world; then the message is dropped
  // without an error.
  if (server && world >= 0) server->SendMessageToAll(message, GAME_CLIENT_IN_GAME, world, -1);
}
}  // namespace

int Rpg_HandleEvent(lua_State* state) {
  const RpgWord_c word(state);
  LuaFuncArgs_c arguments;
  if (word.Count() < 1 || !word.IsAt(1, 's') || !CollectScriptArgs(state, 2, &arguments)) {
    word.Error("Lua HandleEvent: args error");
    return word.Push(false);
  }
  const String32_c name = word.Text<32>(1);
  // The event is raised within this call, so its handlers have run before true is pushed.
  // Rpg_HandleEventLater is the word that puts it off.
  if (word.Scripts()) word.Scripts()->HandleEvent(name.Get(), &arguments, -1);
  return word.Push(true);
}

int Rpg_HandleEventLater(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("ns") || !std::isfinite(word.Number(1))) {
    word.Error("ServerScriptSystem_c::HandleEventLater args error");
    return word.Push(false);
  }
  const String32_c name = word.Text<32>(2);
  LuaFuncArgs_c none;
  // The delay is given in game hours, and one is 60 * 60 / 24 = 150 seconds of play: 2 hours queue
  // the event 300 seconds ahead, 0.5 hours 75. The word accepts no extra arguments, so the list
  // handed over is empty.
  if (word.Scripts()) word.Scripts()->QueueEvent(word.Number(1) * kSecondsPerGameHour, name.Get(), &none);
  return word.Push(true);
}

int Rpg_ForeachPlayer(lua_State* state) {
  const RpgWord_c word(state);
  LuaFuncArgs_c extras;
  // Each raise carries the character first: one place fewer for the extras.
  if (word.Count() < 1 || !word.IsAt(1, 's') || !CollectScriptArgs(state, 2, &extras) ||
      extras.GetCount() >= LuaFuncArgs_c::Capacity()) {
    word.Error("Lua ForeachPlayer: args error");
    return word.Push(false);
  }
  const String32_c name = word.Text<32>(1);
  ServerScriptSystem_c* scripts = word.Scripts();
  GameServer_c* server = word.Server();
  // Only client 0's party is visited. When that client is not logged in or not in the game there
  // is no one to raise the event for, which counts as success.
  if (!scripts || !server || !server->IsClientLoggedIn(0) || !server->ClientHasFlags(0, GAME_CLIENT_IN_GAME))
    return word.Push(true);
  GrowArray_T<GameServerCharacter_i*, 8> party;
  // The loop runs over a copy of the list, because a handler may add or remove party characters
  // while it is being walked.
  server->CopyClientCharacters(0, &party);
  for (GameServerCharacter_i* member : party) {
    // An event raised for an earlier member may have ended this one.
    auto* character = dynamic_cast<rpgCharacter_c*>(member);
    if (!IsPlaying(character)) continue;
    // Each member gets a fresh list, so nothing a handler receives is shared with the next raise.
    LuaFuncArgs_c arguments;
    arguments.AddRpgCharacter(character);
    // The result needs no check: the argument test above left one place free, and the character
    // has taken just that one.
    AppendClones(extras, &arguments);
    scripts->SetCurrentPlayer(0);
    // The context is set again for every member, as party characters may stand in different worlds
    // and an earlier handler may have changed it.
    scripts->SetCurrentWorld(character->GetWorld());
    scripts->HandleEvent(name.Get(), &arguments, -1);
  }
  return word.Push(true);
}

int Rpg_HandlerRegister(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() != 3) {
    word.Error("HandlerRegister: error - wrong arguments count");
    return word.Push(false);
  }
  // The three checks run to the end before the word gives up, so the log names every wrong
  // argument of the call at once.
  bool wrong = false;
  if (!word.IsAt(1, 'c')) {
    word.Log("Lua HandlerRegister: error - 1st parameter should be character");
    wrong = true;
  }
  if (!word.IsAt(2, 's')) {
    word.Log("Lua HandlerRegister: error - 2nd parameter should be string");
    wrong = true;
  }
  if (!word.IsAt(3, 's')) {
    word.Log("Lua HandlerRegister: error - 3rd parameter should be string");
    wrong = true;
  }
  if (wrong) {
    word.Error("HandlerRegister args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("HandlerRegister: no character or character is player");
    return word.Push(false);
  }
  const String32_c event = word.Text<32>(2);
  const String256_c function = word.Text<256>(3);
  // A full list refuses the handler, which is deleted again.
  if (!ServerScriptSystem_c::RegisterCharacterHandler(word.Scripts(), character, event.Get(), function.Get())) {
    word.Error("HandlerRegister: error - the character's handlers are full");
    return word.Push(false);
  }
  return word.Push(true);
}

int Rpg_HandlerUnregister(lua_State* state) {
  const RpgWord_c word(state);
  // Null stands for a wrong shape and for a failed lookup alike. The shape is tested once more
  // below, so that the missing character is logged only when the arguments themselves were right.
  rpgCharacter_c* character = word.Is("cs") ? word.Character(1) : nullptr;
  if (!character) {
    if (word.Is("cs")) word.Log("HandlerUnregister: no character or character is player");
    word.Error("HandlerUnregister: error!");
    return word.Push(false);
  }
  const String32_c event = word.Text<32>(2);
  // Handlers are matched by the event name alone; the function name is not asked for. A name
  // without a handler is no failure, and the word answers true either way.
  character->m_ScriptHandlers.RemoveByName(event.Get());
  return word.Push(true);
}

int Rpg_HandleTechnameEvent(lua_State* state) {
  const RpgWord_c word(state);
  LuaFuncArgs_c extras;
  if (word.Count() < 2 || !word.IsAt(1, 'c') || !word.IsAt(2, 's') || !CollectScriptArgs(state, 3, &extras) ||
      extras.GetCount() >= LuaFuncArgs_c::Capacity()) {
    word.Error("Lua HandleTechnameEvent: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua HandleTechnameEvent: no character");
    return word.Push(false);
  }
  const String32_c suffix = word.Text<32>(2);
  // Builds tech name, underscore, suffix: "wolf" and "attack" raise "wolf_attack". A character
  // without a record raises "_attack". The joined name has to fit the same 32-character string.
  String32_c name(character->m_pCharacterRecord ? character->m_pCharacterRecord->m_szTechName.Get() : "");
  name += "_";
  name += suffix.Get();
  LuaFuncArgs_c arguments;
  arguments.AddRpgCharacter(character);
  // The character takes the first place and the extras follow; the capacity test above has kept
  // that place free.
  AppendClones(extras, &arguments);
  ServerScriptSystem_c* scripts = word.Scripts();
  if (scripts) {
    // Declared before the context is touched and alive until HandleEvent has returned.
    const RpgContextGuard_c keep(scripts);
    scripts->SetCurrentPlayer(scripts->GetCurrentPlayer());
    scripts->HandleEvent(name.Get(), &arguments, -1);
  }
  return word.Push(true);
}

int Rpg_DemonGenerateEvent(lua_State* state) { return MakeDemon(state, false); }
int Rpg_DemonGenerateGameEvent(lua_State* state) { return MakeDemon(state, true); }

int Rpg_GeneratePlayerBehaviorEvent(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Is("c")) {
    if (rpgCharacter_c* character = word.Character(1)) {
      // The character travels as its network id, since a pointer of the server means nothing to a
      // client.
      const NetMsgObject_t told = {NET_MSG_BEHAVIOR_EVENT, static_cast<int32_t>(character->GetNetworkId())};
      ToScriptWorld(word, &told);
    }
  }
  return word.Push(false);
}

int Rpg_GenerateFollowLeaderEvent(lua_State* state) {
  const RpgWord_c word(state);
  // Any argument at all makes the word do nothing, without an error. The message is an id alone,
  // for the clients of the script world.
  if (word.Count() == 0) {
    const NetMsgEvent_t told = {NET_MSG_FOLLOW_EVENT};
    ToScriptWorld(word, &told);
  }
  return word.Push(false);
}

int Rpg_GeneratePickItemsEvent(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() == 0) {
    const NetMsgEvent_t told = {NET_MSG_PICKITEMS_EVENT};
    ToScriptWorld(word, &told);
  }
  return word.Push(false);
}
