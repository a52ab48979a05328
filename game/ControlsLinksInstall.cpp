// ControlsLinksInstall.cpp -- the game controls' links filled by the game: whether the game has
// started, its pause count, the waiting frame, and the quick load of the newest quick save.
#include "game/Application.h"
#include "game/ControlsLinksInstall.h"
#include "game/Game.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/PlayScreenPanels.h"
#include "game/SaveSlots.h"
#include "gameui/GameControls.h"
#include "gameui/ModuleUI.h"
#include "net/GameClient.h"

namespace {

void ShowWaiting(void (*action)()) {
  MenuFrameSet_c* set = GetMenuFrameSet();
  if (!set || !set->m_pWaiting) {
    action();
    return;
  }
  set->m_pWaiting->m_pfnOneShot = action;
  set->m_bWaitingShown = true;
  set->Show(MENU_WAITING, true);
}

// The newest of the profile's quick saves (the auto saves are not the key's).
void QuickLoadNewest() {
  mq::QuickSaveList list;
  QuickSavesReset(&list);
  QuickSavesScan(&list, QUICK_SAVES);
  QuickSavesSortByTime(&list);
  if (list.m_iCount <= 0 || !list.m_aEntries[list.m_iCount - 1].m_bExists) return;
  if (g_pGameClient) g_pGameClient->m_dBrainsSendTimer = 0.0;
  AppLoadingMapName() = "";
  LoadSavedGame(QuickSaveName(list.m_aEntries[list.m_iCount - 1]));
}
}  // namespace

void ControlsLinksInstall() {
  g_ControlsLinks.m_pfnGameStarted = AppIsInGame;
  g_ControlsLinks.m_pfnPauseCount = GamePauseCount;
  g_ControlsLinks.m_pfnShowWaiting = ShowWaiting;
  g_ControlsLinks.m_pfnCloseOpenPanel = CloseOpenPanel;
  g_pfnQuickLoad = QuickLoadNewest;
}
