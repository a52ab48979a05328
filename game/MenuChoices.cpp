// MenuChoices.cpp -- the front end's choices into a game and the menu music.
#include "game/MenuChoices.h"

#include "core/ModuleQrnConfig.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/MenuConnecting.h"
#include "game/MenuFrameSet.h"
#include "game/SaveSlots.h"
#include "gameui/InputBlock.h"
#include "sound/SoundMixer.h"

namespace {
String256_c g_szPendingGamePath;
FMSound_c* g_pMenuMusic = nullptr;

constexpr double kLoadingFade = 0.4;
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

void FadeToLoadingPhase(double seconds) { AppEnterLoadingPhase(); }

void StartNewGame() {
  PlayMenuMusic(kLoadingMusic, 0.0);
  g_szPendingGamePath = kFirstMapScript;
  ShowConnecting(CONNECTING_NEW_GAME, nullptr);
}

bool ContinueGame() {
  String256_c folder;
  const String256_c newest = CurrentProfileFolder(&folder) ? FindNewestSave(folder) : String256_c();
  if (!newest.Get()[0]) return false;
  PlayMenuMusic(kLoadingMusic, 0.0);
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
  PendingPathIsProfileFolder();
  ShowConnecting(CONNECTING_QUICK_LOAD, nullptr);
}
