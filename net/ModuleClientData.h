// ModuleClientData.h -- the client's store of the lobby's list replies: games, players, chat
// channels and the members of a chat channel.
//
// One static module object holds the lists. A list's data messages are appended only while its
// awaiting flag is set, and an entry with an empty name closes the list and clears the flag (the
// client's lobby handlers do both). Main thread only.
#pragma once
#include <cstdint>
#include <utility>

#include "core/Module.h"
#include "core/PointerArray.h"
#include "core/StrNoCase.h"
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
  GrowArray_T<GameNetGameEntry_t, 32> m_Games;
  char m_szFoundGame[256] = {};
  bool m_bAwaitingPlayers = false;
  GrowArray_T<GameNetPlayerEntry_t, 32> m_Players;
  bool m_bAwaitingChats = false;
  GrowArray_T<String256_c, 32> m_Chats;
  bool m_bAwaitingChatClients = false;
  GrowArray_T<String256_c, 32> m_ChatClients;
};

ModuleClientData_c* GetModuleClientData();

// Orders a list by its entries' first text (the name), ASCII without case, by an iterative
// quicksort on an explicit stack of ranges with the middle entry as pivot; entries move whole.
// Equal names keep no defined order.
template <typename Entry_t, int kFirst>
void ClientDataSortByName(GrowArray_T<Entry_t, kFirst>* list) {
  if (list->Count() < 2) return;
  const auto name = [](const Entry_t& entry) { return reinterpret_cast<const char*>(&entry); };
  struct Range_t {
    int m_iLow, m_iHigh;
  };
  // The smaller side is pushed last and sorted first, so the stack holds at most log2(n) ranges.
  Range_t stack[64];
  int top = 0;
  stack[top++] = {0, list->Count() - 1};
  while (top > 0) {
    const Range_t range = stack[--top];
    if (range.m_iLow >= range.m_iHigh) continue;
    const Entry_t pivot = (*list)[range.m_iLow + (range.m_iHigh - range.m_iLow) / 2];
    int i = range.m_iLow, j = range.m_iHigh;
    while (i <= j) {
      while (StrCompareNoCase(name((*list)[i]), name(pivot)) < 0) ++i;
      while (StrCompareNoCase(name((*list)[j]), name(pivot)) > 0) --j;
      if (i <= j) std::swap((*list)[i++], (*list)[j--]);
    }
    const Range_t left = {range.m_iLow, j}, right = {i, range.m_iHigh};
    const bool leftSmaller = left.m_iHigh - left.m_iLow < right.m_iHigh - right.m_iLow;
    stack[top++] = leftSmaller ? right : left;
    stack[top++] = leftSmaller ? left : right;
  }
}
