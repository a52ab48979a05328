// ControlsQuickSave.cpp -- the quick save: the brains sent, the waiting frame showing with the
// save's work as its action; the work sends the client state and "NET_MSG_PROFILE_AUTOSAVE" marked
// as a quick save, with the thumbnail when the copy worked, and holds play until the answer.
#include "gameui/ControlsInput.h"
#include "gameui/GameControls.h"
#include "gameui/GameWindows.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"

namespace {
constexpr int32_t kBusyCursor = 11;

void BusyCursor() {
  if (g_GameClientHooks.m_pfnSelectCursor) g_GameClientHooks.m_pfnSelectCursor(kBusyCursor);
}
}  // namespace

void ControlsQuickSave() {
  if (g_pGameClient) g_pGameClient->m_dBrainsSendTimer = 0.0;
  SendActorBrains();
  if (g_ControlsLinks.m_pfnShowWaiting)
    g_ControlsLinks.m_pfnShowWaiting(QuickSaveExecute);
  else
    QuickSaveExecute();
  BusyCursor();
  if (UIPlayScreen_c* screen = GetPlayScreen())
    screen->ShowScreenMessage(LocalizeUIText("please_wait").Get(), 0, kNotifyerNoEnd);
}

void QuickSaveExecute() {
  if (!g_pGameClient) return;
  // The save's pause blocks the input until the server's answer, which lowers it once: a second
  // block here would stay raised after the save.
  ProfileSaveSend(true);
  BusyCursor();
  DragDropCancel();
  g_Controls.m_iSelectState = SELECT_WAITING;
  g_Controls.m_bRectangleShown = 0;
}
