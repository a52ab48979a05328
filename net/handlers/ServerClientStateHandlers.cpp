// ServerClientStateHandlers.cpp -- the game server's handlers of the client's presentation state
// (interface state, variables, party members' interface states, camera), the cheat messages and
// the logout.
//
// The presentation state is kept in the client's record as it comes, with no sender checks (the
// camera only when its values are numbers and its view stays on the map); the record hands it
// back with the world. Cheats act on a character the sender owns; the gifts go
// to the sender's selected characters, every count they raise held within its range.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Report.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgCharacter.h"

namespace {
class ServerMessage_NET_MSG_CLIENT_UI_STATE_c : public ServerHandler_c<NetMsgClientUiState_t> {
 public:
  ServerMessage_NET_MSG_CLIENT_UI_STATE_c() : ServerHandler_c(NET_MSG_CLIENT_UI_STATE) {}
  void Run(NetMsgClientUiState_t& r, int32_t, GameServer_c* server) override {
    GameClient_t& client = server->GetGameClient();
    GameClientUiState_t& state = client.m_UiState;
    state.m_abFlags[0] = r.m_bFirstFlag;
    state.m_abFlags[1] = r.m_bSecondFlag;
    state.m_iTrackedQuest = r.m_iTrackedQuest;
    std::copy(std::begin(r.m_afCameraTarget), std::end(r.m_afCameraTarget), state.m_afCameraTarget);
    state.m_afCameraView[0] = r.m_fCameraFirst;
    state.m_afCameraView[1] = r.m_fCameraSecond;
    state.m_fCameraBlend = r.m_fCameraBlend;
    state.m_iPortraitCount = r.m_iPortraitCount;
    // Portraits the message leaves out are empty.
    for (int32_t i = 0; i < kNetMsgPortraits; ++i)
      client.m_aiUiIds[i] = i < r.m_iPortraitCount ? r.m_aiPortraits[i] : -1;
    // The client sends its variables and party members' states after this.
    std::fill(std::begin(client.m_aVariables), std::end(client.m_aVariables), GameClientVariable_t{});
    std::fill(std::begin(client.m_aPlayerUiStates), std::end(client.m_aPlayerUiStates),
              GameClientPlayerUiState_t{});
  }
};

class ServerMessage_NET_MSG_CLIENT_VARIABLES_c : public ServerHandler_c<NetMsgClientVariables_t> {
 public:
  ServerMessage_NET_MSG_CLIENT_VARIABLES_c() : ServerHandler_c(NET_MSG_CLIENT_VARIABLES) {}
  void Run(NetMsgClientVariables_t& r, int32_t, GameServer_c* server) override {
    for (GameClientVariable_t& variable : server->GetGameClient().m_aVariables) {
      if (variable.m_szName[0]) continue;
      const size_t length = strnlen(r.m_szName, sizeof(variable.m_szName) - 1);
      std::memcpy(variable.m_szName, r.m_szName, length);
      variable.m_szName[length] = '\0';
      variable.m_fValue = r.m_fValue;
      return;
    }
  }
};

class ServerMessage_NET_MSG_PLAYER_UI_STATE_c : public ServerHandler_c<NetMsgPlayerUiState_t> {
 public:
  ServerMessage_NET_MSG_PLAYER_UI_STATE_c() : ServerHandler_c(NET_MSG_PLAYER_UI_STATE) {}
  void Run(NetMsgPlayerUiState_t& r, int32_t, GameServer_c* server) override {
    // The character's entry, or the first free one before it.
    for (GameClientPlayerUiState_t& state : server->GetGameClient().m_aPlayerUiStates) {
      if (state.m_iCharacter != r.m_iCharacter && state.m_iCharacter != -1) continue;
      state.m_iCharacter = r.m_iCharacter;
      state.m_aiValues[0] = r.m_iFirst;
      state.m_aiValues[1] = r.m_iSecond;
      std::copy(std::begin(r.m_abFlags), std::end(r.m_abFlags), state.m_abFlags);
      return;
    }
  }
};

class ServerMessage_NET_MSG_CAMERA_INFO_c : public ServerHandler_c<NetMsgCameraInfo_t> {
 public:
  ServerMessage_NET_MSG_CAMERA_INFO_c() : ServerHandler_c(NET_MSG_CAMERA_INFO) {}
  void Run(NetMsgCameraInfo_t& r, int32_t, GameServer_c* server) override {
    GameClient_t& client = server->GetGameClient();
    // The sight volume is built of these: every value a number, the view reaching no farther
    // than across the largest map.
    constexpr float kReach = 2.0f * kServerWorldMaxTilesPerAxis * kServerWorldTileSize;
    const bool finite = std::all_of(std::begin(r.m_afValues), std::end(r.m_afValues),
                                    [](float value) { return std::isfinite(value); });
    if (!finite || !(r.m_fLast >= 0.0f && r.m_fLast <= kReach)) {
      NetLogHandlerPrintf(
          this, "camera refused: a value is not finite or the view distance %f is off the map", r.m_fLast);
      return;
    }
    std::copy(std::begin(r.m_afValues), std::end(r.m_afValues), client.m_afCamera);
    client.m_fFarDistance = r.m_fLast;
  }
};

// NET_MSG_CHEAT_ON and NET_MSG_CHEAT_OFF: each flagged mode switched to the handler's setting.
class ServerMessage_Cheat_c : public ServerHandler_c<NetMsgCheat_t> {
 public:
  ServerMessage_Cheat_c(int32_t id, bool on) : ServerHandler_c(id), m_bOn(on) {}
  void Run(NetMsgCheat_t& r, int32_t slot, GameServer_c* server) override {
    rpgCharacter_c* character = FindServerCharacter(server, r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "unknown character id");
      if (!m_bOn) Warning("NET_MSG_CHEAT_OFF rejected!!!");
      return;
    }
    // A client switches the modes of its own characters only.
    if (character->GetOwner() != slot || !server->IsClientLoggedIn(slot)) {
      NetLogHandlerPrintf(this, "client %i wants to cheat for not owned character %i", slot, r.m_iCharacter);
      return;
    }
    const char* const setting = m_bOn ? "on" : "off";
    const uint8_t value = m_bOn ? 1 : 0;
    if (r.m_bGodMode) {
      character->m_bImmortal = value;
      NetLogHandlerPrintf(this, "God mode: %s", setting);
    }
    if (r.m_bUnlimitedChi) {
      character->m_bInfiniteMana = value;
      NetLogHandlerPrintf(this, "Unlimited chi: %s", setting);
    }
    if (r.m_bImmortality) {
      character->m_bCannotDie = value;
      NetLogHandlerPrintf(this, "Immortality: %s", setting);
    }
  }

 private:
  bool m_bOn;
};

class ServerMessage_NET_MSG_CHEAT_GIVE_c : public ServerHandler_c<NetMsgCheatGive_t> {
 public:
  ServerMessage_NET_MSG_CHEAT_GIVE_c() : ServerHandler_c(NET_MSG_CHEAT_GIVE) {}
  void Run(NetMsgCheatGive_t& r, int32_t slot, GameServer_c* server) override {
    GrowArray_T<GameServerCharacter_i*, 8> characters;
    server->CopyClientCharacters(slot, &characters);
    for (GameServerCharacter_i* each : characters) {
      auto* character = dynamic_cast<rpgCharacter_c*>(each);
      if (character && (character->m_uSelection & NET_SELECTION_SELECTED)) Give(r, server, character);
    }
  }

 private:
  static void Give(const NetMsgCheatGive_t& r, GameServer_c* server, rpgCharacter_c* character) {
    if (r.m_iStatPoints > 0) character->AddStatPoints(r.m_iStatPoints);
    if (r.m_iLevels > 0) character->AddLevels(static_cast<float>(r.m_iLevels));
    if (r.m_iExperience > 0) character->AddExperience(server, r.m_iExperience);
    if (character->m_bHasSpellBook) {
      const int32_t amounts[] = {r.m_iBookPoints0, r.m_iBookPoints2, r.m_iBookPoints12};
      const int32_t kinds[] = {0, 2, 12};
      for (int32_t i = 0; i < 3; ++i) {
        if (amounts[i] <= 0) continue;
        int32_t* points = character->m_SpellBook.FindPoints(kinds[i]);
        *points = RpgSaturatingAdd(*points, amounts[i]);
        const NetMsgSpellbookPoints_t count = {NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
                                               static_cast<int32_t>(character->GetNetworkId()), *points,
                                               kinds[i]};
        server->SendMessageToAll(&count, GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, character->GetWorld(),
                                 -1);
        // The points changed: the recompute below refreshes the learnable marks they open.
        character->m_abChangeFlags[5] = 1;
      }
      character->m_SpellBook.UpdateLearnable(character);
    }
    if (r.m_szItems[0]) character->AddItem(server, -1, r.m_szItems, false, false);
    int32_t next = 0;
    if (r.m_bNextLevel && character->GetLevelExperience(static_cast<int32_t>(character->m_fLevel), &next))
      character->rpgCharacterInfo_c::AddExperience(next - character->m_iExperience);
    character->RecalcCharacteristics();
  }
};

class ServerMessage_NET_MSG_LOGOUT_c : public ServerHandler_c<NetMsgEmpty_t> {
 public:
  ServerMessage_NET_MSG_LOGOUT_c() : ServerHandler_c(NET_MSG_LOGOUT) {}
  void Run(NetMsgEmpty_t&, int32_t slot, GameServer_c* server) override {
    if (!server->SetClientFlags(slot, GAME_CLIENT_LEAVING)) return;
    const uint8_t packet[2] = {NET_PACKET_LOGOUT, 1};
    server->SendRaw(slot, packet, sizeof(packet), true);
  }
};
}  // namespace

void ServerRegisterClientStateHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_Cheat_c(NET_MSG_CHEAT_ON, true),
      new ServerMessage_Cheat_c(NET_MSG_CHEAT_OFF, false),
      new ServerMessage_NET_MSG_CHEAT_GIVE_c,
      new ServerMessage_NET_MSG_CLIENT_VARIABLES_c,
      new ServerMessage_NET_MSG_CLIENT_UI_STATE_c,
      new ServerMessage_NET_MSG_PLAYER_UI_STATE_c,
      new ServerMessage_NET_MSG_CAMERA_INFO_c,
      new ServerMessage_NET_MSG_LOGOUT_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
