// GameProcess.cpp -- the automatic pauses of the party's events.
#include "gameui/GameProcess.h"

#include "characters/NPC.h"
#include "core/LinkList.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"

// Turns a party event into a pause whose reason, object and hold are kept by GamePause, so the
// class stores nothing itself. GameAutoPause takes the pause, and the other methods find it again
// through the kept reason code.
String_T<1024> (*g_pfnAutoPauseText)(int32_t reason) = nullptr;

namespace {
const Link_c kLinks[] = {LINK_ENTRY(g_pfnAutoPauseText)};

constexpr char kAutoPauseReason[] = "GameProcess_c::GameAutoPause";
}  // namespace

void GameProcess_c::GameAutoPause(int32_t reason, NPC_c* character) {
  if (reason < 1 || reason > 8) return;
  if (g_GamePauseLinks.m_pfnGameOver && g_GamePauseLinks.m_pfnGameOver()) return;
  if (InputBlockCount() != 0 || GamePauseCount() > 0) return;
  if (!GamePause(true, kAutoPauseReason)) return;
  // Kept only after the pause was accepted, because a nonzero code lets GameAutoResume release a
  // pause.
  GamePauseSetReason(reason, character);
  // The notice stays until the game's last release takes the first notice without an end.
  if (g_pfnAutoPauseText) ShowScreenMessage(g_pfnAutoPauseText(reason).Get(), GetPlayScreen(), 1, 0.0);
  GamePauseStartHold(g_EngineSettings.m_fClAutopauseCooldown);
}

void GameProcess_c::GameAutoResume() {
  // The pause count does not tell its owners apart, so without this test a window's pause would be
  // released here.
  if (GamePauseReasonCode() == 0) return;
  GamePause(false, kAutoPauseReason);
}

int32_t GameProcess_c::AutoPauseReason() { return GamePauseReasonCode(); }

int32_t GameProcess_c::AutoPauseCharacter() {
  auto* character = dynamic_cast<NPC_c*>(GamePauseReasonObject());
  return character ? NPC_c::IdOf(character) : -1;
}
