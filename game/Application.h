// Application.h -- the application object: the game's course between start-up and shutdown (the
// three frame phases, a game started and left, the game over with its answers, the pause of play,
// the table reload of a file set, the load count of a map, the video capture) and its session.
//
// One object lives from ApplicationCreate (the application start) to ApplicationDestroy (the
// shutdown); GetApplication is null otherwise. The in-game flag is set while a game is played:
// from the game-start set-up to LeaveGame. Exactly one phase callback (MenuPhaseUpdate,
// LoadingPhaseUpdate, GamePhaseUpdate) sits in the frame engine at a time, or none while movies
// play (AppPhase.h installs them). Main thread only.
#pragma once
#include <cstdint>

class RenderAviWriter_c;
class Serializeable_c;

// The operations of the application object, in their slot order.
class GameApplication_c {
 public:
  virtual ~GameApplication_c() = default;
  virtual void UpdateMenu(double dt) = 0;
  virtual void UpdateGame(double dt) = 0;
  virtual void UpdateLoading(double dt) = 0;
  virtual void OnGameStarted() = 0;
  virtual void LeaveGame() = 0;
  virtual void SetPause(bool pause) = 0;
  virtual void GameOverStart() = 0;
  virtual void GameOverEnd() = 0;
  virtual bool IsGameOver() = 0;
  virtual void ReloadTables(bool addon) = 0;
  virtual void BeginLoadProgress(const char* mapName) = 0;
  virtual void EndLoadProgress(const char* mapName) = 0;
  virtual void StartAviCapture(const char* name) = 0;
  virtual void StopAviCapture() = 0;
  virtual void CaptureAviFrame() = 0;
  virtual bool StartLocalGame() = 0;
  virtual void EndSession(bool releaseModules) = 0;
  virtual bool TransferSession(Serializeable_c& stream) = 0;
};

class VantorApplication_c : public GameApplication_c {
 public:
  VantorApplication_c() = default;
  ~VantorApplication_c() override;
  VantorApplication_c(const VantorApplication_c&) = delete;
  VantorApplication_c& operator=(const VantorApplication_c&) = delete;

  // The menu's and the loading screen's frame: the display buffer cleared to opaque dark blue,
  // no shadow map and the default fog; the menu also runs the screenshot and console keys.
  void UpdateMenu(double dt) override;
  // The game's frame: the world drawn from the camera (the demo landscape while no map makes
  // one), the cameras, the minimap, the screen fade and the world stepped (paused while the game
  // is), the sound listener and the capture indicator.
  void UpdateGame(double dt) override;
  void UpdateLoading(double dt) override;
  // The server started the game: the world's colour scale and the screen's tint return to normal,
  // the untagged effect templates are prefetched, the load count starts again and the in-game
  // flag is set.
  void OnGameStarted() override;
  // Leaves the running game: notices, fades, tint and the party go, the map and the game's
  // content are cleared and the session ends with the modules reset. Nothing without a running
  // game, so it may be called freely.
  void LeaveGame() override;
  // The player's pause in play: tells the server (in game) and raises or lowers the input block;
  // a resume never lowers the block below 0.
  void SetPause(bool pause) override;
  // The game over begins: the world darkens to a red dusk over 3 s, a lost game shows the
  // game-over frame over the panel that allows it, every game pause is released and input is
  // blocked.
  void GameOverStart() override;
  // The game over ends: a lost game asks for a new game or the newest save; a won game leaves to
  // the menu and the outro. The input block of GameOverStart is given back.
  void GameOverEnd() override;
  bool IsGameOver() override { return m_bGameOverRunning; }
  // Switches the file system to the base or the add-on set and builds the tables again from it;
  // nothing at all when that set is active already.
  void ReloadTables(bool addon) override;
  // While a map loads in play every file read (but movies) is counted; the count starts again
  // with each game and nothing reads it but the tests.
  void BeginLoadProgress(const char* mapName) override;
  void EndLoadProgress(const char* mapName) override;
  // The video capture of the presented frames ("<cl_avi_path><name>.avi"); frames are written
  // only while capturing is on.
  void StartAviCapture(const char* name) override;
  void StopAviCapture() override;
  void CaptureAviFrame() override;
  // The local session (AppSession.h).
  bool StartLocalGame() override;
  void EndSession(bool releaseModules) override;
  bool TransferSession(Serializeable_c& stream) override;

  // The outcome of the game over, set by the client just before GameOverStart.
  bool m_bGameWon = false;
  RenderAviWriter_c* m_pCaptureWriter = nullptr;
  bool m_bCapturing = false;
  bool m_bGameOverRunning = false;
};

VantorApplication_c* GetApplication();
VantorApplication_c* ApplicationCreate();
void ApplicationDestroy();

bool AppIsInGame();
void AppSetInGame(bool inGame);
// The files counted by the load progress since the game started.
int32_t AppLoadedFileCount();

// The phase callbacks of the frame engine: each hands dt to the application's phase operation.
void MenuPhaseUpdate(double dt);
void LoadingPhaseUpdate(double dt);
void GamePhaseUpdate(double dt);

// The answer functions of the game-over box (1 for the first button): a new game, or the newest
// save loaded; otherwise back to the main menu.
void GameOverNewGame(int32_t answer);
void GameOverLoadExit(int32_t answer);
