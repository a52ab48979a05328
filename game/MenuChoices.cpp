// MenuChoices.cpp -- the front end's choices into a game and the menu music.
#include "game/MenuChoices.h"

#include "HXRender/rmode.h"
#include "core/Clock.h"
#include "core/ModuleQrnConfig.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/MenuConnecting.h"
#include "game/LoadingScreen.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerProfiles.h"
#include "game/SaveSlots.h"
#include "gameui/InputBlock.h"
#include "input/GamePipes.h"
#include "input/ModuleInput.h"
#include "sound/SoundMixer.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
String256_c g_szPendingGamePath;
String256_c g_szLoadingMapName;
FMSound_c* g_pMenuMusic = nullptr;

constexpr double kLoadingFade = 0.4;
// The menus' own loops run no faster than this, so a clock that stands still (a test's, a stopped
// timer) cannot hold them for ever.
constexpr double kLoopFramesPerSecond = 1000.0;

// The most frames a loop of the time may run.
int64_t LoopFrameLimit(double seconds) {
  return seconds > 0.0 && seconds < 3600.0 ? static_cast<int64_t>(seconds * kLoopFramesPerSecond) + 1 : 1;
}
constexpr double kConnectingCountdown = 0.5;

// The menu music while the mixer still lists it (a mixer that stopped took its sounds along).
FMSound_c* ListedMusic() {
  SoundMixer_c* mixer = GetSoundMixer();
  if (mixer && g_pMenuMusic)
    for (int i = 0; i < mixer->GetListLength(); ++i)
      if (mixer->GetListed(i) == g_pMenuMusic) return g_pMenuMusic;
  g_pMenuMusic = nullptr;
  return nullptr;
}

// The frames' pass and the frame presented, with the input of the frame polled unless a demo
// plays it back: what the menus' own loops do in place of the frame driver.
void RunOneFrame(double dt) {
  if (!GamePipeIsPlaying()) InputPollDevices();
  FramesUpdate(dt);
  RenderPresent(nullptr);
}

// The opacity of the loading picture a share of the fade in: its fraction cut off, within 0..255.
int32_t FadeOpacity(double elapsed, double duration) {
  double share = duration > 0.0 ? elapsed / duration : 1.0;
  if (!(share > 0.0)) share = 0.0;
  if (share > 1.0) share = 1.0;
  return static_cast<int32_t>(share * 255.0);
}

void ShowConnecting(int32_t mode, const char* save) {
  FadeToLoadingPhase(kLoadingFade);
  MenuFrameSet_c* menus = GetMenuFrameSet();
  if (!menus || !menus->m_pConnecting) return;
  UIMenuSingleConnecting_c* window = menus->m_pConnecting;
  window->m_iMode = mode;
  window->m_szSaveName = save ? save : "";
  window->m_dCountdown = kConnectingCountdown;
  window->Show(true, true);
}

void PendingPathIsProfileFolder() {
  if (!CurrentProfileFolder(&g_szPendingGamePath)) g_szPendingGamePath = "";
}
}  // namespace

String256_c& AppPendingGamePath() { return g_szPendingGamePath; }

String256_c& AppLoadingMapName() { return g_szLoadingMapName; }

void PlayMenuMusic(const char* name, double fadeTime) {
  SoundMixer_c* mixer = GetSoundMixer();
  if (!mixer) return;
  if (ListedMusic()) mixer->ReleaseSound(g_pMenuMusic);
  g_pMenuMusic = mixer->CreateSoundByName(name);
  if (!g_pMenuMusic) return;
  g_pMenuMusic->FadeVolume(0.0f, 0.0);
  g_pMenuMusic->FadeVolume(g_EngineSettings.m_fClVolumeMusic, fadeTime);
  mixer->StartSound(g_pMenuMusic, false);
}

void MenuMusicFadeOut(double time) {
  if (!ListedMusic()) return;
  g_pMenuMusic->FadeVolume(0.0f, time);
  g_pMenuMusic->SetReleaseAfterFadeOut();
  // The mixer deletes it once silent.
  g_pMenuMusic = nullptr;
}

FMSound_c* MenuMusicCurrent() { return ListedMusic(); }

void FadeToLoadingPhase(double seconds) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  UIGameLoading_c* loading = menus ? menus->m_pLoading : nullptr;
  if (menus) {
    menus->Show(MENU_VIDEO_BACK, false);
    menus->m_bInGame = true;
  }
  if (loading) {
    ChooseLoadingPicture(loading);
    loading->ShowLoading(true);
  }
  AppEnterLoadingPhase();
  FramePicture_c* picture = loading ? loading->m_pBackground : nullptr;
  const double start = TimeGetSeconds();
  double last = start;
  int64_t frames = LoopFrameLimit(seconds);
  // A fade of no time (or less) is full at once.
  for (double elapsed = 0.0; elapsed < seconds && frames-- > 0; elapsed = TimeGetSeconds() - start) {
    if (picture) picture->SetAlpha(FadeOpacity(elapsed, seconds));
    const double now = TimeGetSeconds();
    RunOneFrame(now - last);
    last = now;
  }
  if (picture) picture->SetAlpha(FadeOpacity(1.0, 1.0));
}

void RenderFramesFor(double seconds) {
  const double start = TimeGetSeconds();
  double last = start;
  int64_t frames = LoopFrameLimit(seconds);
  do {
    const double now = TimeGetSeconds();
    RunOneFrame(now - last);
    last = now;
  } while (TimeGetSeconds() - start < seconds && --frames > 0);
}

void OpenConnectingForNewGame(const char* script) {
  PlayMenuMusic(kLoadingMusic, 0.0);
  g_szLoadingMapName = "";
  g_szPendingGamePath = script ? script : "";
  ShowConnecting(CONNECTING_NEW_GAME, nullptr);
}

void StartNewGame() {
  // A new game shows the maps' load pictures from the first again.
  for (uint32_t& counter : mq::GetCurrentProfile()->m_aMapCounters) counter = 0;
  OpenConnectingForNewGame(kFirstMapScript);
}

bool ContinueGame() {
  String256_c folder;
  const String256_c newest = CurrentProfileFolder(&folder) ? FindNewestSave(folder) : String256_c();
  if (!newest.Get()[0]) return false;
  PlayMenuMusic(kLoadingMusic, 0.0);
  g_szLoadingMapName = "";
  g_szPendingGamePath = folder;
  ShowConnecting(CONNECTING_CONTINUE, newest);
  return true;
}

void LoadSavedGame(const char* save) {
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(false);
  PlayMenuMusic(kLoadingMusic, 0.0);
  if (!AppIsInGame() && InputBlockCount() > 0) SetInputBlock(false);
  PendingPathIsProfileFolder();
  ShowConnecting(CONNECTING_LOAD, save);
}

void QuickLoadGame() {
  if (GetApplication()) GetApplication()->LeaveGame();
  EnterMenuMode(false);
  PlayMenuMusic(kLoadingMusic, 0.0);
  String256_c newest;
  if (!FindNewestQuickSave(&newest)) return;
  g_szLoadingMapName = "";
  PendingPathIsProfileFolder();
  ShowConnecting(CONNECTING_QUICK_LOAD, nullptr);
}
