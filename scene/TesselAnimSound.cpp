// TesselAnimSound.cpp -- the emitters of animation-state sounds and their factory.
#include "scene/TesselAnimSound.h"

#include "core/Serializer.h"
#include "scene/TesselAnimStorage.h"
#include "sound/SoundTables.h"

// Turns a sound name into an emitter tied to one state, single and sound slot by pointer and
// indices, so later pitch lookups read the record as it stands then.
extern SerializerInstance_c<TesselAnimSound_c> g_TesselAnimSoundSerializer;

Serializer_c* TesselAnimSound_c::GetSerializer() { return &g_TesselAnimSoundSerializer; }

float TesselAnimSound_c::GetPitch() const {
  if (!m_pState) return 1.0f;
  const TesselAnimArray_c& singles = m_pState->m_Singles;
  // Both indices are checked on each call because the state's singles may have changed since the
  // emitter started.
  if (m_iSingle < 0 || m_iSingle >= singles.m_iCount) return 1.0f;
  const TesselAnimSingle_t& single = singles.m_aSingles[m_iSingle];
  return m_iSound >= 0 && m_iSound < single.m_iSoundCount ? single.m_aSounds[m_iSound].m_fPitch : 1.0f;
}

TesselAnimSound_c* TesselAnimSoundCreate(const char* soundName, TesselAnimState_c* state, int32_t single,
                                         int32_t sound) {
  SoundInfoTable_c* description = SoundInfoFind(soundName);
  SceneObjectClass_c* objectClass = nullptr;
  int32_t serial = 0;
  // The class and serial number come back through the out-parameters, so a refusal must return
  // before the constructor uses them.
  if (!SceneSoundPrepare(description, &objectClass, &serial)) return nullptr;
  return new TesselAnimSound_c(objectClass, description, serial, state, single, sound);
}
