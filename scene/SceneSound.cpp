// SceneSound.cpp -- sound emitters, their class and stored form.
#include "scene/SceneSound.h"

#include <cstring>

#include "core/CurrentWorld.h"
#include "core/MemoryPool.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/CameraRegistry.h"
#include "scene/ModuleScene.h"
#include "sound/SoundMixer.h"

// Runs sound emitters that hold a mixer sound while the listener is near enough. UpdateList
// collects the time owed to each emitter and passes it to UpdateInList, which decides from range,
// state and volume fade whether to start, keep, release or delete. Start is where mixer sounds are
// created and ReleaseSound where they are given back. The setters store their value before passing
// it to a live sound, so a later Start can apply it to a new one.
extern SerializerInstance_c<SceneSound_c> g_SceneSoundSerializer;

static_assert(sizeof(SceneSound_c) <= kSceneSoundEmitterSize, "a sound emitter fits its pool's items");

namespace {
constexpr uint32_t kSoundClassFlags = 0x210A;
constexpr int kUpdatePhases = 5;
// Shared by new and loaded emitters. Consecutive numbers spread the work: serials 0 to 4 fall on
// five different update phases.
int32_t g_iNextSerial = 0;
const float kNoVelocity[3] = {0.0f, 0.0f, 0.0f};

// The registered class "sound", or null.
SceneObjectClass_c* SoundClass() {
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (objectClass && std::strcmp(objectClass->m_szName, "sound") == 0) return objectClass;
  }
  return nullptr;
}
}  // namespace

void* SceneSound_c::operator new(size_t size) {
  StaticMemoryPool_c* pool = SceneGetSoundEmitterPool();
  return pool ? pool->Alloc(static_cast<int>(size)) : MemAlloc(size);
}

void SceneSound_c::operator delete(void* block) {
  StaticMemoryPool_c* pool = SceneGetSoundEmitterPool();
  // A block the pool does not take back is treated as one from MemAlloc, which operator new uses
  // while there is no pool.
  if (!pool || !pool->Free(block)) MemFree(block);
}

SceneSound_c::SceneSound_c(SceneObjectClass_c* objectClass, SoundInfoTable_c* description, int32_t serial)
    : SceneEmitter_c(objectClass), m_iSerial(serial), m_pDescription(description) {
  m_Sphere.centre = D3DXVECTOR4(0, 0, 0, 1);
  m_Sphere.radius = 1.0f;
  // The base's sphere pointer refers to this object's own member, which is why Serialize has to
  // hide it while the base part is transferred.
  m_pSphere = &m_Sphere;
  if (description) {
    m_fMinDistance = description->GetMinDistance();
    m_fMaxDistance = description->GetMaxDistance();
    m_fAudibleDistance = description->GetAudibleDistance();
    m_Sphere.radius = m_fMaxDistance;
  }
}

SceneSound_c::~SceneSound_c() { ReleaseSound(); }

void SceneSound_c::Destroy() { delete this; }

Serializer_c* SceneSound_c::GetSerializer() { return &g_SceneSoundSerializer; }

void SceneSound_c::ReleaseSound() {
  // Can be called repeatedly. The pointer is cleared even when there is no mixer left to hand the
  // sound to.
  if (!m_pSound) return;
  if (SoundMixer_c* mixer = GetSoundMixer()) mixer->ReleaseSound(m_pSound);
  m_pSound = nullptr;
}

D3DXVECTOR4 SceneSound_c::SoundPosition() const {
  const D3DXMATRIX& m = GetTransform();
  // The offset is added along the world axes; the object's rotation does not turn it.
  return D3DXVECTOR4(m._41 + m_Offset.x, m._42 + m_Offset.y, m._43 + m_Offset.z, 1.0f);
}

void SceneSound_c::OnTransformChanged() {
  SceneSpotlitObject_c::OnTransformChanged();
  m_Sphere.centre = SoundPosition();
  if (m_pSound) m_pSound->SetPosition3D(&m_Sphere.centre.x, kNoVelocity);
}

bool SceneSound_c::IsWithinAudibleDistance() const {
  if (m_uSwitches & SCENE_SOUND_FOLLOWS_CAMERA) return true;
  const SoundMixer_c* mixer = GetSoundMixer();
  if (!mixer) return false;
  const float* listener = mixer->GetListenerPosition();
  const D3DXMATRIX& m = GetTransform();
  const float dx = m._41 - listener[0], dy = m._42 - listener[1], dz = m._43 - listener[2];
  // Squares are compared, which saves a root. With an audible distance of 7, a listener (3, 6, 2)
  // away gives 9 + 36 + 4 = 49, equal to 7 * 7, and still counts as within.
  return dx * dx + dy * dy + dz * dz <= m_fAudibleDistance * m_fAudibleDistance;
}

bool SceneSound_c::Play() { return Start(IsWithinAudibleDistance()); }

bool SceneSound_c::Start(bool within) {
  const bool looped = m_pDescription && m_pDescription->IsLooped();
  if (!within) {
    m_uState = looped ? SCENE_SOUND_OUT_OF_RANGE : SCENE_SOUND_GIVEN_UP;
    return m_uState != SCENE_SOUND_GIVEN_UP;
  }
  // The old sound goes back before a new one is asked for, so an emitter never holds two.
  ReleaseSound();
  SoundMixer_c* mixer = GetSoundMixer();
  m_pSound = mixer && m_pDescription ? mixer->CreateSound(m_pDescription) : nullptr;
  if (!m_pSound) {
    if (looped) {
      m_uState = SCENE_SOUND_RETRYING;
      // UpdateInList counts this down and starts again once it drops below zero; another refusal
      // sets it anew.
      m_dRetryTime = kSceneSoundRetryDelay;
    } else {
      m_uState = SCENE_SOUND_GIVEN_UP;
    }
    return m_uState != SCENE_SOUND_GIVEN_UP;
  }
  // The emitter steps the fade itself, so the sound is given the current value with no fade time
  // of its own.
  m_pSound->FadeVolume(m_VolumeFade.m_fValue, 0.0);
  m_pSound->SetVolumeScale(m_fVolumeScale);
  m_pSound->SetFrequencyScale(m_fPitch);
  const D3DXVECTOR4 position = SoundPosition();
  m_pSound->SetPosition3D(&position.x, kNoVelocity);
  m_pSound->SetMinMaxDistance(m_fMinDistance, m_fMaxDistance);
  mixer->StartSound(m_pSound, false);
  if (m_bPaused) m_pSound->SetPaused(true);
  // A successful start leaves m_uState as it was; UpdateInList sets it to ready before restarting
  // a waiting emitter.
  return true;
}

void SceneSound_c::SetPaused(bool paused) {
  m_bPaused = paused ? 1 : 0;
  if (m_pSound) m_pSound->SetPaused(paused);
}

void SceneSound_c::SetVolume(float volume, double seconds) {
  FadeValueRetarget(&m_VolumeFade, volume, seconds);
  if (m_pSound) m_pSound->FadeVolume(m_VolumeFade.m_fValue, 0.0);
}

void SceneSound_c::SetPitch(float factor) {
  m_fPitch = factor;
  if (m_pSound) m_pSound->SetFrequencyScale(factor);
}

void SceneSound_c::SetVolumeScale(float scale) {
  m_fVolumeScale = scale;
  if (m_pSound) m_pSound->SetVolumeScale(scale);
}

void SceneSound_c::SetDistances(float minimum, float maximum, float audible) {
  m_fMinDistance = minimum;
  m_fMaxDistance = maximum;
  m_fAudibleDistance = audible;
  m_Sphere.radius = maximum;
  if (m_pSound) m_pSound->SetMinMaxDistance(minimum, maximum);
}

void SceneSound_c::SetFollowsCamera(bool on) {
  m_uSwitches = static_cast<uint8_t>(on ? m_uSwitches | SCENE_SOUND_FOLLOWS_CAMERA
                                        : m_uSwitches & ~SCENE_SOUND_FOLLOWS_CAMERA);
}

void SceneSound_c::SetAutoDelete(bool on) {
  m_uSwitches = static_cast<uint8_t>(on ? m_uSwitches | SCENE_SOUND_DELETE_WHEN_DONE
                                        : m_uSwitches & ~SCENE_SOUND_DELETE_WHEN_DONE);
}

// The spotlit step is called by its class name, so an override in the object's own class does not
// run here; it places every emitter in the object's list that is not fixed, not just this one.
bool SceneSound_c::AttachTo(SceneSpotlitObject_c* object) {
  if (!object || !SceneAttachNodeTake(object, this)) return false;
  // An object in the world places its emitters now.
  if (object->IsLinked()) object->SceneSpotlitObject_c::OnTransformChanged();
  return true;
}

bool SceneSound_c::IsPlaying() const {
  if (m_pSound) return m_pSound->IsPlaying();
  // With no sound, the waiting states 2, 3 and 4 still count as playing, since a later update can
  // start the sound.
  return m_uState != SCENE_SOUND_READY && m_uState != SCENE_SOUND_CREATED && m_uState != SCENE_SOUND_GIVEN_UP;
}

void SceneSound_c::Stop() {
  ReleaseSound();
  // Ready is also a state that UpdateInList starts from, so an emitter still being updated begins
  // again when in range.
  m_uState = SCENE_SOUND_READY;
}

void SceneSound_c::UpdateInList(double timeStep) {
  const bool within = IsWithinAudibleDistance();
  const bool looped = m_pDescription && m_pDescription->IsLooped();
  bool done = false;
  if (m_pSound) {
    if (within) {
      // The wait left in m_dRetryTime is not set here. From its initial 0.0, the next update makes
      // it negative and restarts the sound.
      if ((m_uState == SCENE_SOUND_READY || m_uState == SCENE_SOUND_CREATED) && looped &&
          !m_pSound->IsPlaying()) {
        ReleaseSound();
        m_uState = SCENE_SOUND_ENDED;
        return;
      }
      FadeValueStep(&m_VolumeFade, timeStep);
      if (m_uStopWhenSilent && m_VolumeFade.m_fValue < kSceneSoundSilent)
        done = true;
      else
        m_pSound->FadeVolume(m_VolumeFade.m_fValue, 0.0);
    } else {
      ReleaseSound();
      // A sound that is not looped becomes ready when distance cuts it off and can start afresh
      // later, whereas Start gives up if it is already out of range.
      m_uState = looped ? SCENE_SOUND_OUT_OF_RANGE : SCENE_SOUND_READY;
    }
  } else if (within) {
    // The fade has to go on without a sound, or an emitter told to stop when silent would not
    // finish while waiting.
    if (m_uStopWhenSilent) {
      FadeValueStep(&m_VolumeFade, timeStep);
      done = m_VolumeFade.m_fValue < kSceneSoundSilent;
    }
    if (!done) {
      // Created and given-up emitters fall to the default: only a call to Play or Start gets them
      // going.
      switch (m_uState) {
        case SCENE_SOUND_READY:
          Start(true);
          break;
        case SCENE_SOUND_OUT_OF_RANGE:
          m_uState = SCENE_SOUND_READY;
          Start(true);
          break;
        case SCENE_SOUND_RETRYING:
        case SCENE_SOUND_ENDED:
          // Starting needs a value below zero. With 1.0 left and 0.25 owed each time, the fourth
          // update reaches 0.0 and the fifth starts the sound.
          m_dRetryTime -= timeStep;
          if (m_dRetryTime < 0.0) {
            m_uState = SCENE_SOUND_READY;
            Start(true);
          }
          break;
        default:
          break;
      }
    }
  }
  if (done) {
    WorldDeleteObject(this);
    return;
  }
  if (m_uSwitches & SCENE_SOUND_DELETE_WHEN_DONE) {
    const bool idle =
        m_uState == SCENE_SOUND_READY || m_uState == SCENE_SOUND_CREATED || m_uState == SCENE_SOUND_GIVEN_UP;
    // A looping emitter that waits for range or a retry is not idle and is kept. One never started
    // is idle, so with this switch set it is deleted on its first update unless that update gives
    // it a sound.
    if (m_pSound ? !m_pSound->IsPlaying() : idle) {
      WorldDeleteObject(this);
      return;
    }
  }
  if (m_uSwitches & SCENE_SOUND_FOLLOWS_CAMERA) {
    if (const CameraView_t* camera = CameraComputeView()) {
      PlaceAt(CameraViewGetPosition(camera));
      WorldUpdateObject(this);
    } else {
      Warning("trying to bind sound to camera without description");
    }
  }
}

void SceneSound_c::Serialize(Serializeable_c& stream, SceneSound_c*& object) {
  stream.TransferLabel("SceneSound_c");
  if (stream.IsReading() && !object) {
    // The stored form names no description: the emitter read stays silent.
    SceneObjectClass_c* objectClass = SoundClass();
    if (!objectClass) {
      stream.SetError();
      return;
    }
    // A loaded emitter takes a fresh serial, since the stored form carries none.
    object = new SceneSound_c(objectClass, nullptr, g_iNextSerial++);
  }
  // The sphere is the emitter's own and no stored record: it goes out as none and is pointed at
  // again after reading, so the stored pointer never needs a record to be fixed up against.
  object->m_pSphere = nullptr;
  SceneObject_c::Serialize(stream, object);
  object->m_pSphere = &object->m_Sphere;
  // The centre is derived from the transform and offset, so it is worked out again after the
  // transform may have changed.
  if (stream.IsReading()) object->m_Sphere.centre = object->SoundPosition();
}

bool SceneSoundPrepare(SoundInfoTable_c* description, SceneObjectClass_c** objectClass, int32_t* serial) {
  if (!description || SoundInfoIsTemplate(description)) return false;
  const SoundSlot_t* slot = description->GetSlot();
  if (!slot || !slot->Is3D()) return false;
  *objectClass = SoundClass();
  // On this failure the caller's class pointer has been set to null, but no serial has been used
  // up.
  if (!*objectClass) return false;
  *serial = g_iNextSerial++;
  return true;
}

SceneSound_c* SceneSoundCreate(SoundInfoTable_c* description) {
  SceneObjectClass_c* objectClass = nullptr;
  int32_t serial = 0;
  if (!SceneSoundPrepare(description, &objectClass, &serial)) return nullptr;
  return new SceneSound_c(objectClass, description, serial);
}

// A null from the lookup ends as a null emitter through the test in SceneSoundPrepare.
SceneSound_c* SceneSoundCreateByName(const char* name) { return SceneSoundCreate(SoundInfoFind(name)); }

SceneObjectClass_Sound_c::SceneObjectClass_Sound_c(int index, ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("sound", index, registry) {
  m_uFlags |= kSoundClassFlags;
}

void SceneObjectClass_Sound_c::UpdateList(double timeStep, QLink_T<0>* first) {
  if (!first) return;
  SceneObject_c* object = SceneObjectFromClassLink(first);
  object->AddRef();
  while (object) {
    // The next emitter is found and held before this one is updated, because the update may delete
    // this one and take it off the list.
    SceneObject_c* next = object->m_pNext ? SceneObjectFromClassLink(object->m_pNext) : nullptr;
    if (next) next->AddRef();
    auto* emitter = static_cast<SceneSound_c*>(object);
    // Each update covers the time since the emitter's last one, this frame's included.
    emitter->m_dPendingTime += timeStep;
    // Serial 7 gives 7 % 5 = 2, so that emitter is updated when the phase is 2. At 0.02 seconds a
    // frame it then receives about 0.1 seconds.
    if (static_cast<uint32_t>(emitter->m_iSerial) % kUpdatePhases == static_cast<uint32_t>(m_iPhase) ||
        (emitter->m_uSwitches & SCENE_SOUND_FOLLOWS_CAMERA)) {
      const double owed = emitter->m_dPendingTime;
      emitter->m_dPendingTime = 0.0;
      emitter->UpdateInList(owed);
    }
    object->Release();
    // If the update took the next emitter out of the world, its link can no longer be trusted to
    // lead on through the list, so the walk ends here.
    if (next && (!next->IsLinked() || (next->m_uFlags & SCENE_OBJECT_REMOVED))) {
      next->Release();
      break;
    }
    object = next;
  }
  m_iPhase = (m_iPhase + 1) % kUpdatePhases;
}
