// ScriptSystem.cpp -- the state registry, events, updates, error reports and reloading.
#include "core/ScriptSystem.h"

#include <cstdio>
#include <cstring>

#include "core/CallbackLists.h"
#include "core/HashTable.h"
#include "core/LuaFuncArgs.h"
#include "core/Report.h"
#include "platform/win32/Win32Beep.h"
#include "platform/win32/Win32MessageBox.h"

namespace {
// The registry: 4096 entries keyed by the full address of a main state; the start slot is the
// address's low 12 bits, then steps of 117. A removed entry is only marked deleted, so the keys
// further along its probe path stay reachable.
struct ScriptStateKeyTraits_s {
  static uint32_t StartSlot(uintptr_t key) { return static_cast<uint32_t>(key); }
  static bool Equal(uintptr_t a, uintptr_t b) { return a == b; }
};
FlaggedHash_T<4096, ScriptSystem_c*, uintptr_t, ScriptStateKeyTraits_s> g_ScriptStates;

// Registry key of the coroutine a word was last called in: holding it keeps the thread alive
// while a system may still describe its stack.
char g_callingStateKey;

uintptr_t StateKey(lua_State* state) { return reinterpret_cast<uintptr_t>(state); }

bool ReloadHookInstalled() {
  for (auto* node = g_FileReloadCallbacks.GetHead(); node; node = node->m_pNext)
    if (node->m_pFunction == ScriptSystemFileReloaded) return true;
  return false;
}
}  // namespace

ScriptSystem_c* ScriptSystemFind(lua_State* state) {
  if (!state) return nullptr;
  lua_State* main = LuaGetMainState(state);
  if (!main) return nullptr;
  auto* entry = g_ScriptStates.Lookup(StateKey(main));
  if (!entry) return nullptr;
  ScriptSystem_c* system = entry->m_Value;
  if (state != main) {
    lua_pushlightuserdata(state, &g_callingStateKey);
    lua_pushthread(state);
    lua_rawset(state, LUA_REGISTRYINDEX);
  }
  system->m_pCallingState = state;
  return system;
}

int ScriptSystemCount() { return g_ScriptStates.Count(); }

ScriptSystem_c::ScriptSystem_c()
    : m_pEventManager(new EventManager_c),
      m_pTriggerManager(new TriggerManager_c),
      m_pDemonManager(new DemonManager_c) {
  lua_State* state = m_pStateMachine->GetState();
  int result = g_ScriptStates.Insert(StateKey(state), this);
  m_bRegistered = result == HASH_INSERTED;
  if (result == HASH_TABLE_FULL)
    Warning("ScriptSystem_c: the state registry is full; script words will fail");
  if (m_bRegistered && !ReloadHookInstalled()) g_FileReloadCallbacks.Add(ScriptSystemFileReloaded);
  m_pStateMachine->OpenLibraries();
  m_pStateMachine->RegisterLibrary("Game", g_ScriptGameLibrary);
}

ScriptSystem_c::~ScriptSystem_c() {
  delete m_pEventManager;
  delete m_pDemonManager;
  delete m_pTriggerManager;
  m_pEventManager = nullptr;
  m_pDemonManager = nullptr;
  m_pTriggerManager = nullptr;
  if (m_bRegistered) {
    g_ScriptStates.Remove(StateKey(m_pStateMachine->GetState()));
    if (g_ScriptStates.Count() == 0) g_FileReloadCallbacks.Unregister(ScriptSystemFileReloaded);
  }
}

void ScriptSystem_c::Update(double seconds) {
  m_pEventManager->Tick(seconds);
  m_pDemonManager->Update(seconds, this);
}

lua_State* ScriptSystem_c::GetCallingState() const {
  return m_pCallingState ? m_pCallingState : m_pStateMachine->GetState();
}

void ScriptSystem_c::ReportError(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  Log("Lua Error: %s", text);
  String_T<256> stack;
  DescribeStack(GetCallingState(), &stack);
  Log("Stack:\n%s", stack.Get());
}

void ScriptSystem_c::DescribeStack(lua_State* state, String_T<256>* text) {
  text->Clear();
  lua_Debug info;
  for (int level = 0; lua_getstack(state, level, &info); ++level) {
    String_T<256> description;
    if (!lua_getinfo(state, "Sn", &info)) {
      description.Assign(" [[[ Unable to extract ]]] => ");
    } else {
      if (std::strcmp(info.what, "C") == 0) {
        description.Assign("[engine func] ");
      } else {
        const char* source = info.source ? info.source : "";
        if (source[0] == '@') ++source;
        description.Format("%s(%d) ", source, info.linedefined);
      }
      String_T<256> name;
      name.Format("\"%s %s\" => ", info.namewhat ? info.namewhat : "", info.name ? info.name : "???");
      description.Append(name.Get());
    }
    // The innermost level ends up last; levels are paired on lines.
    description.Append(level % 2 == 0 ? "\t" : "\n");
    description.Append(text->Get());
    text->Assign(description.Get());
  }
}

bool ScriptSystem_c::HandleEvent(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) {
  ScriptEvent_s named = event;
  named.m_szName[sizeof(named.m_szName) - 1] = 0;
  const LuaFuncArgs_c* passed = arguments && arguments->GetCount() > 0 ? arguments : nullptr;
  LuaEventHandler_c script(named.m_szName, named.m_uKind, named.m_szName);
  script.Attach(this);
  script.Run(named, passed);
  return m_pEventManager->Dispatch(named, passed);
}

void ScriptSystem_c::ClearScripts() {
  m_pTriggerManager->Clear();
  m_pEventManager->Clear();
  m_pDemonManager->Clear();
}

void ScriptSystemFileReloaded(const char* fileName) {
  if (!fileName || !EndsWith(fileName, ".lua")) return;
  // Running a file may make or end systems: collect the ones to reload first, and run each only
  // while its entry still holds it.
  struct Reload_t {
    uintptr_t m_uKey;
    ScriptSystem_c* m_pSystem;
  };
  static Reload_t s_aReload[4096];
  int count = 0;
  for (auto* entry = g_ScriptStates.First(); entry; entry = g_ScriptStates.Next())
    if (entry->m_Value->IsFileLoaded(fileName)) s_aReload[count++] = {entry->m_Key, entry->m_Value};
  bool any = false;
  for (int i = 0; i < count; ++i) {
    auto* entry = g_ScriptStates.Lookup(s_aReload[i].m_uKey);
    if (!entry || entry->m_Value != s_aReload[i].m_pSystem) continue;
    ScriptSystem_c* system = s_aReload[i].m_pSystem;
    system->RunFile(fileName);
    system->OnFileReloaded(fileName);
    any = true;
  }
  if (any) MessageBeep(MB_OK);
}
