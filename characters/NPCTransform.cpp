// NPCTransform.cpp -- a character turned into another pers for a while and back again.
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "HXRender/rmode_objects.h"
#include "characters/CharacterClasses.h"
#include "characters/NPC.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/Pers.h"

namespace {
// The pers of the name: one loaded already, else locked now (the lock is the definitions' own, as
// for every character made from it).
Pers_c* LockPers(const char* name) {
  if (Pers_c* pers = PersFind(name)) return pers;
  return PersLock(name);
}

// The effects that ride on a bone of the character's model: the old model's bones go with it.
void RemoveBoneEffects(NPC_c* character) {
  SceneFx_c* next = SceneFxNext(nullptr);
  while (SceneFx_c* effect = next) {
    next = SceneFxNext(effect);
    if (effect->GetAttacher() == character && effect->GetAttachPoint() != kFxAttachNone)
      SceneRemoveObject(effect);
  }
}
}  // namespace

// The animation state an actor plays and its frame, to be played again in another model.
struct NpcPlayingState_t {
  uint32_t m_uCode = 0;
  float m_fFrame = 0.0f;
  bool m_bPlaying = false;
};

namespace {
NpcPlayingState_t SavePlaying(TesselAnimatedActor_c* actor) {
  NpcPlayingState_t saved;
  const TesselAnimSingle_t* single = nullptr;
  if (!actor->GetFirstPlayingSingle(&saved.m_uCode, &single)) return saved;
  saved.m_bPlaying = true;
  if (TesselAnimState_c* state = actor->GetInstance().Get(saved.m_uCode))
    if (Animation_c* animation = state->GetCurrentAnimation()) saved.m_fFrame = animation->GetFrame();
  return saved;
}

// A state the new pers does not declare is not played: the new pers's default shows.
void ReplayPlaying(TesselAnimatedActor_c* actor, const NpcPlayingState_t& saved) {
  if (!saved.m_bPlaying || !actor->PlayAnimState(saved.m_uCode, 0, 0)) return;
  if (TesselAnimState_c* state = actor->GetInstance().Get(saved.m_uCode))
    if (Animation_c* animation = state->GetCurrentAnimation()) animation->SetFrame(saved.m_fFrame);
}
}  // namespace

bool NPC_c::WearPers(Pers_c* pers) {
  MeshInstance_c* body = MeshInstanceCreate(pers->GetBodyMesh(), 0);
  if (!body) return false;
  GetInstance().StopHalf(0);
  GetInstance().StopHalf(1);
  RemoveBoneEffects(this);
  // The collision body is made of the old body's spheres: it is made again of the new one's.
  const bool hadBody = WantsCollisionBody();
  RemoveCollision();
  RenderObjectRelease(m_pInstance);
  m_pInstance = body;
  CharacterSetupFromPers(pers, this);
  if (hadBody) AddCollision();
  return true;
}

void NPC_c::TransformToPers(String_T<64> name, bool keep) {
  Pers_c* pers = LockPers(name.Get());
  if (!pers) return;
  const NpcPlayingState_t playing = SavePlaying(this);
  D3DXVECTOR4 direction;
  GetDirection(&direction);
  const String_T<64> previous = m_szPersName;
  if (!keep) SetEquipmentShown(false);
  if (!WearPers(pers)) {
    if (!keep) SetEquipmentShown(true);
    return;
  }
  // The name is cut to what the field holds, never past it.
  if (!keep) m_OwnPersName = previous.Get();
  ReplayPlaying(this, playing);
  SetDirection(direction);
  ++m_iTransforms;
}

void NPC_c::RestoreTransform() {
  if (!m_OwnPersName.Get()[0]) return;
  Pers_c* pers = LockPers(m_OwnPersName.Get());
  if (!pers) return;
  const NpcPlayingState_t playing = SavePlaying(this);
  D3DXVECTOR4 direction;
  GetDirection(&direction);
  if (!WearPers(pers)) return;
  SetEquipmentShown(true);
  OnPersRestored();
  SetDirection(direction);
  ReplayPlaying(this, playing);
  m_OwnPersName = "";
  ++m_iTransforms;
}
