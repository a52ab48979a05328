// GameProcess.cpp -- the automatic pauses of the party's events.
#include "gameui/GameProcess.h"

#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "core/LinkList.h"
#include "gameui/PlayScreen.h"

String_T<1024> (*g_pfnAutoPauseText)(int32_t reason) = nullptr;

namespace {
const Link_c kLinks[] = {LINK_ENTRY(g_pfnAutoPauseText)};

constexpr char kAutoPauseReason[] = "GameAutoPause";
int32_t g_iReason = 0;
int32_t g_iCharacter = -1;
}  // namespace

void GameProcess_c::GameAutoPause(int32_t reason, NPC_c* character) {
  if (reason < 1 || reason > 8) return;
  // One pause stands for every event until the player resumes: a second one would need a
  // second resume.
  const bool paused = g_iReason == 0 && g_CharacterLinks.m_pfnGamePause &&
                      g_CharacterLinks.m_pfnGamePause(true, kAutoPauseReason);
  // The notice stays until the game's last release takes the first notice without an end.
  UIPlayScreen_c* screen = GetPlayScreen();
  if (paused && screen && g_pfnAutoPauseText) {
    const String_T<1024> text = g_pfnAutoPauseText(reason);
    screen->ShowScreenMessage(text.Get(), 1, kNotifyerNoEnd);
  }
  g_iReason = reason;
  g_iCharacter = character ? NPC_c::IdOf(character) : -1;
}

void GameProcess_c::GameAutoResume() {
  if (g_iReason == 0) return;
  g_iReason = 0;
  g_iCharacter = -1;
  if (g_CharacterLinks.m_pfnGamePause) g_CharacterLinks.m_pfnGamePause(false, kAutoPauseReason);
}

int32_t GameProcess_c::AutoPauseReason() { return g_iReason; }

int32_t GameProcess_c::AutoPauseCharacter() { return g_iCharacter; }
