// GameCamera.h -- the game's camera views and camera tracks: the scene's shots with the game's
// part around them. While a sequence runs the controls are taken from the player, the screen fades
// through the camera's colours and targets, the cinema bars show, the play screen is hidden and a
// view can be skipped; at the end the controls come back and the camera's end event is fired.
//
// Sequences chained by their modes (3, 2, ..., 2, 1) take the controls once, at the first, and give
// them back once, at the last: the scene calls the start only in modes 0 and 3 and goes from the
// fade-out straight to the end in modes 2 and 3, where the end leaves the controls taken. A track
// deletes itself from its world at its end; a view stays. Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneCamera.h"

struct CameraView_t;

// Set while a game camera sequence has the controls.
extern bool g_bGameCameraSequence;

// The cinema bars' height while they show.
constexpr float kCameraCinemaBars = 0.16f;

// A fixed view of a gate that opens, a place the player should see.
class hxCameraView_c : public SceneCameraView_c {
 public:
  hxCameraView_c(const char* name, const CameraView_t& view, float duration, int32_t mode);
  // A running view is stopped first.
  ~hxCameraView_c() override;

  void GameFadeOutStart(double time) override;
  void SceneFadeInStart(double time) override;
  void SceneFadeOutStart(double time) override;
  void Aborted() override;
  void GameFadeInStart(double time) override;
  void GameFadeInEnd() override;
  // Each frame of the shot: Escape released or a mouse button pressed skips the view.
  void Frame(double dt) override;

  char m_szEndEvent[256] = {};
};

// A flight along a camera track, played once.
class hxCameraTrack_c : public SceneCameraTrack_c {
 public:
  hxCameraTrack_c(const char* name, const char* track, int32_t mode);
  ~hxCameraTrack_c() override;

  void GameFadeOutStart(double time) override;
  void SceneFadeInStart(double time) override;
  void SceneFadeOutStart(double time) override;
  void Aborted() override;
  void GameFadeInStart(double time) override;
  // The end event, the controls back, the player camera as it was, then the track leaves its
  // world.
  void GameFadeInEnd() override;

  char m_szEndEvent[256] = {};
  // The name a show gave the camera to look at.
  char m_szLookAt[256] = {};
  bool m_bPauseGame = false;
  bool m_bCinemaBars = true;
  // The player camera's yaw, pitch and distance and its target point when the track began.
  float m_afSavedLook[3] = {};
  float m_afSavedTarget[4] = {};
  bool m_bSaved = false;
};

// Fires the client script event of the name once (at most 31 characters, no character, no
// arguments) and empties the name; nothing for an empty one.
void CameraFireEndEvent(char* endEvent);
