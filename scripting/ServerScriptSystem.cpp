// ServerScriptSystem.cpp -- the game server's script system.
#include "scripting/ServerScriptSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "core/FileTable.h"
#include "core/FloatToInt.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "core/ScriptCharacters.h"
#include "core/String.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameServer.h"
#include "net/NetLog.h"
#include "net/NetPathNames.h"
#include "rpg/rpgCharacter.h"
#include "scripting/rpgCharacterEventHandler.h"

// Fires named events into the game server's Lua scripts, at once or after a delay, and loads the
// scripts that answer them. HandleEvent is the centre: it lets the installed teller inform the
// clients, runs the Lua function and handlers through the base class, then puts back the two
// globals below, which say for whom a script acts. Delayed events wait in a queue that Update
// counts down after the base update. CallForCharacter and DialogDecision call a Lua function
// directly, past the teller.
GameServerWorld_c* g_pScriptWorld = nullptr;
int32_t g_iScriptPlayer = -1;

namespace {
// The folder a walk of the file table looks for ("\<folder>\", lower case) and what it finds.
std::string g_sFolderSuffix;
// The walk hands its callback nothing but a file, so the wanted suffix and the results travel
// through these two variables.
std::vector<std::string> g_Found;

void CollectScript(File_c* file) {
  const char* folder = file->m_pszFolder;
  const char* name = file->GetName();
  if (!folder || !name) return;
  const size_t folderLength = std::strlen(folder), nameLength = std::strlen(name);
  if (folderLength < g_sFolderSuffix.size() ||
      std::strcmp(folder + folderLength - g_sFolderSuffix.size(), g_sFolderSuffix.c_str()) != 0)
    return;
  if (nameLength < 4 || std::strcmp(name + nameLength - 4, ".lua") != 0) return;
  g_Found.emplace_back(name);
}

// The constants of the server scripts, in the order they are made.
struct RpgConstant_t {
  const char* m_pszName;
  int m_iValue;
};
// The UIPAGE values are single bits and can be combined in one mask. The two colours have their
// top bit set, so they turn negative as int: 0xFF007D00 becomes -16745216.
constexpr RpgConstant_t kRpgConstants[] = {
    {"GOOD", 0},
    {"EVIL", 1},
    {"NEUTRAL", 2},
    {"CHATTER", 3},
    {"QUEST_STATE_NOT_OPENED", 0},
    {"QUEST_STATE_OPENED", 1},
    {"QUEST_STATE_COMPLETED", 2},
    {"QUEST_STATE_FAILED", 3},
    {"UIPAGE_WATER", 128},
    {"UIPAGE_STEAMPUNK", 4},
    {"UIPAGE_CAT", 8},
    {"UIPAGE_BEAR", 16},
    {"UIPAGE_WOLF", 32},
    {"UIPAGE_FIGHTER", 2},
    {"UIPAGE_TEL", 1},
    {"UIPAGE_VICTOR_ELEMENT", 4096},
    {"UIPAGE_VICTOR_TOTEM", 2048},
    {"TIME_OF_DAY_NIGHT", 0},
    {"TIME_OF_DAY_MORNING", 2},
    {"TIME_OF_DAY_DAY", 3},
    {"TIME_OF_DAY_EVENING", 5},
    {"TIME_OF_DAY_DAWN", 1},
    {"TIME_OF_DAY_SUNSET", 4},
    {"STATE_NONE", -1},
    {"STATE_POISON", 0},
    {"STATE_BLEEDING", 1},
    {"STATE_FREEZE", 2},
    {"STATE_STUN", 3},
    {"STATE_DRAIN", 4},
    {"PARTY_COLOR", static_cast<int>(0xFF007D00u)},
    {"ACTIVE_COLOR", static_cast<int>(0xFF00007Du)},
};
static_assert(sizeof(kRpgConstants) / sizeof(kRpgConstants[0]) == 31);

constexpr const char* kTriggerSets[] = {"game", "map", "player", "quests", "dialogs"};

// The chunk that makes the shared metatable of the tables with a default.
constexpr char kDefaultMetaTable[] = "___mt = {__index = function (t) return t.___ end}";
}  // namespace

ServerScriptSystem_c* ServerScriptSystemFind(lua_State* state) {
  return dynamic_cast<ServerScriptSystem_c*>(ScriptSystemFind(state));
}

ServerScriptSystem_c::ServerScriptSystem_c() {
  LuaStateMachine_c* machine = GetStateMachine();
  machine->RegisterLibrary("Rpg", g_RpgLibrary);
  for (const RpgConstant_t& constant : kRpgConstants)
    machine->CreateGlobalVariable(constant.m_pszName, constant.m_iValue);
  for (const char* name : kTriggerSets) {
    auto* set = new TriggerSet_c(name, machine);
    // The manager owns a set it accepts; a refused one still belongs to this loop.
    if (!m_pTriggerManager->AddSet(set)) delete set;
  }
}

// The context globals outlive the system, so they are cleared here rather than left pointing at a
// world.
ServerScriptSystem_c::~ServerScriptSystem_c() {
  for (DelayedScriptEvent_t* delayed : m_Delayed) delete delayed;
  m_Delayed.Free();
  g_pScriptWorld = nullptr;
  g_iScriptPlayer = -1;
}

void ServerScriptSystem_c::Update(double seconds) {
  ScriptSystem_c::Update(seconds);
  // A fired event may queue more; those wait for the next update, as their delay counts from now.
  const int due = m_Delayed.Count();
  // The index moves on only past an entry that stays, because a removal brings another entry to
  // the same index. With delays 0.25 and 1.0 and a step of 0.25, the first reaches 0 and fires,
  // then the second is found at index 0 and cut to 0.75.
  for (int i = 0, examined = 0; examined < due && i < m_Delayed.Count(); ++examined) {
    DelayedScriptEvent_t* delayed = m_Delayed[i];
    delayed->m_dDelay -= seconds;
    if (delayed->m_dDelay > 0.0) {
      ++i;
      continue;
    }
    // Taken out before it fires, so a handler that queues more events changes the array without
    // touching this one, which is owned here until the delete.
    m_Delayed.RemoveAt(i);
    // The context of the moment of queueing is not kept. Without a world HandleEvent skips the
    // teller, so a delayed event runs its handlers here and is not told to the clients.
    g_pScriptWorld = nullptr;
    g_iScriptPlayer = -1;
    HandleEvent(delayed->m_Event.m_szName, &delayed->m_Arguments, -1);
    delete delayed;
  }
}

void ServerScriptSystem_c::QueueEvent(double delay, const char* name, LuaFuncArgs_c* arguments) {
  auto* delayed = new DelayedScriptEvent_t;
  delayed->m_dDelay = delay;
  delayed->m_Event = ScriptEventMake(name ? name : "", kScriptEventKind);
  if (arguments) {
    // The queue keeps clones, so the event does not depend on the caller's list. A null element is
    // skipped, and the arguments after it move down one place.
    for (int i = 0; i < arguments->GetCount(); ++i)
      if (Element_t* element = arguments->GetElement(i)) delayed->m_Arguments.Add(element->Clone());
    arguments->Clear();
  }
  m_Delayed.Push(delayed);
}

void ServerScriptSystem_c::Log(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  NetLogPrintf(NET_LOG_SERVER, 1, "--- Lua log begin\n%s\n--- Lua log end", text);
  // The text goes in as an argument, not as the format, so a percent sign written by a script
  // stays plain text.
  Warning("%s ", text);
}

void ServerScriptSystem_c::ShowText(const char* text) {
  const int32_t world = GetCurrentWorld();
  if (!m_pOwner || world < 0 || !text) return;
  NetMsgText_t message = {};
  message.m_uId = NET_MSG_SHOW_DIALOG_TEXT;
  // strncpy adds no terminator when the text fills the limit; the zeroed message supplies it in
  // the last byte.
  std::strncpy(message.m_szText, text, sizeof(message.m_szText) - 1);
  m_pOwner->SendMessageToAll(&message, GAME_CLIENT_IN_GAME, world, -1);
}

float ServerScriptSystem_c::GetRandom(float low, float high) {
  const float drawn = RandomLcgFloatRange(g_ServerRandomNumberGenerator.State(), low, high);
  // Between 1 and 6 a draw of 5.9 gives 5, and 6 comes only from a draw of exactly 6.
  return static_cast<float>(FloatToInt(drawn));
}

bool ServerScriptSystem_c::HandleEvent(const char* name, const LuaFuncArgs_c* arguments, int32_t slot,
                                       uint32_t kind) {
  if (!name) return false;
  // The teller reads the kind through GetTellKind. Saving the old one lets an event raised while
  // another is being told leave the outer kind intact.
  const uint32_t savedKind = m_uTellKind;
  m_uTellKind = kind;
  const bool told = !g_pScriptWorld || !m_pfnTeller || m_pfnTeller(this, name, arguments, slot);
  m_uTellKind = savedKind;
  if (!told) return false;
  GameServerWorld_c* const savedWorld = g_pScriptWorld;
  const int32_t savedPlayer = g_iScriptPlayer;
  const bool ran = ScriptSystem_c::HandleEvent(ScriptEventMake(name, kind), arguments);
  RestoreContext(savedPlayer, savedWorld);
  return ran;
}

bool ServerScriptSystem_c::HandleObjectEvent(const char* objectName, const char* suffix,
                                             const LuaFuncArgs_c* arguments, int32_t slot) {
  if (!objectName || !suffix) return false;
  const String_T<32> object(objectName);
  String_T<32> name(object.Get());
  // The 1 is the underscore. "Gate" and "Open" make 9 characters and become "gate_open"; a name of
  // 20 fits a suffix of 10 but not of 11. In the other branch the object's name keeps its case.
  if (std::strlen(object.Get()) + 1 + std::strlen(suffix) <= 31) {
    name += "_";
    name += suffix;
    for (char* c = name.GetBuffer(); *c; ++c)
      *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  } else {
    ReportError("Event name [%s_%s] are too long! Cutted to [%s]", object.Get(), suffix, object.Get());
  }
  // The slot only sets the script player. The event itself is fired with -1, so it is told to
  // every client of the world.
  SetCurrentPlayer(slot);
  return HandleEvent(name.Get(), arguments, -1);
}

bool ServerScriptSystem_c::HandleEventForPlayer(const char* name, const LuaFuncArgs_c* arguments,
                                                int32_t slot) {
  // Set before HandleEvent saves the context, so this player is still the current one after the
  // return.
  SetCurrentPlayer(slot);
  return HandleEvent(name, arguments, slot);
}

bool ServerScriptSystem_c::CallForCharacter(rpgCharacter_c* character, const char* function,
                                            const LuaFuncArgs_c* arguments) {
  GameServerWorld_c* const savedWorld = g_pScriptWorld;
  const int32_t savedPlayer = g_iScriptPlayer;
  // A null character leaves the context as it is, and one outside the party changes only the
  // world.
  if (character) {
    SetCurrentWorld(character->GetWorld());
    if (character->IsPartyCharacter()) SetCurrentPlayer(character->GetOwner());
  }
  const bool called = function && GetStateMachine()->CallFunction(function, arguments);
  RestoreContext(savedPlayer, savedWorld);
  return called;
}

bool ServerScriptSystem_c::RegisterCharacterHandler(ServerScriptSystem_c* scripts, rpgCharacter_c* character,
                                                    const char* event, const char* function) {
  if (!scripts || !character || !event || !function) return false;
  EventHandlerList_c& list = character->m_ScriptHandlers;
  if (list.GetManager() != scripts->GetEventManager()) list.SetOwner(scripts);
  auto* handler = new rpgCharacterEventHandler_c(event, function, character);
  handler->Attach(scripts);
  // On success the list owns the handler; on failure it is still ours to delete.
  if (!list.Add(handler)) {
    delete handler;
    return false;
  }
  return true;
}

void ServerScriptSystem_c::SetCurrentPlayer(int32_t slot) {
  // With an owner, slot 3 becomes -1 without a look at the client, and slot 0 stays only if its
  // client has flags.
  if (m_pOwner && !(slot == 0 && m_pOwner->ClientHasFlags(slot, ~0))) slot = -1;
  g_iScriptPlayer = slot < 0 ? -1 : slot;
}

void ServerScriptSystem_c::RestoreContext(int32_t player, GameServerWorld_c* world) {
  // The saved player is checked again, so a client that lost its flags during the handler does not
  // come back as the script player.
  SetCurrentPlayer(player);
  g_pScriptWorld = world;
  // A handler may have ended the world it was saved with.
  if (m_pOwner && GetCurrentWorld() < 0) g_pScriptWorld = nullptr;
}

void ServerScriptSystem_c::SetCurrentWorld(int32_t world) {
  g_pScriptWorld = m_pOwner ? m_pOwner->GetWorld(world) : nullptr;
}

int32_t ServerScriptSystem_c::GetCurrentWorld() const {
  // Found by address among the owner's worlds, so that a world that has gone is never read.
  if (!g_pScriptWorld || !m_pOwner) return -1;
  // Only addresses are compared, and the walk ends at the first index that yields null.
  for (int32_t index = 0; GameServerWorld_c* world = m_pOwner->GetWorld(index); ++index)
    if (world == g_pScriptWorld) return index;
  return -1;
}

int32_t ServerScriptSystem_c::DialogDecision(const char* function) {
  LuaStateMachine_c* machine = GetStateMachine();
  const int top = machine->GetTop();
  if (!function || !function[0] || !machine->GetGlobalFunction(function)) return -1;
  machine->PushBoolean(false);
  int32_t result = -1;
  // Lua's own truth rule is not used: a function that returns nil or 1 gives -1, not 0 or 1.
  if (machine->Call(1, 1) && machine->IsBoolean(-1)) result = machine->ToBoolean(-1) ? 1 : 0;
  machine->Pop(machine->GetTop() - top);
  return result;
}

bool SetTableDefault(LuaStateMachine_c* machine, const char* table, float value) {
  if (!machine || !machine->GetState() || !table) return false;
  lua_State* state = machine->GetState();
  const int top = lua_gettop(state);
  lua_getglobal(state, table);
  if (lua_istable(state, -1)) {
    // The field must be there before the metatable is attached: __index reads t.___, and without
    // the field that read would call __index again without end. A pairs loop over the table meets
    // this field too.
    lua_pushnumber(state, static_cast<lua_Number>(value));
    lua_setfield(state, -2, "___");
  }
  lua_getglobal(state, "___mt");
  if (lua_isnil(state, -1)) {
    lua_pop(state, 1);
    if (!machine->LoadBufferQuiet(kDefaultMetaTable, sizeof(kDefaultMetaTable) - 1, "DefaultMetaTable") ||
        !machine->RunQuiet())
      Warning("LuaError: %s", machine->GetErrorText());
    // Drops whatever the chunk left above the table, so that the table and the metatable are again
    // at -2 and -1.
    lua_settop(state, top + 1);
    lua_getglobal(state, "___mt");
  }
  // Only a table takes a metatable from a script; any other value is left alone.
  if (lua_istable(state, -2) && lua_istable(state, -1)) lua_setmetatable(state, -2);
  lua_settop(state, top);
  return true;
}

bool ServerScriptSystem_c::LoadScript(const char* name) {
  SetTableDefault(GetStateMachine(), "quests", 0.0f);
  SetTableDefault(GetStateMachine(), "dialogs", -1.0f);
  if (!name || !name[0]) return true;
  // The longest name that passes has 251 characters, 255 with the extension. The joined name is
  // not used until the check below has passed.
  String256_c file(name);
  file += ".lua";
  // The name comes from a client's message: the file must stay inside the media folder.
  if (!NetIsRelativeScriptPath(name) || std::strlen(name) + 4 > 255) {
    Warning("ServerScriptSystem_c::LoadScript: refused script name '%s'", name);
    return false;
  }
  return RunFile(file.Get());
}

bool ServerScriptSystem_c::RunFolder(const char* folder) {
  if (!folder || !folder[0]) return false;
  g_sFolderSuffix = std::string("\\") + folder + "\\";
  std::transform(g_sFolderSuffix.begin(), g_sFolderSuffix.end(), g_sFolderSuffix.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  g_Found.clear();
  FileTableForEach(CollectScript);
  // The results move to a local list, so a script that itself starts RunFolder cannot change the
  // list being run.
  std::vector<std::string> found;
  found.swap(g_Found);
  std::sort(found.begin(), found.end());
  bool ran = true;
  // RunFile stands first in the expression, so the remaining files still run after one has failed.
  // A folder without scripts gives true.
  for (const std::string& file : found) ran = RunFile(file.c_str()) && ran;
  return ran;
}

bool CollectScriptArgs(lua_State* state, int first, LuaFuncArgs_c* arguments) {
  if (!state || !arguments) return false;
  const int top = lua_gettop(state);
  // An index one past the top is an empty range: nothing is added and the result is true.
  if (first < 1 || first > top + 1) return false;
  for (int index = first; index <= top; ++index) {
    bool added;
    switch (lua_type(state, index)) {
      case LUA_TNUMBER:
        added = arguments->AddFloat(LuaNumberToFloat(lua_tonumber(state, index)));
        break;
      case LUA_TLIGHTUSERDATA:
        added = arguments->AddRpgCharacter(ScriptServerCharacterAt(state, index));
        break;
      case LUA_TBOOLEAN:
        added = arguments->AddBool(lua_toboolean(state, index) != 0);
        break;
      // The type is tested, not convertibility, so even the string "5" ends up here.
      default:
        return false;
    }
    if (!added) return false;
  }
  return true;
}

// The world's index stays -1 here; until the maker sets it, Fire can check the world by address
// alone.
ServerDemon_GenerateWorldEvent_c::ServerDemon_GenerateWorldEvent_c(const char* event,
                                                                   GameServerWorld_c* world)
    : m_szEvent(event ? event : ""), m_pWorld(world) {}

bool ServerDemon_GenerateWorldEvent_c::Fire(ScriptSystem_c* system) {
  auto* scripts = dynamic_cast<ServerScriptSystem_c*>(system);
  if (!scripts) return true;
  g_pScriptWorld = m_pWorld;
  g_iScriptPlayer = -1;
  // An address alone could match a new world placed where the old one was, so a known index must
  // still lead to the same world.
  if (m_iWorld >= 0) {
    GameServer_c* owner = scripts->GetOwner();
    if (!owner || owner->GetWorld(m_iWorld) != m_pWorld) g_pScriptWorld = nullptr;
  }
  // The world it was made in may have gone since: the event then reaches no client.
  if (scripts->GetCurrentWorld() < 0) g_pScriptWorld = nullptr;
  scripts->HandleEvent(m_szEvent.Get(), nullptr, -1);
  return true;
}
