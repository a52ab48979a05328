// TesselAnimatedActor.h -- actors that play a character kind's animation states, with a speed
// factor, a secondary facing and the sounds the states start at their frames.
//
// The actor owns its animation instance by value and holds one reference on each of up to four
// state sounds it started; deleting it from its world stops and drops them. The characters build
// on it and answer its three hooks. Main thread only.
#pragma once
#include <cstdint>

#include "scene/TesselActor.h"
#include "scene/TesselAnimInstance.h"

class TesselAnimSound_c;

class TesselAnimatedActor_c : public TesselActor_c {
 public:
  static constexpr int kMaxStateSounds = 4;

  TesselAnimatedActor_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass);
  ~TesselAnimatedActor_c() override;

  void GetName(char* name, D3DXVECTOR4* labelPosition) override;
  Serializer_c* GetSerializer() override;
  void Update(double timeStep) override;
  void OnDelete() override;
  Animation_c* GetAnimation() override { return m_Instance.GetAnimation(); }

  // Hooks for the characters: a state began to play, the volume of a state's sounds, and whether
  // state sounds may play at all.
  virtual void OnStatePlayed(uint32_t state, uint32_t tag, uint8_t half) {}
  virtual double GetStateSoundVolume(uint32_t state) { return 1.0; }
  virtual bool MayPlayStateSounds() { return true; }

  // The secondary facing over the time.
  void TurnSecondaryTo(const D3DXVECTOR4& direction, double seconds) {
    m_SecondaryDirection.Set(seconds, direction);
  }
  void GetSecondaryDirection(D3DXVECTOR4* out) const { *out = m_SecondaryDirection.m_vCurrent; }
  float GetSpeedFactor() const { return m_fSpeedFactor; }
  void SetSpeedFactor(float factor) { m_fSpeedFactor = factor; }

  bool PlayAnimState(uint32_t state, uint32_t tag, uint8_t half);
  bool IsAnimStatePlaying(uint32_t state, bool ignoreFadingOut);
  bool StopAnimState(uint32_t state);
  void StopHalf(uint8_t half);
  void StopStateSounds(uint32_t state);
  int32_t GetStateFrame(uint32_t state);
  int32_t GetStatePlayLength(uint32_t state);
  void SetStateSpeed(uint32_t state, float rate);
  // The first declared state that plays and has a current single, with that single.
  bool GetFirstPlayingSingle(uint32_t* state, const TesselAnimSingle_t** single);
  void SetInstanceSetting(int32_t value) { m_Instance.SetSetting(value); }
  void SetMotionFlags(uint32_t flags) { m_Instance.SetMotionFlags(flags); }
  // The states of the storage, the rate factors, and the upper-body mask from the mesh's skeleton.
  void InitAnimations(const TesselAnimStorage_c* storage, float walk, float run, float rotation);
  bool HasNoStateSounds() const { return m_iStateSoundCount == 0; }
  int GetStateSoundCount() const { return m_iStateSoundCount; }
  TesselAnimSound_c* GetStateSound(int index) const { return m_apStateSounds[index]; }

  TesselAnimInstance_c& GetInstance() { return m_Instance; }

  // The stored TesselAnimatedActor_c part, then the TesselActor_c part. The instance is read
  // into the states the actor already has.
  static void Serialize(Serializeable_c& stream, TesselAnimatedActor_c*& object);

  uint32_t m_uCharacterSetting = 0;
  uint8_t m_bCharacterSwitch = 0;

 protected:
  // The triggers of the playing singles between each state's last frame and its current one.
  void FireSoundTriggers();
  void PlayTrigger(TesselAnimState_c* state, int single, int sound);
  void DropStateSoundAt(int index);

  TesselAnimInstance_c m_Instance;
  float m_fSpeedFactor = 1.0f;
  SceneVectorBlend_t m_SecondaryDirection;
  TesselAnimSound_c* m_apStateSounds[kMaxStateSounds] = {};
  int32_t m_iStateSoundCount = 0;
};
