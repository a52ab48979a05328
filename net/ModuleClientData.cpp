// ModuleClientData.cpp -- the client's lobby lists.
#include "net/ModuleClientData.h"

namespace {
// Holds the single store of lobby lists and resets it at both ends of the module's life, so a new
// start sees no entry, flag or found name from an earlier run.
ModuleClientData_c g_ModuleClientData;
}  // namespace

ModuleClientData_c* GetModuleClientData() { return &g_ModuleClientData; }

bool ModuleClientData_c::Init() {
  Clear();
  return Module_c::Init();
}

void ModuleClientData_c::Shutdown() {
  Clear();
  Module_c::Shutdown();
}

void ModuleClientData_c::Clear() {
  m_szFoundGame[0] = 0;
  m_bAwaitingGames = false;
  m_bAwaitingPlayers = false;
  m_bAwaitingChats = false;
  m_bAwaitingChatClients = false;
  m_Games.Free();
  m_Players.Free();
  m_Chats.Free();
  m_ChatClients.Free();
}
