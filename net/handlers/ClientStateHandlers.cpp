// ClientStateHandlers.cpp -- the client's handlers of its kept presentation state and of the
// windows, boxes, tips and floating texts that server scripts show.
#include "net/handlers/ClientStateHandlers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "ai/ClientVariables.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/LinkList.h"
#include "core/LuaFuncArgs.h"
#include "core/ModuleQrnConfig.h"
#include "HXWorld/GameCameraControllers.h"
#include "game/Game.h"
#include "gameui/InputBlock.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/TutorialTip.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"

ClientStateHooks_t g_ClientStateHooks = {UITrackQuest, PlayScreenSetMark};

// What the state handlers ask of the game, in the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ClientStateHooks.m_pfnTrackQuest),
    LINK_ENTRY(g_ClientStateHooks.m_pfnSetObjectState),
};
}  // namespace

namespace {
ClientViewState_t g_View;

// Runs the action on the spectator controller of the "playercamera" while the camera is locked;
// false when there is no such camera or its controller is of another kind.
template <typename Action_t>
bool WithPlayerSpectator(Action_t action) {
  Camera_c* camera = CameraLock("playercamera");
  auto* spectator = camera ? dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController()) : nullptr;
  if (spectator) action(spectator);
  CameraUnlock(camera);
  return spectator != nullptr;
}

class ClientMessage_NET_MSG_CLIENT_VARIABLES_c : public ClientHandler_c<NetMsgClientVariables_t> {
 public:
  ClientMessage_NET_MSG_CLIENT_VARIABLES_c() : ClientHandler_c(NET_MSG_CLIENT_VARIABLES) {}
  void Run(NetMsgClientVariables_t& r) override {
    if (!ClientVariableSet(r.m_szName, r.m_fValue))
      NetLogHandlerPrintf(this, "client variable %s refused", r.m_szName);
  }
};

class ClientMessage_NET_MSG_PLAYER_UI_STATE_c : public ClientHandler_c<NetMsgPlayerUiState_t> {
 public:
  ClientMessage_NET_MSG_PLAYER_UI_STATE_c() : ClientHandler_c(NET_MSG_PLAYER_UI_STATE) {}
  void Run(NetMsgPlayerUiState_t& r) override {
    for (int32_t i = 0; i < PartyCount(); ++i) {
      auto* player = dynamic_cast<Player_c*>(PartyMember(i));
      if (!player || NPC_c::IdOf(player) != r.m_iCharacter) continue;
      player->m_iUiBookPage = r.m_iFirst;
      player->m_iPreferredAmmoId = r.m_iSecond;
      player->m_bNewSpells = r.m_abFlags[0];
      player->m_bNewItems = r.m_abFlags[1];
      g_View.m_bSharedUiFlag = r.m_abFlags[2];  // the journal was opened: the client's, not the member's
      player->m_bLevelUpNotice = r.m_abFlags[3];
      player->m_bNewPerks = r.m_abFlags[4];
      player->m_bNewStatPoints = r.m_abFlags[5];
      return;
    }
  }
};

class ClientMessage_NET_MSG_CLIENT_UI_STATE_c : public ClientHandler_c<NetMsgClientUiState_t> {
 public:
  ClientMessage_NET_MSG_CLIENT_UI_STATE_c() : ClientHandler_c(NET_MSG_CLIENT_UI_STATE) {}
  void Run(NetMsgClientUiState_t& r) override {
    const float* target = r.m_afCameraTarget;
    if (target[0] == 0.0f && target[1] == 0.0f && target[2] == 0.0f) return;
    // A view that is not made of numbers would stay in the camera for good: it is not taken.
    const float view[] = {target[0],        target[1],         target[2],
                          r.m_fCameraFirst, r.m_fCameraSecond, r.m_fCameraBlend};
    if (std::all_of(std::begin(view), std::end(view), [](float v) { return std::isfinite(v); })) {
      std::memcpy(g_View.m_afCameraTarget, target, sizeof(g_View.m_afCameraTarget));
      g_View.m_fCameraFirst = r.m_fCameraFirst;
      g_View.m_fCameraSecond = r.m_fCameraSecond;
      g_View.m_fCameraBlend = r.m_fCameraBlend;
      // The player camera looks at the kept point from the kept view at once.
      WithPlayerSpectator([&r](mqCamCtl_Spectator_c* spectator) {
        spectator->SetTargetPoint(
            D3DXVECTOR4(r.m_afCameraTarget[0], r.m_afCameraTarget[1], r.m_afCameraTarget[2], 1.0f));
        FadeValueStart(&spectator->m_Yaw, r.m_fCameraFirst, 0.0);
        FadeValueStart(&spectator->m_Pitch, r.m_fCameraSecond, 0.0);
        spectator->SetBlendTarget(r.m_fCameraBlend, 0.0);
      });
    } else {
      NetLogHandlerPrintf(this, "camera view refused");
    }
    // Each named player's portrait changes places with the one at its place.
    if (UIPlayScreen_c* screen = GetPlayScreen())
      for (int32_t place = 0; place < r.m_iPortraitCount && place < kNetMsgPortraits; ++place)
        if (Player_c* player =
                r.m_aiPortraits[place] == -1 ? nullptr : ClientFindPlayer(r.m_aiPortraits[place]))
          screen->m_PlayersIcons.MoveIcon(player, place);
    if (r.m_iTrackedQuest != -1) {
      const bool tracked =
          g_ClientStateHooks.m_pfnTrackQuest && g_ClientStateHooks.m_pfnTrackQuest(r.m_iTrackedQuest);
      g_View.m_iTrackedQuest = tracked ? r.m_iTrackedQuest : -1;
    }
  }
};

class ClientMessage_NET_MSG_UI_WINDOW_OPEN_c : public ClientHandler_c<NetMsgUiWindowOpen_t> {
 public:
  ClientMessage_NET_MSG_UI_WINDOW_OPEN_c() : ClientHandler_c(NET_MSG_UI_WINDOW_OPEN) {}
  void Run(NetMsgUiWindowOpen_t& r) override {
    const String_T<32> window(r.m_szWindow);
    if (r.m_bOpen) {
      g_View.m_szOpenedWindow = window;
      return;
    }
    String_T<64> mark(window.Get());
    mark.Append("_mark");
    if (g_ClientStateHooks.m_pfnSetObjectState)
      g_ClientStateHooks.m_pfnSetObjectState(mark.Get(), !r.m_bMark);
  }
};

class ClientMessage_NET_MSG_UI_MESSAGE_BOX_c : public ClientHandler_c<NetMsgUiMessageBox_t> {
 public:
  ClientMessage_NET_MSG_UI_MESSAGE_BOX_c() : ClientHandler_c(NET_MSG_UI_MESSAGE_BOX) {}
  void Run(NetMsgUiMessageBox_t& r) override {
    // A box shown again before its answer replaces the first and keeps its one pause.
    if (!g_View.m_bBoxPaused && GamePause(true, "NET_MSG_UI_MESSAGE_BOX")) {
      g_View.m_bBoxPaused = true;
      SetInputBlock(true);
    }
    g_View.m_szAnswerEvent = r.m_szAnswerEvent;
    GetCommonMessageBox()->Show(LocalizeUIText(r.m_szTitleKey).Get(), LocalizeUIText(r.m_szTextKey).Get(),
                                UIMessageBoxAnswer);
  }
};

class ClientMessage_NET_MSG_UI_SHOW_TIP_c : public ClientHandler_c<NetMsgUiShowTip_t> {
 public:
  ClientMessage_NET_MSG_UI_SHOW_TIP_c() : ClientHandler_c(NET_MSG_UI_SHOW_TIP) {}
  void Run(NetMsgUiShowTip_t& r) override {
    g_View.m_bTipShown = r.m_bShow != 0;
    UITextTip* tip = GetTutorialTip();
    if (!r.m_bShow) {
      if (tip) tip->Hide();
      return;
    }
    g_View.m_szTipText = r.m_szText;
    g_View.m_szTipName = r.m_szName;
    g_View.m_fTipDuration = r.m_fDuration;
    // The text names the tip's buttons and pause by their letters.
    if (tip) tip->Show(g_View.m_szTipText.Get(), g_View.m_szTipName.Get(), r.m_fDuration);
  }
};

class ClientMessage_NET_MSG_SHOW_TEXTBOX_c : public ClientHandler_c<NetMsgShowTextbox_t> {
 public:
  ClientMessage_NET_MSG_SHOW_TEXTBOX_c() : ClientHandler_c(NET_MSG_SHOW_TEXTBOX) {}
  void Run(NetMsgShowTextbox_t& r) override {
    if (!g_EngineSettings.m_bClLifeBoxes) return;
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, "character id=%i error", r.m_iCharacter);
      return;
    }
    const String_T<1024> text = r.m_szFormatKey[0]
                                    ? FormatWithText(LocalizeUIText(r.m_szFormatKey).Get(), r.m_szText)
                                    : String_T<1024>(r.m_szText);
    const float rise = std::strcmp(r.m_szFormatKey, "experience_text") == 0 ? -0.015f : 1.0f;
    ClientShowLifeBox(r.m_iCharacter, text.Get(), static_cast<uint32_t>(r.m_iColour), rise, -0.07f,
                      r.m_szStyle);
  }
};
}  // namespace

ClientViewState_t& ClientViewState() { return g_View; }

void ClientViewStateReset() {
  g_View = ClientViewState_t{};
  g_View.m_iTrackedQuest = -1;
  // A new game follows no quest of the last.
  UISetCurrentQuest(-1);
}

void SendClientState() {
  if (!g_pGameClient) return;
  // The player camera's view as it is now, when it has one.
  WithPlayerSpectator([](mqCamCtl_Spectator_c* spectator) {
    spectator->GetTargetPoint(g_View.m_afCameraTarget);
    g_View.m_fCameraFirst = spectator->m_Yaw.m_fValue;
    g_View.m_fCameraSecond = spectator->m_Pitch.m_fValue;
    g_View.m_fCameraBlend = spectator->m_Distance.m_fValue;
  });
  NetMsgClientUiState_t ui = {};
  ui.m_uId = NET_MSG_CLIENT_UI_STATE;
  // The quest the interface follows now: the journal's or a quest point's pick since the last.
  g_View.m_iTrackedQuest = UICurrentQuest();
  ui.m_iTrackedQuest = g_View.m_iTrackedQuest;
  std::memcpy(ui.m_afCameraTarget, g_View.m_afCameraTarget, sizeof(ui.m_afCameraTarget));
  ui.m_fCameraFirst = g_View.m_fCameraFirst;
  ui.m_fCameraSecond = g_View.m_fCameraSecond;
  ui.m_fCameraBlend = g_View.m_fCameraBlend;
  ui.m_iPortraitCount = kNetMsgPortraits;
  const UIPlayersIcons_c* portraits = GetPlayScreen() ? &GetPlayScreen()->m_PlayersIcons : nullptr;
  for (int32_t place = 0; place < kNetMsgPortraits; ++place) {
    NPC_c* member = portraits ? portraits->At(place) : nullptr;
    ui.m_aiPortraits[place] = member ? NPC_c::IdOf(member) : -1;
  }
  g_pGameClient->SendMessage(&ui);
  ClientVariableTable_t* variables = ClientVariables();
  for (auto* entry = variables->First(); entry; entry = variables->Next(entry)) {
    NetMsgClientVariables_t variable = {};
    variable.m_uId = NET_MSG_CLIENT_VARIABLES;
    variable.m_fValue = entry->m_pValue->m_fValue;
    std::memcpy(variable.m_szName, entry->m_pValue->m_szName.Get(), sizeof(entry->m_pValue->m_szName));
    g_pGameClient->SendMessage(&variable);
  }
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NetMsgPlayerUiState_t state = {};
    state.m_uId = NET_MSG_PLAYER_UI_STATE;
    state.m_iCharacter = NPC_c::IdOf(PartyMember(i));
    if (auto* player = dynamic_cast<Player_c*>(PartyMember(i))) {
      state.m_iFirst = player->m_iUiBookPage;
      state.m_iSecond = player->m_iPreferredAmmoId;
      const uint8_t flags[6] = {player->m_bNewSpells,     player->m_bNewItems, 0,
                                player->m_bLevelUpNotice, player->m_bNewPerks, player->m_bNewStatPoints};
      std::memcpy(state.m_abFlags, flags, sizeof(state.m_abFlags));
    }
    state.m_abFlags[2] = g_View.m_bSharedUiFlag;
    g_pGameClient->SendMessage(&state);
  }
  // Last, the game effects' next id, so that effects the server makes after a load keep apart
  // from those the client announced.
  NetMsgGameEffectSeed_t seed = {NET_MSG_GAME_EFFECT_SEED, g_LevelBuild.m_aiNextIds[LEVEL_ID_GAME_EFFECT]};
  g_pGameClient->SendMessage(&seed);
}

void UIMessageBoxAnswer(int32_t answer) {
  LuaFuncArgs_c arguments;
  arguments.AddBool(answer != 0);
  ClientRaiseEvent(g_View.m_szAnswerEvent.Get(), &arguments);
  if (!g_View.m_bBoxPaused) return;
  g_View.m_bBoxPaused = false;
  // Refused during an automatic pause's hold, the release (with its block's) is owed.
  GamePauseRelease("NET_MSG_UI_MESSAGE_BOX", true);
}

String_T<1024> FormatWithText(const char* format, const char* text) {
  String_T<1024> out;
  bool substituted = false;
  char piece[2] = {0, 0};
  for (const char* at = format; *at; ++at) {
    if (at[0] == '%' && at[1] == 's' && !substituted) {
      out.Append(text);
      substituted = true;
      ++at;
    } else if (at[0] == '%' && at[1] == '%') {
      out.Append("%");
      ++at;
    } else {
      piece[0] = *at;
      out.Append(piece);
    }
  }
  return out;
}

void ClientRegisterStateHandlers() {
  ClientViewStateReset();
  g_GameClientHooks.m_pfnSendClientState = SendClientState;
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_CLIENT_VARIABLES_c, new ClientMessage_NET_MSG_PLAYER_UI_STATE_c,
      new ClientMessage_NET_MSG_CLIENT_UI_STATE_c,  new ClientMessage_NET_MSG_UI_WINDOW_OPEN_c,
      new ClientMessage_NET_MSG_UI_MESSAGE_BOX_c,   new ClientMessage_NET_MSG_UI_SHOW_TIP_c,
      new ClientMessage_NET_MSG_SHOW_TEXTBOX_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
