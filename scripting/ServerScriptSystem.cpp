// ServerScriptSystem.cpp -- the game server's script system.
#include "scripting/ServerScriptSystem.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "core/FileTable.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"
#include "core/String.h"
#include "net/GameServer.h"
#include "scripting/ScriptLog.h"

namespace {
// The folder a walk of the file table looks for ("\<folder>\", lower case) and what it finds.
std::string g_sFolderSuffix;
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
}  // namespace

void ServerScriptSystem_c::Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ScriptLogWarningV(format, args);
  va_end(args);
}

float ServerScriptSystem_c::GetRandom(float low, float high) {
  return RandomLcgFloatRange(g_ServerRandom.State(), low, high);
}

bool ServerScriptSystem_c::HandleEvent(const char* name, const LuaFuncArgs_c* arguments, int32_t slot) {
  if (!name) return false;
  if (m_pfnTeller && !m_pfnTeller(this, name, arguments, slot)) return false;
  return ScriptSystem_c::HandleEvent(ScriptEventMake(name, kScriptEventKind), arguments);
}

bool ServerScriptSystem_c::HandleObjectEvent(const char* objectName, const char* event,
                                             const LuaFuncArgs_c* arguments, int32_t slot) {
  if (!objectName || !event) return false;
  String_T<32> name(objectName);
  name += "_";
  name += event;
  return HandleEvent(name.Get(), arguments, slot);
}

void ServerScriptSystem_c::SetCurrentPlayer(int32_t slot) {
  if (m_pOwner && !m_pOwner->ClientHasFlags(slot, GAME_CLIENT_IN_GAME)) slot = -1;
  m_iCurrentPlayer = slot;
}

bool ServerScriptSystem_c::HandleEventForPlayer(const char* name, const LuaFuncArgs_c* arguments,
                                                int32_t slot) {
  SetCurrentPlayer(slot);
  return HandleEvent(name, arguments, slot);
}

int32_t ServerScriptSystem_c::DialogDecision(const char* function) {
  LuaStateMachine_c* machine = GetStateMachine();
  const int top = machine->GetTop();
  if (!function || !function[0] || !machine->GetGlobalFunction(function)) return -1;
  machine->PushBoolean(false);
  int32_t result = -1;
  if (machine->Call(1, 1) && machine->IsBoolean(-1)) result = machine->ToBoolean(-1) ? 1 : 0;
  machine->Pop(machine->GetTop() - top);
  return result;
}

bool ServerScriptSystem_c::RunMapScript(const char* name) {
  LuaMetaTable_c* globals = GetStateMachine()->GetGlobals();
  globals->SetInt("quests", 0);
  globals->SetInt("dialogs", -1);
  if (!name || !name[0]) return true;
  String256_c file(name);
  file += ".lua";
  return RunFile(file.Get());
}

bool ServerScriptSystem_c::RunFolder(const char* folder) {
  if (!folder || !folder[0]) return false;
  g_sFolderSuffix = std::string("\\") + folder + "\\";
  std::transform(g_sFolderSuffix.begin(), g_sFolderSuffix.end(), g_sFolderSuffix.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  g_Found.clear();
  FileTableForEach(CollectScript);
  std::vector<std::string> found;
  found.swap(g_Found);
  std::sort(found.begin(), found.end());
  bool ran = true;
  for (const std::string& file : found) ran = RunFile(file.c_str()) && ran;
  return ran;
}
