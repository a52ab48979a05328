// GamePause.h -- the game's pause: a nested count of the owners that stopped the game (windows,
// dialogues, server requests, the pause button, automatic pauses). The game stops at the first
// pause and runs again at the last release; only those two moments reach the server (the clock,
// and once a game has started the pause message) and the play screen's "pause_text".
//
// An automatic pause holds for "cl_autopause_cooldown" seconds of frame time: until then every
// release is refused. A window closed meanwhile owes its release (with its input block's): the
// owed releases run when the hold reaches 0, so no closed window leaves the game paused. Main
// thread only.
#pragma once
#include <cstdint>

class ComObject_c;

// What the pause asks of the game above it; the game's start fills them.
struct GamePauseLinks_s {
  // Whether the time trackers' two timed input-block lists are both empty (true when unset).
  bool (*m_pfnTimedBlocksIdle)();
  // Whether the game is over (the automatic pause then takes nothing).
  bool (*m_pfnGameOver)();
};
extern GamePauseLinks_s g_GamePauseLinks;

// A pause (true) or a release (false); true when the count changed. Refused while the client
// moves to another map; a first pause over a blocked input only when the block is no timed one
// and no scene camera runs; a release at 0 or during the hold.
bool GamePause(bool pause, const char* reason);
// GamePause, and when it was accepted the input block the same way.
bool GamePauseToggle(const char* reason, bool pause);
// A window's release: GamePause(false) and, when accepted with the input block above 0, the block
// lowered (never the characters' count). Refused during the hold, the release (and its block's,
// with block) is owed and runs when the hold ends. True when it ran now.
bool GamePauseRelease(const char* reason, bool block);
// The pauses not yet released (0: the game runs).
int32_t GamePauseCount();
// Raises or lowers the count alone, as a save's pause does (false for a release at 0).
bool GamePauseAdjust(bool pause);
// The count as given (tests).
void GamePauseSetCount(int32_t count);
// The count, the reason, the hold and the owed releases 0 (a new game, tests).
void GamePauseReset();

// The automatic pause's hold: seconds left; Update lowers it by the frame time, stopping at 0, and
// then runs the owed releases.
double GamePauseHoldTime();
void GamePauseStartHold(double seconds);
void GamePauseUpdate(double seconds);
int32_t GamePauseOwedReleases();

// The automatic pause in force: its reason code (0 none) and object (null none; the pause holds a
// reference). Set by GameProcess_c::GameAutoPause, cleared by every accepted release.
int32_t GamePauseReasonCode();
ComObject_c* GamePauseReasonObject();
void GamePauseSetReason(int32_t code, ComObject_c* object);

// Set when a game has started (the pause message goes to the server only then); the game flow
// clears it.
void SetGameStarted(bool started);
bool IsGameStarted();
