// Application.h -- the application object: the game's course between start-up and shutdown (a
// game started and left, the game over with its answers, the pause of play) and its session.
//
// One object lives from ApplicationCreate (the application start) to ApplicationDestroy (the
// shutdown); GetApplication is null otherwise. The in-game flag is set while a game is played:
// from the game-start set-up to LeaveGame. Main thread only.
#pragma once
#include <cstdint>

class Serializeable_c;

class VantorApplication_c {
 public:
  virtual ~VantorApplication_c() = default;
  // The server started the game: the world's colour scale and the screen's tint return to normal,
  // the untagged effect templates are prefetched and the in-game flag is set.
  virtual void OnGameStarted();
  // Leaves the running game: notices, fades and the party go, the map and the game's content are
  // cleared and the session ends with the modules reset. Nothing without a running game.
  virtual void LeaveGame();
  // The player's pause in play: tells the server (in game) and raises or lowers the input block;
  // a resume never lowers the block below 0.
  virtual void SetPause(bool pause);
  // The game over begins: the world darkens, a lost game shows the game-over frame over the
  // panel that allows it, every game pause is released and input is blocked.
  virtual void GameOverStart();
  // The game over ends: a lost game asks for a new game or the newest save; a won game leaves to
  // the menu and the outro. The input block of GameOverStart is given back.
  virtual void GameOverEnd();
  virtual bool IsGameOver() { return m_bGameOverRunning; }
  // The local session (AppSession.h).
  virtual bool StartLocalGame();
  virtual void EndSession(bool releaseModules);
  virtual bool TransferSession(Serializeable_c& stream);

  // The outcome of the game over, set by the client just before GameOverStart.
  bool m_bGameWon = false;
  bool m_bGameOverRunning = false;
};

VantorApplication_c* GetApplication();
VantorApplication_c* ApplicationCreate();
void ApplicationDestroy();

bool AppIsInGame();
void AppSetInGame(bool inGame);

// The answer functions of the game-over box (1 for the first button): a new game, or the newest
// save loaded; otherwise back to the main menu.
void GameOverNewGame(int32_t answer);
void GameOverLoadExit(int32_t answer);
