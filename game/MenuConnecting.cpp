// MenuConnecting.cpp -- the connecting window.
#include "game/MenuConnecting.h"


#include "core/Path.h"
#include "core/String.h"
#include "game/AppSession.h"
#include "game/Application.h"
#include "game/MenuChoices.h"
#include "game/PlayerProfiles.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/NetLink.h"
#include "ui/UIMousePointer.h"

namespace {
// Showing the window starts the local game; its update then runs the countdown down, waits for the
// game client to be logged in, hides the window and sends the request that fits the mode. Mode,
// save name and countdown must be set before the window is shown, as ShowConnecting does.
constexpr int32_t kCursorNormal = 0;
constexpr int32_t kCursorBusy = 11;
}  // namespace

UIMenuSingleConnecting_c::UIMenuSingleConnecting_c() : UIFrame_i(UIFrameEmpty_t{}, "connecting") {}

void UIMenuSingleConnecting_c::OnShow() {
  UIFrame_i::OnShow();
  MouseCursorSelect(kCursorBusy);
  if (GetApplication()) GetApplication()->StartLocalGame();
}

void UIMenuSingleConnecting_c::OnHide() {
  MouseCursorSelect(kCursorNormal);
  UIFrame_i::OnHide();
}

void UIMenuSingleConnecting_c::Update(double dt) {
  if (m_iMode == CONNECTING_IDLE) return;
  // From 0.5 with steps of 0.2 the countdown goes 0.3, 0.1, -0.1, so the third update gets past
  // the test.
  m_dCountdown -= dt;
  if (m_dCountdown > 0.0) return;
  m_dCountdown = 0.0;
  // A login that has not happened yet is tried again next frame.
  if (!g_pNetClient || !g_pGameClient || g_pGameClient->m_iConnectionState != GAME_CLIENT_LOGGED_IN) return;
  GameClient_c* client = g_pGameClient;
  AppLocalPlayerName() = mq::GetCurrentProfile()->m_szName;
  client->SetStartInfo(nullptr, -1.0);
  Show(false, false);
  switch (m_iMode) {
    case CONNECTING_NEW_GAME: {
      NetMsgText_t request = {NET_MSG_GAME_START, {}};
      String256_c map;
      // The request carries the map's base name, without the script's extension:
      // "loc01heightmap.ls" is sent as "loc01heightmap".
      StringCopyCut(request.m_szText, PathGetBaseName(AppPendingGamePath(), map).Get());
      client->SendMessage(&request);
      break;
    }
    case CONNECTING_CONTINUE:
    case CONNECTING_LOAD: {
      NetMsgGameLoad_t request = {NET_MSG_GAME_LOAD, {}, 0};
      StringCopyCut(request.m_szSaveName, m_szSaveName.Get());
      client->SendMessage(&request);
      break;
    }
    case CONNECTING_QUICK_LOAD: {
      // No save name goes along, as QuickLoadGame opens the window without one.
      NetMsgProfileAutoload_t request = {NET_MSG_PROFILE_AUTOLOAD, 0};
      client->SendMessage(&request);
      break;
    }
    default:
      break;
  }
}
