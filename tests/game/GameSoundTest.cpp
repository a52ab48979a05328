// GameSoundTest.cpp -- the started game is heard: on the sound layer's loopback output, a press of
// the main menu's "New game" button plays its click, and the demo map's level puts an ambient loop
// by the lake that sounds once play begins; what the output renders is not silence; the running
// demo plays its map's music and ambience, heard at the player camera's eye.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/Module.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "core/Clock.h"
#include "game/AppEntry.h"
#include "game/Application.h"
#include "game/AmbienceController.h"
#include "game/DemoGame.h"
#include "game/Game.h"
#include "game/MenuChoices.h"
#include "game/MenuMovies.h"
#include "gameui/GameWindows.h"
#include "level/LandWorld.h"
#include "level/LevelBuild.h"
#include "level/LevelSounds.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSound.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/sound/FSoundControl.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "tests/TestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameObject.h"

namespace {

// The loudest sample of the next frames the loopback output renders.
float Loudest(int frames) {
  std::vector<float> stereo(static_cast<size_t>(frames) * 2);
  if (!FSoundControlRender(stereo.data(), frames)) return -1.0f;
  float loudest = 0.0f;
  for (float s : stereo) loudest = std::fmax(loudest, std::fabs(s));
  return loudest;
}

// The object of that name in the first frame of the list that has one.
FrameObject_c* FindInFrames(const char* objectName) {
  for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext)
    if (FrameObject_c* object = node->m_pFrame ? node->m_pFrame->FindObject(objectName, false) : nullptr)
      return object;
  return nullptr;
}

// The settings before the start, which sets each to the configuration's default; the stop puts
// them back.
EngineSettings_t g_SettingsBeforeStart;

// The game started headless on a copy of the media, its sound on the loopback output; without the
// intros the menus show at once and a new game starts at once.
void StartGame(bool intro = true) {
  g_SettingsBeforeStart = g_EngineSettings;
  Win32HeadlessReset();
  CallbackListsClearAll();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  FSoundControlReset();
  FSoundControlSetLoopback(true);
  AppLockInit();
  const std::string media = test::ScratchDir() + "/media";
  std::filesystem::remove_all(media);
  std::filesystem::copy(MORQUIST_SOURCE_DIR "/media", media, std::filesystem::copy_options::recursive);
  if (!intro)
    for (const char* movie : {"/video/intro1.bik", "/video/gameintro1.bik"}) std::filesystem::remove(media + movie);
  SetMediaRootOverride(media.c_str());
  g_bClassRegistered = false;  // the headless reset dropped the window classes
  RegisterMainWindowClass();
  ASSERT_TRUE(CreateMainWindow("Morquist"));
  ASSERT_TRUE(AppStart(""));
  ASSERT_TRUE(FSoundControlGetState().m_bLoopback);
}

// A music stream opens on a thread of its own, in real time, while headless frames follow each
// other far faster than a player's: the test waits for the opens (at most five seconds), as a
// player's frames would, before it runs the frames that start the stream's voice.
void WaitForStreamOpens() {
  const auto start = std::chrono::steady_clock::now();
  while (FSoundControlStreamsOpening() > 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(FSoundControlStreamsOpening(), 0);
}

// The loudest sample over that many frames of the game's modules, 50 ms each.
float LoudestOverFrames(int frames) {
  float loudest = 0.0f;
  for (int frame = 0; frame < frames; ++frame) {
    UpdateAllModules(0.05);
    loudest = std::fmax(loudest, Loudest(2205));
  }
  return loudest;
}

// The menus' music goes at once, so what a test listens for is heard alone.
void SilenceMenuMusic() {
  MenuMusicFadeOut(0.0);
  UpdateAllModules(0.05);
  Loudest(4410);
}

void StopGame() {
  AppShutdown();
  DestroyWindow(g_hWnd);
  g_hWnd = nullptr;
  SetMediaRootOverride(nullptr);
  CallbackListsClearAll();
  Win32HeadlessReset();
  FSoundControlReset();
  AppLockDelete();
  g_EngineSettings = g_SettingsBeforeStart;
}

TEST(GameSoundTest, TheMainMenusButtonIsHeardOnTheOutput) {
  ASSERT_NO_FATAL_FAILURE(StartGame(false));
  FrameObject_c* play = FindInFrames("btn_newgame");
  ASSERT_NE(play, nullptr);
  // The menus came with their music, from silence towards the music volume over 0.4 s.
  FMSound_c* music = MenuMusicCurrent();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->GetFade().m_fTarget, g_EngineSettings.m_fClVolumeMusic);
  EXPECT_LT(music->GetFade().m_fValue, music->GetFade().m_fTarget);
  EXPECT_TRUE(music->IsPlaying());
  SilenceMenuMusic();
  const float before = Loudest(4410);
  EXPECT_GE(before, 0.0f);
  EXPECT_TRUE(play->OnClick(FRAME_MOUSE_LEFT_DOWN));
  const float click = Loudest(4410);
  EXPECT_GT(click, 0.01f) << "the click is silence";
  EXPECT_GT(click, before);
  StopGame();
}

TEST(GameSoundTest, TheRunningMenusMusicIsHeardOnTheOutput) {
  ASSERT_NO_FATAL_FAILURE(StartGame(false));
  FMSound_c* music = MenuMusicCurrent();
  ASSERT_NE(music, nullptr);
  EXPECT_STREQ(music->GetInfo()->GetName(), "ui_music");
  WaitForStreamOpens();
  // A second of the menus: the music has faded in and its stream renders on the output.
  const float loudest = LoudestOverFrames(20);
  EXPECT_EQ(music->GetFade().m_fValue, g_EngineSettings.m_fClVolumeMusic);
  EXPECT_GT(loudest, 0.01f) << "the menus' music is silence";
  // Once it is gone the output falls silent again: what was heard was the music.
  SilenceMenuMusic();
  EXPECT_LT(Loudest(4410), 0.01f);
  StopGame();
}

TEST(GameSoundTest, TheLoadingMusicIsHeardWhileTheMenusMusicFadesOutForANewGame) {
  ASSERT_NO_FATAL_FAILURE(StartGame(false));
  FMSound_c* menus = MenuMusicCurrent();
  ASSERT_NE(menus, nullptr);
  WaitForStreamOpens();
  EXPECT_GT(LoudestOverFrames(10), 0.01f);
  // A new game: the menus' music fades out and the loading music takes over at once, in the
  // same slot, while the fade-out still holds its place there.
  PlayGameIntro();
  FMSound_c* loading = MenuMusicCurrent();
  ASSERT_NE(loading, nullptr) << "the loading music was refused";
  EXPECT_STREQ(loading->GetInfo()->GetName(), kLoadingMusic);
  WaitForStreamOpens();
  // Past the menus' fade-out (0.4 s) what is heard is the loading music alone.
  LoudestOverFrames(10);
  EXPECT_EQ(MenuMusicCurrent(), loading);
  EXPECT_GT(LoudestOverFrames(10), 0.01f) << "the loading music is silence";
  SilenceMenuMusic();
  EXPECT_LT(Loudest(4410), 0.01f);
  StopGame();
}

TEST(GameSoundTest, TheDemoMapsLevelPutsAnAmbientLoopByTheLakeThatPlayStarts) {
  ASSERT_NO_FATAL_FAILURE(StartGame(false));
  const int32_t builds = GetNavGridRecord().m_iBuilds;
  Game_c* game = GetGame();
  ASSERT_NE(game, nullptr);
  // The demo map's level generates a land of its own in place of the demo landscape: its script
  // runs, the level is generated and placed, and its emitters wait for play: the lake's, and the
  // hen's clucking, which its scatter's row of the scatter sounds gives it.
  EXPECT_FALSE(LandWorldIsLevels());
  ASSERT_TRUE(game->LoadMap("loc01heightmap"));
  EXPECT_TRUE(LandWorldIsLevels());
  EXPECT_STREQ(g_LevelBuild.m_szLevelScript.Get(), "loc01heightmap.ls");
  EXPECT_EQ(GetNavGridRecord().m_iBuilds, builds + 1);
  ASSERT_EQ(LevelSoundsCount(), 2);
  const SceneObjectClass_c* sounds = g_SceneObjectClasses.FindClass("sound");
  ASSERT_NE(sounds, nullptr);
  const SceneSound_c* emitter = nullptr;
  const SceneSound_c* clucking = nullptr;
  for (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[sounds->m_iIndex]; link; link = link->m_pNext) {
    const auto* sound = static_cast<const SceneSound_c*>(SceneObjectFromClassLink(link));
    const char* name = sound->GetDescription() ? sound->GetDescription()->GetName() : "";
    if (std::strcmp(name, "demo_emitter") == 0) emitter = sound;
    if (std::strcmp(name, "scatter_hen") == 0) clucking = sound;
  }
  ASSERT_NE(emitter, nullptr);
  ASSERT_NE(clucking, nullptr);
  // On the pond's eastern shore, half a unit above the ground.
  const D3DXMATRIX& at = emitter->GetTransform();
  EXPECT_NEAR(at._41, 22.0f, 2.0f);
  EXPECT_NEAR(at._43, 48.0f, 2.0f);
  EXPECT_NEAR(
      at._42,
      LandPatchRef_t().GetCellHeight(static_cast<int32_t>(at._41), static_cast<int32_t>(at._43)) + 0.5f,
      1.0f);
  EXPECT_FALSE(emitter->IsPlaying());
  SilenceMenuMusic();

  // The listener stands by the camera's target over the valley, 45 units off the shore, level
  // with it (the land lies about 1000 units up, out of reach of a listener at the origin).
  const float listener[4] = {64.0f, at._42, 64.0f, 1.0f};
  const float forward[3] = {0.0f, 0.0f, 1.0f}, up[3] = {0.0f, 1.0f, 0.0f}, still[3] = {0.0f, 0.0f, 0.0f};
  ASSERT_NE(GetSoundMixer(), nullptr);
  GetSoundMixer()->SetListener(listener, forward, up, still);
  const float before = Loudest(4410);
  // Play begins: the level's emitters start and the game's sounds fade in.
  FadeInGameSounds();
  EXPECT_EQ(LevelSoundsCount(), 0);
  EXPECT_TRUE(emitter->IsPlaying());
  float loudest = 0.0f;
  for (int frame = 0; frame < 40; ++frame) {
    UpdateAllModules(0.05);
    loudest = std::fmax(loudest, Loudest(2205));
  }
  EXPECT_GT(loudest, 0.01f) << "the ambient loop is silence";
  EXPECT_GT(loudest, before);
  StopGame();
}

TEST(GameSoundTest, TheRunningDemoIsHeardOncePlayBegins) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // The demo plays itself, as it does without a display: frames until play has begun.
  const double start = TimeGetSeconds();
  while (!(AppIsInGame() && DemoGameCurrentStep()) && TimeGetSeconds() - start < 60.0) {
    // The frame list, as the main loop runs it: the intro's movie draws its frames from it.
    g_FrameCallbacks.Run();
    AppIdle();
  }
  ASSERT_TRUE(AppIsInGame());
  EXPECT_EQ(LevelSoundsCount(), 0) << "play began: the level's emitters started";
  float loudest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    AppFrameDriver();
    AppIdle();
    loudest = std::fmax(loudest, Loudest(1024));
  }
  EXPECT_GT(loudest, 0.01f) << "the running demo is silence";
  // The demo map's row of the map music plays: the ambient loop of the part of the day and the
  // peace music.
  const AmbienceController_c* ambience = GetAmbienceController();
  ASSERT_NE(ambience, nullptr);
  EXPECT_TRUE(ambience->m_bStarted);
  ASSERT_NE(ambience->m_pRecord, nullptr);
  const int32_t part = ambience->m_iDayPart;
  ASSERT_TRUE(part >= 0 && part < kDayParts) << part;
  EXPECT_EQ(ambience->m_iAmbientCurrent, part);
  EXPECT_NE(ambience->m_aAmbient[part].m_pSound, nullptr);
  EXPECT_EQ(ambience->m_iPeaceCurrent, part);
  EXPECT_NE(ambience->m_aPeace[part].m_pSound, nullptr);
  // The ambient loop is heard as an effect: with the other volumes silent, the effects volume
  // alone silences the game or lets the loop be heard.
  auto loudestWithEffects = [](float effects) {
    for (const char* group : {"music", "ui_music", "voice", "ui"})
      GetSoundMixer()->SetSlotVolume(group, 0.0f, 0.0);
    GetSoundMixer()->SetSlotVolume("effects_3d", effects, 0.0);
    float heard = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
      AppFrameDriver();
      AppIdle();
      // The first frames carry what sounded before the change.
      const float frameLoudest = Loudest(1024);
      if (frame >= 4) heard = std::fmax(heard, frameLoudest);
    }
    return heard;
  };
  EXPECT_LT(loudestWithEffects(0.0f), 0.001f) << "a sound of the demo escapes both volumes";
  EXPECT_GT(loudestWithEffects(1.0f), 0.01f) << "the effects volume does not bring the ambient loop back";
  // The listener follows the player camera's eye.
  Camera_c* camera = CameraFind("playercamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(GetSoundMixer()->GetListenerPosition()[1], camera->GetPosition().y, 1.0f);
  StopGame();
}

}  // namespace
