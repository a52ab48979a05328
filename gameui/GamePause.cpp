// GamePause.cpp -- the game's pause count, the automatic pause's hold and the owed releases.
#include "gameui/GamePause.h"

#include "core/LinkList.h"
#include "core/Memory.h"
#include "gameui/InputBlock.h"
#include "gameui/Localize.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIRecord.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "scene/SceneCameraState.h"

GamePauseLinks_s g_GamePauseLinks = {};

namespace {
const Link_c kLinks[] = {LINK_ENTRY(g_GamePauseLinks.m_pfnTimedBlocksIdle),
                         LINK_ENTRY(g_GamePauseLinks.m_pfnGameOver)};

int32_t g_iCount = 0;
int32_t g_iReasonCode = 0;
ComObject_c* g_pReasonObject = nullptr;
double g_dHold = 0.0;
int32_t g_iOwedReleases = 0;
int32_t g_iOwedBlocks = 0;  // of the owed releases, those that also lower the input block
bool g_bGameStarted = false;

bool TimedBlocksIdle() {
  return !g_GamePauseLinks.m_pfnTimedBlocksIdle || g_GamePauseLinks.m_pfnTimedBlocksIdle();
}

void DropReason() {
  g_iReasonCode = 0;
  ComObject_c* object = g_pReasonObject;
  g_pReasonObject = nullptr;
  if (object) object->Release();
}

// The first pause and the last release: the notice, the clocks and the server.
void Transition(bool pause) {
  if (UIPlayScreen_c* screen = GetPlayScreen()) {
    screen->m_bPauseTextShown = pause;
    if (pause) {
      ShowScreenMessage(LocalizeUIText("pause_text").Get(), screen, 1, 0.0);
    } else {
      // The first message shown until withdrawn of the pause's kind.
      UINotifyer_c& notices = screen->m_Notifyer;
      for (int32_t i = 0; i < notices.m_Messages.Count(); ++i)
        if (notices.m_Messages[i].m_fEndTime == kNotifyerNoEnd && notices.m_Messages[i].m_iFlag == 1) {
          notices.Remove(i);
          break;
        }
    }
  }
  if (!g_pGameClient) return;
  g_pGameClient->m_Clock.m_bRunning = !pause;
  NetMsgFlag_t clock = {NET_MSG_TURN_CLOCK, static_cast<uint8_t>(pause ? 0 : 1)};
  g_pGameClient->SendMessage(&clock);
  if (!g_bGameStarted) return;
  NetMsgFlag_t paused = {NET_MSG_GAME_PAUSE, static_cast<uint8_t>(pause ? 1 : 0)};
  g_pGameClient->SendMessage(&paused);
}

void LowerWindowBlock() {
  if (InputBlockCount() > 0) SetInputBlock(false);
}

void RunOwedReleases() {
  while (g_iOwedReleases > 0 && g_dHold <= 0.0) {
    --g_iOwedReleases;
    const bool block = g_iOwedBlocks > 0;
    if (block) --g_iOwedBlocks;
    if (GamePause(false, "GamePauseRelease (owed)") && block) LowerWindowBlock();
  }
}
}  // namespace

bool GamePause(bool pause, const char* reason) {
  (void)reason;
  if (g_pGameClient && g_pGameClient->m_iGameState == GAME_STATE_TRAVEL) return false;
  if (pause) {
    // A cutscene or a scripted block cannot be paused; a window's block can.
    if (g_iCount == 0 && InputBlockCount() != 0 && (!TimedBlocksIdle() || SceneCameraIsAnyActive()))
      return false;
    if (++g_iCount > 1) return true;
  } else {
    if (g_iCount <= 0 || g_dHold > 0.0) return false;
    --g_iCount;
    DropReason();
    if (g_iCount > 0) return true;
  }
  Transition(pause);
  return true;
}

bool GamePauseToggle(const char* reason, bool pause) {
  // The interface's record keeps each request for the windows' tests.
  GameUIRecord_t& record = GetGameUIRecord();
  ++record.m_iPauseToggles;
  record.m_pszLastPauseReason = reason;
  record.m_bLastPauseOn = pause;
  if (!GamePause(pause, reason)) return false;
  SetInputBlock(pause, false);
  return true;
}

bool GamePauseRelease(const char* reason, bool block) {
  if (GamePause(false, reason)) {
    if (block) LowerWindowBlock();
    return true;
  }
  if (g_dHold > 0.0 && g_iCount > g_iOwedReleases) {
    ++g_iOwedReleases;
    if (block) ++g_iOwedBlocks;
  }
  return false;
}

int32_t GamePauseCount() { return g_iCount; }

bool GamePauseAdjust(bool pause) {
  if (pause) {
    ++g_iCount;
    return true;
  }
  if (g_iCount <= 0) return false;
  --g_iCount;
  return true;
}

void GamePauseSetCount(int32_t count) { g_iCount = count > 0 ? count : 0; }

void GamePauseReset() {
  g_iCount = 0;
  DropReason();
  g_dHold = 0.0;
  g_iOwedReleases = g_iOwedBlocks = 0;
}

double GamePauseHoldTime() { return g_dHold; }

void GamePauseUpdate(double seconds) {
  if (g_dHold <= 0.0) return;
  g_dHold -= seconds;
  if (g_dHold > 0.0) return;
  g_dHold = 0.0;
  RunOwedReleases();
}

int32_t GamePauseOwedReleases() { return g_iOwedReleases; }

int32_t GamePauseReasonCode() { return g_iReasonCode; }
ComObject_c* GamePauseReasonObject() { return g_pReasonObject; }

void GamePauseSetReason(int32_t code, ComObject_c* object) {
  g_iReasonCode = code;
  // The new reason is referenced before the old one goes: they may be the same object.
  if (object) object->AddRef();
  ComObject_c* old = g_pReasonObject;
  g_pReasonObject = object;
  if (old) old->Release();
}

void GamePauseStartHold(double seconds) { g_dHold = seconds > 0.0 ? seconds : 0.0; }

void SetGameStarted(bool started) { g_bGameStarted = started; }
bool IsGameStarted() { return g_bGameStarted; }
