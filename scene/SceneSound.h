// SceneSound.h -- sound emitters: a sound record played at a place in the scene world while the
// listener is within its audible distance, and their class "sound".
//
// An emitter starts a playing sound through the mixer only while the mixer's listener is within
// its audible distance (or it follows the camera), follows its own position, fades its volume,
// restarts a looping sound that comes back into range or ended, retries a start the mixer refused
// after a delay, can follow an object it is attached to or the camera, and can delete itself when
// done. The class updates each emitter on one frame out of five, by its serial number, and the
// camera's followers on every frame. Emitters come from the scene module's sound-emitter pool and
// own their playing sound through the mixer. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/FadeValue.h"
#include "core/Serializer.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneObjectClass.h"

class FMSound_c;
class SoundInfoTable_c;

// Emitter states.
enum SceneSoundState_e : uint32_t {
  SCENE_SOUND_READY = 0,         // ready to start
  SCENE_SOUND_CREATED = 1,       // created, never started
  SCENE_SOUND_OUT_OF_RANGE = 2,  // looping, waiting for the listener
  SCENE_SOUND_RETRYING = 3,      // waiting to retry a refused start
  SCENE_SOUND_ENDED = 4,         // a looping sound that ended, waiting to start again
  SCENE_SOUND_GIVEN_UP = 5,      // not looping, and out of range or refused
};

// Switches.
constexpr uint8_t SCENE_SOUND_DELETE_WHEN_DONE = 0x1;
constexpr uint8_t SCENE_SOUND_FOLLOWS_CAMERA = 0x2;  // always audible
constexpr uint8_t SCENE_SOUND_BOX_RELATIVE = 0x4;    // placed in half box extents when attached

// Seconds before a start the mixer refused is tried again.
constexpr double kSceneSoundRetryDelay = 1.0;
// The volume below which an emitter that stops when silent is done.
constexpr float kSceneSoundSilent = 0.001f;

class SceneSound_c : public SceneEmitter_c {
 public:
  // Distances 1, 5 and 7 until the description's are taken; volume, scale and pitch 1; state 1.
  SceneSound_c(SceneObjectClass_c* objectClass, SoundInfoTable_c* description, int32_t serial);
  // Releases the playing sound; the attachment nodes go back with the emitter part.
  ~SceneSound_c() override;
  // The destructor, then the memory back to the sound-emitter pool.
  void Destroy() override;

  // The spotlit steps, then the position (translation plus offset) to the sphere and the sound.
  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  // One update over the time since the emitter's last one (the class calls it).
  void UpdateInList(double timeStep) override;
  bool IsFixed() const override { return false; }
  const D3DXVECTOR4* GetBoxOffset() const override {
    return (m_uSwitches & SCENE_SOUND_BOX_RELATIVE) ? &m_RelativeOffset : nullptr;
  }

  // The listener within the audible distance, or the emitter follows the camera.
  bool IsWithinAudibleDistance() const;
  // Start(within audible distance).
  bool Play();
  // Out of range: waits (looping) or gives up; else a new sound from the mixer with the volume,
  // scale, pitch, position and distances, started, or on refusal a retry (looping) or giving up.
  // False when the emitter gave up.
  bool Start(bool within);
  // A fade of the volume (a running fade to the same value that ends no later is kept; 0 seconds
  // sets it at once); the playing sound takes the current volume.
  void SetVolume(float volume, double seconds);
  void SetPitch(float factor);
  void SetVolumeScale(float scale);
  // The sphere's radius takes the maximum.
  void SetDistances(float minimum, float maximum, float audible);
  void SetFollowsCamera(bool on);
  void SetAutoDelete(bool on);
  // A paused emitter keeps its sound, and any sound it starts later, paused until it is resumed.
  void SetPaused(bool paused);
  bool IsPaused() const { return m_bPaused != 0; }
  void SetStopWhenSilent(bool on) { m_uStopWhenSilent = on ? 1 : 0; }
  // Follows the object: linked into its list of emitters, placed at once when it is in the world.
  bool AttachTo(SceneSpotlitObject_c* object);
  // The sound's answer, or without one true except in states 0, 1 and 5.
  bool IsPlaying() const;
  // The sound released, state 0.
  void Stop();

  SoundInfoTable_c* GetDescription() const { return m_pDescription; }
  FMSound_c* GetSound() const { return m_pSound; }
  uint32_t GetState() const { return m_uState; }
  float GetVolume() const { return m_VolumeFade.m_fValue; }

  // The label, then the scene object part only.
  static void Serialize(Serializeable_c& stream, SceneSound_c*& object);

  D3DXVECTOR4 m_Offset{0, 0, 0, 0};
  float m_fMinDistance = 1.0f;
  float m_fMaxDistance = 5.0f;
  float m_fAudibleDistance = 7.0f;
  float m_fPitch = 1.0f;
  uint32_t m_uStopWhenSilent = 0;
  float m_fVolumeScale = 1.0f;
  FadeValue m_VolumeFade = {1.0f, 0.0f, 1.0f, 0.0};
  int32_t m_iSerial;
  double m_dPendingTime = 0.0;
  SoundInfoTable_c* m_pDescription;
  FMSound_c* m_pSound = nullptr;
  BoundingSphere_t m_Sphere;
  double m_dRetryTime = 0.0;
  uint32_t m_uState = SCENE_SOUND_CREATED;
  uint8_t m_uSwitches = 0;
  uint8_t m_bPaused = 0;
  D3DXVECTOR4 m_RelativeOffset{0, 0, 0, 0};

  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  void ReleaseSound();
  // Translation plus offset.
  D3DXVECTOR4 SoundPosition() const;
};

// An emitter of the class "sound" with the next serial number, or null for no description, a
// template record, a record whose slot is not a 3D slot, or no class "sound". The caller owns its
// reference.
SceneSound_c* SceneSoundCreate(SoundInfoTable_c* description);
SceneSound_c* SceneSoundCreateByName(const char* name);
// The tests of SceneSoundCreate, then the class "sound" and the next serial number, for an
// emitter of a kind built on this one; false where SceneSoundCreate gives null.
bool SceneSoundPrepare(SoundInfoTable_c* description, SceneObjectClass_c** objectClass, int32_t* serial);

// Flags 0x210A. Each frame an emitter is updated when its serial number mod 5 is the class's
// phase, or when it follows the camera; the others add the frame time to what they are owed.
// The phase moves on after every frame with emitters.
class SceneObjectClass_Sound_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Sound_c(int index, ObjectClassRegistrator_c* registry);
  void UpdateList(double timeStep, QLink_T<0>* first) override;

  int32_t m_iPhase = 0;
};
