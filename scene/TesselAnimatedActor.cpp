// TesselAnimatedActor.cpp -- actors playing animation states, and the sounds those start.
#include "scene/TesselAnimatedActor.h"

#include <cstring>

#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Serializer.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneWorld.h"
#include "scene/TesselAnimSound.h"
#include "sound/SoundTables.h"

// Connects an actor's animation instance to the sounds its states start. Each Update advances the
// instance first, then refreshes or drops the held emitters, and then compares every state's
// previous and current frame to start new ones. The held emitters point into the instance's
// states, so they are dropped before those states are set up anew or destroyed. The play and stop
// calls go through the same instance and keep its sounds in step with it.
extern SerializerInstance_c<TesselAnimatedActor_c> g_TesselAnimatedActorSerializer;

TesselAnimatedActor_c::TesselAnimatedActor_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
    : TesselActor_c(instance, objectClass) {
  // A duration of zero sets the facing to +Z at once instead of blending towards it.
  m_SecondaryDirection.Set(0.0, D3DXVECTOR4(0, 0, 1, 1));
}

// Members are destroyed after this body, so the emitters go while the states they point to still
// exist. Dropping from the end avoids shifting the list.
TesselAnimatedActor_c::~TesselAnimatedActor_c() {
  while (m_iStateSoundCount > 0) DropStateSoundAt(m_iStateSoundCount - 1);
}

void TesselAnimatedActor_c::GetName(char* name, D3DXVECTOR4* labelPosition) {
  name[0] = '\0';
  if (labelPosition) *labelPosition = m_vPosition;
}

Serializer_c* TesselAnimatedActor_c::GetSerializer() { return &g_TesselAnimatedActorSerializer; }

void TesselAnimatedActor_c::OnDelete() {
  while (m_iStateSoundCount > 0) DropStateSoundAt(m_iStateSoundCount - 1);
  TesselActor_c::OnDelete();
}

// The entry leaves the list before Stop and WorldDeleteObject run, so the list is already
// consistent during those calls. An emitter already flagged as removed is only released. Release
// comes last because it may free the emitter.
void TesselAnimatedActor_c::DropStateSoundAt(int index) {
  TesselAnimSound_c* sound = m_apStateSounds[index];
  for (int i = index; i + 1 < m_iStateSoundCount; ++i) m_apStateSounds[i] = m_apStateSounds[i + 1];
  m_apStateSounds[--m_iStateSoundCount] = nullptr;
  if (!(sound->m_uFlags & SCENE_OBJECT_REMOVED)) {
    sound->Stop();
    WorldDeleteObject(sound);
  }
  sound->Release();
}

// Old emitters are dropped before Init because they hold plain pointers to the instance's states.
// A missing mesh passes a null skeleton.
void TesselAnimatedActor_c::InitAnimations(const TesselAnimStorage_c* storage, float walk, float run,
                                           float rotation) {
  while (m_iStateSoundCount > 0) DropStateSoundAt(m_iStateSoundCount - 1);
  m_Instance.Init(storage, walk, run, rotation);
  const Mesh_c* mesh = m_pInstance ? m_pInstance->GetMesh() : nullptr;
  m_Instance.SetSkeleton(mesh ? mesh->GetSkeleton() : nullptr);
}

bool TesselAnimatedActor_c::PlayAnimState(uint32_t state, uint32_t tag, uint8_t half) {
  if (!m_Instance.Get(state)) return false;
  if (!m_Instance.Play(state, tag, half)) return false;
  // The hook runs only once the instance has accepted the state, so an override can rely on the
  // play having succeeded.
  OnStatePlayed(state, tag, half);
  return true;
}

bool TesselAnimatedActor_c::IsAnimStatePlaying(uint32_t state, bool ignoreFadingOut) {
  return m_Instance.Get(state) && m_Instance.IsPlaying(state, ignoreFadingOut);
}

bool TesselAnimatedActor_c::StopAnimState(uint32_t state) {
  StopStateSounds(state);
  return m_Instance.Stop(state);
}

void TesselAnimatedActor_c::StopHalf(uint8_t half) {
  m_Instance.StopHalf(half);
  for (int i = 0; i < m_Instance.GetCount(); ++i)
    if (m_Instance.GetByIndex(i)->m_uHalf == half) StopStateSounds(m_Instance.GetByIndex(i)->m_uCode);
}

void TesselAnimatedActor_c::StopStateSounds(uint32_t code) {
  TesselAnimState_c* state = m_Instance.Get(code);
  if (!state) return;
  // Dropping shifts the following entries down by one, so the index advances only when the entry
  // is kept.
  for (int i = 0; i < m_iStateSoundCount;)
    if (m_apStateSounds[i]->m_pState == state)
      DropStateSoundAt(i);
    else
      ++i;
  // With -1 as the last frame, a trigger at frame 0 lies after it and can fire on the next pass.
  state->m_iLastSoundFrame = -1;
}

int32_t TesselAnimatedActor_c::GetStateFrame(uint32_t code) {
  TesselAnimState_c* state = m_Instance.Get(code);
  return state ? state->GetCurrentFrame() : 0;
}

// An unknown state gives 0, the same as a state without an animation, so callers cannot tell the
// two apart from the result.
int32_t TesselAnimatedActor_c::GetStatePlayLength(uint32_t code) {
  TesselAnimState_c* state = m_Instance.Get(code);
  return state ? state->GetPlayLength() : 0;
}

// The rate also feeds GetFadeOutStartFrame, so a faster state begins its fade-out at an earlier
// frame.
void TesselAnimatedActor_c::SetStateSpeed(uint32_t code, float rate) {
  if (TesselAnimState_c* state = m_Instance.Get(code)) state->m_fRate = rate;
}

// Any weight above zero counts as playing, including a state that is fading out. The outputs are
// left untouched when the result is false.
bool TesselAnimatedActor_c::GetFirstPlayingSingle(uint32_t* code, const TesselAnimSingle_t** single) {
  for (int i = 0; i < m_Instance.GetCount(); ++i) {
    TesselAnimState_c* state = m_Instance.GetByIndex(i);
    const TesselAnimSingle_t* current = state->m_Singles.GetCurrentSingle();
    if (state->GetWeight() > 0.0f && current) {
      *code = state->m_uCode;
      *single = current;
      return true;
    }
  }
  return false;
}

void TesselAnimatedActor_c::PlayTrigger(TesselAnimState_c* state, int single, int sound) {
  if (!MayPlayStateSounds() || m_iStateSoundCount >= kMaxStateSounds) return;
  // The indices and the record's sound pointer are used unchecked; FireSoundTriggers passes the
  // current single and tests the pointer first.
  const PersSound_t& record = state->m_Singles.m_aSingles[single].m_aSounds[sound];
  TesselAnimSound_c* emitter = TesselAnimSoundCreate(record.m_pSound->GetName(), state, single, sound);
  if (!emitter) return;
  // The world takes the creator's reference; the list holds one of its own. Without a world the
  // list keeps the creator's.
  if (g_pSceneWorld) {
    WorldAddObject(emitter);
    emitter->AddRef();
  }
  // Attachment, pitch, volume and auto-delete are all set before Play, so the sound starts with
  // them in place.
  emitter->AttachTo(this);
  emitter->SetPitch(record.m_fPitch);
  emitter->SetVolume(static_cast<float>(record.m_fVolume * GetStateSoundVolume(state->m_uCode)), 0.0);
  emitter->SetAutoDelete(true);
  emitter->Play();
  m_apStateSounds[m_iStateSoundCount++] = emitter;
}

void TesselAnimatedActor_c::FireSoundTriggers() {
  for (int i = 0; i < m_Instance.GetCount(); ++i) {
    TesselAnimState_c* state = m_Instance.GetByIndex(i);
    const TesselAnimSingle_t* current = state->m_Singles.GetCurrentSingle();
    if (!current || !current->m_pAnimation) continue;
    const int single = state->m_Singles.GetCurrentSingleIndex();
    const int32_t p = state->m_iLastSoundFrame;
    const int32_t c = state->GetCurrentFrame();
    for (int s = 0; s < current->m_iSoundCount; ++s) {
      const PersSound_t& trigger = current->m_aSounds[s];
      // Moving forward, the window excludes the previous frame and includes the current one: from
      // 10 to 13 a trigger at 12 fires and one at 10 does not fire again. When the frame has gone
      // back, as from 28 to 3 after a loop, triggers at or before 3 are due.
      const bool due = c >= p ? (p < trigger.m_iFrame && trigger.m_iFrame <= c) : (c >= trigger.m_iFrame);
      if (!due) continue;
      // The draw is made before the weight and sound tests, so each due trigger advances the
      // shared generator even if it stays silent.
      const float draw = RandomLcgFloatRange(g_CommonRandom.State(), 0.0f, 1.0f);
      // A state below half weight stays silent, so in a cross-fade the weaker state does not add
      // its sounds.
      if (!(trigger.m_fChance >= draw) || !trigger.m_pSound || state->GetWeight() < 0.5f) continue;
      // An earlier emitter of the same record is dropped first, which also frees its slot;
      // otherwise a full list would make PlayTrigger refuse the restart.
      for (int k = 0; k < m_iStateSoundCount;) {
        const TesselAnimSound_c* held = m_apStateSounds[k];
        if (held->m_pState == state && held->m_iSingle == single && held->m_iSound == s)
          DropStateSoundAt(k);
        else
          ++k;
      }
      PlayTrigger(state, single, s);
    }
    // The frame advances even when a trigger was rejected, so a missed chance or low weight skips
    // that sound rather than delaying it.
    state->m_iLastSoundFrame = c;
  }
}

void TesselAnimatedActor_c::Update(double timeStep) {
  m_SecondaryDirection.Update(timeStep);
  // Has to run before FireSoundTriggers, which needs the frames and weights of this step.
  m_Instance.Update(timeStep, m_fSpeedFactor);
  for (int i = 0; i < m_iStateSoundCount;) {
    TesselAnimSound_c* sound = m_apStateSounds[i];
    // Emitters the world has already removed still hold a list reference and a slot; this gives
    // both back before new triggers need them.
    if (sound->m_uFlags & SCENE_OBJECT_REMOVED) {
      DropStateSoundAt(i);
      continue;
    }
    if (sound->m_pState && sound->m_pState->m_Singles.GetCurrentSingle()) {
      sound->SetPitch(sound->GetPitch());
      sound->SetVolume(static_cast<float>(GetStateSoundVolume(sound->m_pState->m_uCode)), 0.0);
    }
    ++i;
  }
  FireSoundTriggers();
  // The palette is rebuilt only when the notify flag is set and there are both a mesh instance and
  // an animation to pose it.
  if ((m_uFlags & SCENE_OBJECT_NOTIFY_NOW) && m_pInstance)
    if (Animation_c* animation = m_Instance.GetAnimation()) m_pInstance->UpdatePalette(animation);
  TesselActor_c::Update(timeStep);
}

void TesselAnimatedActor_c::Serialize(Serializeable_c& stream, TesselAnimatedActor_c*& object) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("TesselAnimatedActor_c");
  // Reading into a null object creates an actor without a mesh instance; an existing actor is
  // filled in place. A missing "actor" class marks the stream as failed.
  if (reading && !object) {
    SceneObjectClass_c* actorClass = g_SceneObjectClasses.FindClass("actor");
    if (!actorClass) {
      stream.SetError();
      return;
    }
    object = new TesselAnimatedActor_c(nullptr, actorClass);
  }
  if (!object) return;
  TesselAnimInstance_c::Serialize(stream, &object->m_Instance);
  object->m_SecondaryDirection.Transfer(stream);
  stream.TransferValue(object->m_fSpeedFactor);
  stream.TransferValue(object->m_bCharacterSwitch);
  // Stops before the base part, which would otherwise be read from a stream already in error.
  if (stream.HasError()) return;
  TesselActor_c* base = object;
  TesselActor_c::Serialize(stream, base);
}
