// TesselAnimSound.h -- the sound emitter an animation state's single starts at a frame.
//
// It is an ordinary emitter of the class "sound" that remembers which state, single and sound
// record started it, so that the actor holding it can find the record again (its pitch) and stop
// an earlier emitter of the same record. The state is not owned: the actor drops its emitters
// before its states go. Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneSound.h"

class TesselAnimState_c;

class TesselAnimSound_c : public SceneSound_c {
 public:
  TesselAnimSound_c(SceneObjectClass_c* objectClass, SoundInfoTable_c* description, int32_t serial,
                    TesselAnimState_c* state, int32_t single, int32_t sound)
      : SceneSound_c(objectClass, description, serial), m_pState(state), m_iSingle(single), m_iSound(sound) {}

  Serializer_c* GetSerializer() override;
  // The pitch of the record that started it; 1.0 when the record is gone.
  float GetPitch() const;

  TesselAnimState_c* m_pState;
  int32_t m_iSingle;
  int32_t m_iSound;
};

// Null for an unknown record, one outside a 3D slot or a template record; else an emitter with the
// next serial number. The caller owns its reference.
TesselAnimSound_c* TesselAnimSoundCreate(const char* soundName, TesselAnimState_c* state, int32_t single,
                                         int32_t sound);
