// SceneCamera.h -- scripted camera shots: named scene objects of the class "camera" that, once
// activated, fade the game view out, take the frame's camera record over, fade in, play, fade out,
// give the record back and let the game view fade in again.
//
// SceneCameraTrack_c plays a camera track, carried along by a bound object when it has one;
// SceneCameraView_c holds a fixed shot for a duration. The game's own kinds drive the screen fades
// through the hook slots, empty here. Scene cameras are counted scene objects; each enters the
// table of scene cameras by name at construction and leaves it with its destruction, which also
// gives a held record back. The frame record is the registry's frozen record (CameraFreeze), so
// only one holder has it at a time: a second scene camera runs its fades without a shot. Main
// thread only.
#pragma once
#include <cstdint>

#include "scene/CameraTrack.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

struct CameraView_t;

// The play modes: whether the game view fades out before the shot (delay) and in after it.
enum SceneCameraMode_e : int32_t {
  SCENE_CAMERA_SINGLE = 0,    // delay and after
  SCENE_CAMERA_TRAILING = 1,  // after only
  SCENE_CAMERA_MIDDLE = 2,    // neither
  SCENE_CAMERA_LEADING = 3,   // delay only
};

// The states of a shot.
enum SceneCameraState_e : int32_t {
  SCENE_CAMERA_IDLE = 0,
  SCENE_CAMERA_DELAY = 1,    // the game view fades out
  SCENE_CAMERA_FADE_IN = 2,  // the record held, the shot fades in
  SCENE_CAMERA_PLAYING = 3,
  SCENE_CAMERA_FADE_OUT = 4,
  SCENE_CAMERA_AFTER = 5,  // the record given back, the game view fades in
};

// "single", "trailing", "middle" or "leading" in any case; anything else is "single".
int32_t SceneCameraParseMode(const char* text);

class SceneCamera_c : public SceneSpotlitObject_c {
 public:
  // Of the class "camera"; all four times are the given one. A name that is taken (or a full
  // table) warns "Can't add scene camera '%s'": the camera works but is not found by name.
  SceneCamera_c(const char* name, double time, int32_t mode);
  // Gives a held record back and leaves the table when the entry is its own.
  ~SceneCamera_c() override;

  // Scene cameras are never stored: fatal.
  Serializer_c* GetSerializer() override;
  void Update(double timeStep) override {}
  // The state machine, every frame while not idle.
  void UpdateInList(double timeStep) override;

  // One frame of the shot while it holds the record; false when there is nothing to show.
  virtual bool Advance(double dt) = 0;
  // The shot begins (the record was taken) or ends (before it is given back); false refuses.
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
  virtual double GetDuration() = 0;

  // The game's hooks, empty here.
  virtual void SceneFadeInStart(double time) {}
  virtual void SceneFadeOutStart(double time) {}
  virtual void Aborted() {}
  virtual void GameFadeInStart(double time) {}
  virtual void GameFadeInEnd() {}
  virtual void GameFadeOutStart(double time) {}
  // Every frame while the sequence runs, before its state moves on.
  virtual void Frame(double dt) {}

  // Starts the sequence from idle; false in any other state. A finish asked for in an earlier
  // activation is forgotten.
  bool Activate();
  // Immediately: aborts the sequence (false when idle). Gently: the play state ends now or gets
  // no time, for this activation.
  bool Stop(bool immediately);
  // Holds the object (a counted reference, the old one released) and stands at its position.
  void BindObject(SceneObject_c* object);

  using SceneSpotlitObject_c::GetName;
  const char* GetName() const { return m_szName; }
  int32_t GetState() const { return m_iState; }
  bool HoldsView() const { return m_bHoldsView != 0; }
  CameraView_t* GetView() const { return m_pView; }

  uint8_t m_bHoldsView = 0;
  CameraView_t* m_pView = nullptr;
  char m_szName[256];
  SceneObject_c* m_pBound = nullptr;
  double m_dFadeInTime;
  double m_dFadeOutTime;
  double m_dAfterTime;
  double m_dDelay;
  float m_afFade[6];
  int32_t m_iMode;
  int32_t m_iState = SCENE_CAMERA_IDLE;
  double m_dTimeLeft = 0.0;
  uint8_t m_bFinishRequested = 0;

 protected:
  void ReleaseBound();

 private:
  void TakeView();
  void GiveViewBack();
  void Finish();
  void Enter(int32_t state);

  uint8_t m_bRegistered = 0;
};

// A shot along a camera track.
class SceneCameraTrack_c : public SceneCamera_c {
 public:
  using SceneCamera_c::Stop;
  // Locks the track now (with the store's warnings when it is not prefetched).
  SceneCameraTrack_c(const char* name, const char* track, double time, int32_t mode);
  ~SceneCameraTrack_c() override;

  // Follows the bound object (let go when it was removed from its world), samples the track
  // into the record as seen from this camera's transform, advances the track.
  bool Advance(double dt) override;
  // Takes the bound object's unscaled transform, rewinds, plays when the track has keys.
  bool Start() override;
  bool Stop() override;
  // Looping: the largest double; else keys / frame rate.
  double GetDuration() override;

  CameraTrack_c m_Track;
  uint8_t m_bFollowRotation = 0;  // follow the bound object's rotation too, not its position only
  alignas(16) D3DXMATRIX m_mBinding;
};

// A fixed shot of three matrices (pose, view, projection as the frame record holds them: view,
// camera, projection) for a duration.
class SceneCameraView_c : public SceneCamera_c {
 public:
  using SceneCamera_c::Stop;
  SceneCameraView_c(const char* name, const CameraView_t& view, float duration, double time, int32_t mode);

  bool Advance(double dt) override;
  bool Start() override;
  bool Stop() override { return true; }
  double GetDuration() override { return m_fDuration; }

  alignas(16) D3DXMATRIX m_aMatrices[3];
  float m_fDuration;
  float m_fRemaining = 0.0f;
};

// The class "camera": the next index of the scene registry, flags 0x6958; its destruction
// empties the table of scene cameras.
class SceneObjectClass_Camera_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Camera_c(int index, ObjectClassRegistrator_c* registry);
  ~SceneObjectClass_Camera_c() override;
};

SceneCamera_c* SceneCameraFind(const char* name);
// Stop on every scene camera of the table (map unloading: immediately).
void SceneCameraStopAll(bool immediately);
