// ClientLobbyHandlers.cpp -- the client's handlers of the lobby messages: notes, the challenge,
// profiles, the save state and the save requests, and the list replies kept by the client data
// module.
#include <cstdio>
#include <cstring>

#include "game/SaveLoadScreens.h"
#include "game/AppSession.h"
#include "game/MenuFrameSet.h"
#include "gameui/InputBlock.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/ServerMessage.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleClientData.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientMessageHandlers.h"

namespace {
class ClientMessage_NET_MSG_NOTIFY_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_NOTIFY_c() : ClientMessage_c(NET_MSG_NOTIFY) {}
  void Execute(void* record) override {
    const NetMsgNotify_t* note = static_cast<const NetMsgNotify_t*>(record);
    const String256_c text = GameNetNoteText(note->m_uNote);
    NetLogHandlerPrintf(this, "Received notify message from server: '%s' '%s' '%s'", text.Get(),
                        note->m_szDetail1, note->m_szDetail2);
    if (note->m_uNote < 1 || note->m_uNote > 24 || !GetMenuFrameSet()) return;
    // Note 8 (the account cannot be loaded) ends the game there: the client logs out and the game
    // drops it. A pump that runs this handler holds its own reference.
    ShowServerMessage(static_cast<int32_t>(note->m_uNote));
  }
};

class ClientMessage_NET_MSG_SERVER_CHALLENGE_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_SERVER_CHALLENGE_c() : ClientMessage_c(NET_MSG_SERVER_CHALLENGE) {}
  void Execute(void* record) override {
    if (!g_pGameClient || g_pGameClient->m_iConnectionState != GAME_CLIENT_LOGGED_IN) return;
    g_pGameClient->m_ChallengeDigest.SetFromText(static_cast<const NetMsgText_t*>(record)->m_szText);
  }
};

// Accepted, checked by the dispatcher and ignored.
class ClientMessage_NET_MSG_PROFILE_DATA_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_PROFILE_DATA_c() : ClientMessage_c(NET_MSG_PROFILE_DATA) {}
  void Execute(void*) override {}
};

// The mouse cursor of the normal arrow.
constexpr int32_t kCursorArrow = 1;

void SelectArrowCursor() {
  if (g_GameClientHooks.m_pfnSelectCursor) g_GameClientHooks.m_pfnSelectCursor(kCursorArrow);
}

// The server's answer to a save; every answer ends one pause of the client.
class ClientMessage_NET_MSG_PROFILE_SAVE_STATE_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_PROFILE_SAVE_STATE_c() : ClientMessage_c(NET_MSG_PROFILE_SAVE_STATE) {}
  void Execute(void* record) override {
    const int32_t state = static_cast<const NetMsgProfileSaveState_t*>(record)->m_iState;
    if (state & PROFILE_SAVE_FAILED)
      GetCommonMessageBox()->Show(LocalizeUIText("save_failed_title").Get(),
                                  LocalizeUIText("save_failed_text").Get(), nullptr);
    UIPlayScreen_c* screen = GetPlayScreen();
    if ((state & PROFILE_SAVE_DONE) && screen) {
      // The "saving" message has no end and no flag.
      UINotifyer_c& notifier = screen->m_Notifyer;
      for (int32_t i = 0; i < notifier.m_Messages.Count(); ++i) {
        if (notifier.m_Messages[i].m_fEndTime != kNotifyerNoEnd || notifier.m_Messages[i].m_iFlag != 0)
          continue;
        notifier.Remove(i);
        break;
      }
      screen->ShowScreenMessage(LocalizeUIText("save_confirm_text").Get(), 2, 3.0f);
      // A save made from the save screen closes it back to the in-game menu.
      SaveScreenCloseAfterSave();
    }
    if (state & PROFILE_SAVE_QUICK_OR_AUTO) {
      if (GetMenuFrameSet()) GetMenuFrameSet()->HideWaiting();
      SelectArrowCursor();
    }
    SetInputBlock(false);
    SelectArrowCursor();
    if (g_GameClientHooks.m_pfnEndSavePause) g_GameClientHooks.m_pfnEndSavePause();
    if (g_pGameClient) --g_pGameClient->m_iPauseCount;
  }
};

// NET_MSG_GAME_SAVE and NET_MSG_PROFILE_AUTOSAVE from the server, which asks again while its world
// is busy: the actors' brains go first, then the record goes back unchanged.
class ClientMessageSaveEcho_c : public ClientMessage_c {
 public:
  explicit ClientMessageSaveEcho_c(int32_t id) : ClientMessage_c(id) {}
  void Execute(void* record) override {
    SendActorBrains();
    if (g_pGameClient) g_pGameClient->SendMessage(record);
  }
};

class ClientMessage_NET_MSG_GAME_SAVE_c : public ClientMessageSaveEcho_c {
 public:
  ClientMessage_NET_MSG_GAME_SAVE_c() : ClientMessageSaveEcho_c(NET_MSG_GAME_SAVE) {}
};

class ClientMessage_NET_MSG_PROFILE_AUTOSAVE_c : public ClientMessageSaveEcho_c {
 public:
  ClientMessage_NET_MSG_PROFILE_AUTOSAVE_c() : ClientMessageSaveEcho_c(NET_MSG_PROFILE_AUTOSAVE) {}
};

// An entry of a lobby list: appended while the list is awaited; an empty name closes and sorts it.
template <typename Entry_t>
void ListEntry(bool* awaiting, GrowArray_T<Entry_t, 32>* list, const Entry_t& entry, const char* name) {
  if (!*awaiting) return;
  if (name[0] != '\0') {
    list->Push(entry);
    return;
  }
  *awaiting = false;
  ClientDataSortByName(list);
}

class ClientMessage_NET_MSG_GAMES_DATA_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_GAMES_DATA_c() : ClientMessage_c(NET_MSG_GAMES_DATA) {}
  void Execute(void* record) override {
    const GameNetGameEntry_t& received = static_cast<const NetMsgGamesData_t*>(record)->m_Entry;
    GameNetGameEntry_t entry = {};
    std::snprintf(entry.m_szGameName, sizeof(entry.m_szGameName), "%s", received.m_szGameName);
    std::snprintf(entry.m_szMapName, sizeof(entry.m_szMapName), "%s", received.m_szMapName);
    entry.m_iDifficulty = received.m_iDifficulty;
    entry.m_iPlayerSetting = received.m_iPlayerSetting;
    entry.m_iLevelSetting = received.m_iLevelSetting;
    entry.m_dTimeLimit = received.m_dTimeLimit;
    ModuleClientData_c* data = GetModuleClientData();
    ListEntry(&data->m_bAwaitingGames, &data->m_Games, entry, entry.m_szGameName);
  }
};

class ClientMessage_NET_MSG_GAME_FOUND_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_GAME_FOUND_c() : ClientMessage_c(NET_MSG_GAME_FOUND) {}
  void Execute(void* record) override {
    ModuleClientData_c* data = GetModuleClientData();
    std::snprintf(data->m_szFoundGame, sizeof(data->m_szFoundGame), "%s",
                  static_cast<const NetMsgText_t*>(record)->m_szText);
    data->m_bAwaitingGames = false;
  }
};

class ClientMessage_NET_MSG_PLIST_DATA_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_PLIST_DATA_c() : ClientMessage_c(NET_MSG_PLIST_DATA) {}
  void Execute(void* record) override {
    const GameNetPlayerEntry_t& received = static_cast<const NetMsgPlistData_t*>(record)->m_Entry;
    GameNetPlayerEntry_t entry = {};
    std::snprintf(entry.m_szName, sizeof(entry.m_szName), "%s", received.m_szName);
    entry.m_iValue = received.m_iValue;
    ModuleClientData_c* data = GetModuleClientData();
    ListEntry(&data->m_bAwaitingPlayers, &data->m_Players, entry, entry.m_szName);
  }
};

// The chat channel list (159) and a channel's client list (161).
class ClientMessageNameList_c : public ClientMessage_c {
 public:
  explicit ClientMessageNameList_c(int32_t id) : ClientMessage_c(id) {}
  void Execute(void* record) override {
    const String256_c entry(static_cast<const NetMsgText_t*>(record)->m_szText);
    ModuleClientData_c* data = GetModuleClientData();
    if (m_iId == NET_MSG_CHATS_DATA)
      ListEntry(&data->m_bAwaitingChats, &data->m_Chats, entry, entry.Get());
    else
      ListEntry(&data->m_bAwaitingChatClients, &data->m_ChatClients, entry, entry.Get());
  }
};

class ClientMessage_NET_MSG_CHATS_DATA_c : public ClientMessageNameList_c {
 public:
  ClientMessage_NET_MSG_CHATS_DATA_c() : ClientMessageNameList_c(NET_MSG_CHATS_DATA) {}
};

class ClientMessage_NET_MSG_CHAT_CLIENT_DATA_c : public ClientMessageNameList_c {
 public:
  ClientMessage_NET_MSG_CHAT_CLIENT_DATA_c() : ClientMessageNameList_c(NET_MSG_CHAT_CLIENT_DATA) {}
};
}  // namespace

void ClientRegisterLobbyHandlers() {
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_NOTIFY_c,           new ClientMessage_NET_MSG_SERVER_CHALLENGE_c,
      new ClientMessage_NET_MSG_PROFILE_DATA_c,     new ClientMessage_NET_MSG_PROFILE_SAVE_STATE_c,
      new ClientMessage_NET_MSG_GAME_SAVE_c,        new ClientMessage_NET_MSG_PROFILE_AUTOSAVE_c,
      new ClientMessage_NET_MSG_GAMES_DATA_c,       new ClientMessage_NET_MSG_GAME_FOUND_c,
      new ClientMessage_NET_MSG_PLIST_DATA_c,       new ClientMessage_NET_MSG_CHATS_DATA_c,
      new ClientMessage_NET_MSG_CHAT_CLIENT_DATA_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
