// ModuleClientData.h -- the client's store of the lobby's list replies: games, players, chat
// channels and the members of a chat channel.
//
// One static module object holds the lists. A list's data messages are appended only while its
// awaiting flag is set, and an entry with an empty name closes the list and clears the flag (the
// client's lobby handlers do both). Main thread only.
#pragma once
#include <cstdint>

#include "core/Module.h"
#include "core/PointerArray.h"
#include "core/String.h"

// A game as the lobby keeps it and lists it.
struct GameNetGameEntry_t {
  char m_szGameName[256];
  char m_szMapName[256];
  int32_t m_iDifficulty;
  int32_t m_iPlayerSetting;
  int32_t m_iLevelSetting;
  double m_dTimeLimit;  // seconds; -1 for none
  uint8_t m_bFlag;
};

struct GameNetPlayerEntry_t {
  char m_szName[256];
  int32_t m_iValue;
};

class ModuleClientData_c : public Module_c {
 public:
  constexpr ModuleClientData_c() : Module_c("ModuleClientData_c") {}
  // Clear, then the base.
  bool Init() override;
  // The module's own hook: Clear.
  void Release() override { Clear(); }
  // Clear, then the base.
  void Shutdown() override;

  // Empties the found game name, clears the four awaiting flags and frees the four lists.
  void Clear();

  bool m_bAwaitingGames = false;
  GrowArray_T<GameNetGameEntry_t, 16> m_Games;
  char m_szFoundGame[256] = {};
  bool m_bAwaitingPlayers = false;
  GrowArray_T<GameNetPlayerEntry_t, 16> m_Players;
  bool m_bAwaitingChats = false;
  GrowArray_T<String256_c, 16> m_Chats;
  bool m_bAwaitingChatClients = false;
  GrowArray_T<String256_c, 16> m_ChatClients;
};

ModuleClientData_c* GetModuleClientData();
