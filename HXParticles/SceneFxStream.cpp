// SceneFxStream.cpp -- the stored form of a scene effect: its template by name, its box, its
// running state and its four parts. The sound, the extra references, the network id, the spawn
// flag, the loop and random frames and the smoothing state are not stored.
#include <cstring>
#include <type_traits>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXParticles/SfxLight.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"

extern SceneFxSerializer_c g_SceneFxSerializer;
extern SfxLightSerializer_c g_SfxLightSerializer;

namespace {

// What a stored effect whose template is gone is read into, and then dropped.
SceneFxTemplate_t& ScratchTemplate() {
  static SceneFxTemplate_t s_Scratch("");
  return s_Scratch;
}

// The registration of the box: pointers the stream binds to a dropped effect's box read as null.
void TransferBox(Serializeable_c& stream, SceneFx_c* effect, bool dropped) {
  if (!dropped) {
    SerializerTransferRegistered(stream, &effect->m_Box);
    return;
  }
  stream.TransferLabel("Registered pointer");
  uint32_t id = kSerializerNullId;
  if (!stream.Transfer(&id, 4) || id == kSerializerNullId) return;
  if (id >= kSerializerTableSize) {
    stream.SetError();
    return;
  }
  if (!SerializerIdIsSet(id)) SerializerIdSet(id, nullptr, &kSerializerClassOf<BoundingBox_t>);
}

// Whether the chain of effects from the first one comes back to the effect.
bool ChainReaches(const SceneFx_c* first, const SceneFx_c* effect) {
  int steps = 0;
  for (const SceneFx_c* fx = first; fx && steps < 1024; fx = fx->m_pChained, ++steps)
    if (fx == effect) return true;
  return steps >= 1024;
}

// An owned part through its own factory; reading takes the reference the holder keeps. A part of
// another kind, or a chained effect that leads back to the effect, is the stream's error and is
// not kept.
template <typename T>
void TransferPart(Serializeable_c& stream, SceneFx_c* effect, T*& part) {
  SceneObject_c* object = part;
  if (!stream.IsReading()) {
    SerializerTransferObject(stream, object);
    return;
  }
  const bool made = SerializerTransferObject(stream, object);
  T* typed = dynamic_cast<T*>(object);
  if constexpr (std::is_same_v<T, SceneFx_c>) {
    if (typed && ChainReaches(typed, effect)) typed = nullptr;
  }
  if (object && !typed) {
    stream.SetError();
    if (made) object->Release();
  }
  if (typed) SceneObjectHoldLoaded(typed, made);
  if (part) part->Release();
  part = typed;
}

// A read effect without its template: its parts, which the world holds too, are hidden, and every
// object it holds is left to the load with the effect itself. The world is still being read:
// nothing is deleted from it, and pointers later in the stream still find what they name.
void DropRead(SceneFx_c* effect) {
  std::vector<SceneObject_c*> held = {effect->m_pMesh, effect->m_pParticles, effect->m_pOwnLight,
                                      effect->m_pAttacher, effect->m_pChained};
  for (int i = 0; i < effect->m_iReferenceCount; ++i) held.push_back(effect->m_apReferences[i]);
  for (SceneObject_c* part :
       {static_cast<SceneObject_c*>(effect->m_pMesh), static_cast<SceneObject_c*>(effect->m_pParticles),
        static_cast<SceneObject_c*>(effect->m_pOwnLight)}) {
    if (!part) continue;
    part->m_uFlags |= SCENE_OBJECT_HIDDEN;
    if (SceneSpotlitObject_c* spotlit = part->GetSpotlit(); spotlit && spotlit->m_pOwner == effect)
      spotlit->m_pOwner = nullptr;
  }
  effect->m_pMesh = nullptr;
  effect->m_pParticles = nullptr;
  effect->m_pOwnLight = nullptr;
  effect->m_pAttacher = nullptr;
  effect->m_pAttacherAnimMesh = nullptr;
  effect->m_pAttacherStaticMesh = nullptr;
  effect->m_pAttacherAnimated = nullptr;
  effect->m_pAttacherCharacter = nullptr;
  effect->m_pChained = nullptr;
  effect->m_iReferenceCount = 0;
  effect->m_pOwner = nullptr;
  for (SceneObject_c* object : held) SceneObjectDropLoaded(object);
  effect->m_uFlags |= SCENE_OBJECT_REMOVED;
  SceneObjectDropLoaded(effect);
}

}  // namespace

Serializer_c* SceneFx_c::GetSerializer() { return &g_SceneFxSerializer; }

void* SceneFxSerializer_c::Create() { return new SceneFx_c(&ScratchTemplate()); }
Serializer_c* SfxLight_c::GetSerializer() { return &g_SfxLightSerializer; }

void SceneFx_c::Serialize(Serializeable_c& stream, SceneFx_c*& effect) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneFx_c");
  String256_c name;
  if (!reading) name = effect->m_pTemplate->m_sName;
  if (!stream.TransferString(name)) return;
  bool dropped = false;
  if (reading) {
    if (!effect) effect = static_cast<SceneFx_c*>(g_SceneFxSerializer.Create());
    if (SceneFxTemplate_t* fx = FxTemplateFind(name)) {
      effect->InitFromTemplate(fx);
    } else {
      // The rest of the body is read into the blank effect, which is then dropped.
      Warning("Serialization error: can't find '%s' game effect", static_cast<const char*>(name));
      dropped = true;
    }
  }
  TransferBox(stream, effect, dropped);
  stream.Transfer(&effect->m_Box, 32);
  stream.Transfer(&effect->m_vLightColour, 16);
  stream.Transfer(&effect->m_LightBrightness, sizeof(AdsrEnvelope_t));
  stream.Transfer(&effect->m_LightRange, sizeof(AdsrEnvelope_t));
  stream.Transfer(&effect->m_MeshFade, sizeof(AdsrEnvelope_t));
  stream.Transfer(&effect->m_MeshScale, sizeof(AdsrEnvelope_t));
  stream.TransferValue(effect->m_dLifetimeLeft);
  stream.TransferValue(effect->m_bFollowRotation);
  D3DXMATRIX base = effect->m_BaseMatrix;
  if (stream.Transfer(&base, 64) && reading) effect->SetBaseMatrix(base);
  stream.Transfer(&effect->m_vOffset, 16);
  stream.TransferValue(effect->m_bStretchEnvelopes);

  SceneObject_c* attacher = effect->m_pAttacher;
  if (!reading) {
    SerializerTransferObject(stream, attacher);
  } else {
    const bool made = SerializerTransferObject(stream, attacher);
    // An effect that follows itself, or an effect that would hold this one back, closes a loop.
    auto* attacherFx = dynamic_cast<SceneFx_c*>(attacher);
    if (attacher == effect ||
        (attacherFx && (attacherFx->m_pAttacher == effect || ChainReaches(attacherFx, effect)))) {
      stream.SetError();
    } else if (attacher) {
      effect->AttachTo(attacher);
    }
    // AttachTo took its own reference; the load's is given back.
    if (attacher && made) attacher->Release();
  }
  TransferPart(stream, effect, effect->m_pMesh);
  TransferPart(stream, effect, effect->m_pParticles);
  TransferPart(stream, effect, effect->m_pChained);

  stream.Transfer(effect->m_abReserved, 16);
  stream.TransferValue(effect->m_dStartDelayLeft);
  stream.TransferValue(effect->m_bWaiting);
  stream.TransferValue(effect->m_iBlendPeriods);
  stream.TransferValue(effect->m_iBlendLow);
  stream.TransferValue(effect->m_iBlendHigh);
  stream.TransferValue(effect->m_fYaw);
  stream.TransferValue(effect->m_bDieWithAttacher);
  stream.TransferValue(effect->m_iSlot);
  stream.TransferValue(effect->m_bMeshAnimation);
  stream.TransferValue(effect->m_bDying);
  stream.TransferValue(effect->m_dDyingTimeLeft);
  stream.TransferValue(effect->m_dDyingTime);
  stream.TransferValue(effect->m_fFadeAtDeath);
  stream.TransferValue(effect->m_iAttachPoint);
  SceneSpotlitObject_c::Serialize(stream, effect);
  if (!reading) return;
  effect->m_pBox = &effect->m_Box;
  // Effect meshes come back from their factory in the class "mesh".
  if (effect->m_pMesh && FxMeshClassGet() && !effect->m_pMesh->SetClass(FxMeshClassGet())) stream.SetError();
  if (dropped) {
    DropRead(effect);
    effect = nullptr;
    return;
  }
  if (effect->m_pMesh) effect->m_pMesh->m_pOwner = effect;
  if (effect->m_pParticles) {
    effect->m_pParticles->m_pOwner = effect;
    if (effect->m_pAttacherStaticMesh && effect->m_pParticles->GetSystem()) {
      ParticleAttachMesh(effect->m_pParticles->GetSystem(), effect->m_pAttacherStaticMesh->GetInstance(),
                         false);
      effect->m_pParticles->RefreshBounds();
    }
  }
}
