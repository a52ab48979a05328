// SceneFxStream.cpp -- the stored form of a scene effect: its template by name, its box, its
// running state and its four parts. The sound, the extra references, the network id, the spawn
// flag, the loop and random frames and the smoothing state are not stored.
#include <cstring>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXParticles/SfxLight.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"

extern SerializerInstance_c<SceneFx_c> g_SceneFxSerializer;
extern SerializerInstance_c<SfxLight_c> g_SfxLightSerializer;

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

// An owned part through its own factory; reading takes the reference the holder keeps.
template <typename T>
void TransferPart(Serializeable_c& stream, T*& part) {
  SceneObject_c* object = part;
  if (!stream.IsReading()) {
    SerializerTransferObject(stream, object);
    return;
  }
  const bool made = SerializerTransferObject(stream, object);
  T* typed = dynamic_cast<T*>(object);
  if (object && !typed) stream.SetError();
  if (typed) SceneObjectHoldLoaded(typed, made);
  if (part) part->Release();
  part = typed;
}

}  // namespace

Serializer_c* SceneFx_c::GetSerializer() { return &g_SceneFxSerializer; }
Serializer_c* SfxLight_c::GetSerializer() { return &g_SfxLightSerializer; }

void SceneFx_c::Serialize(Serializeable_c& stream, SceneFx_c*& effect) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("SceneFx_c");
  String256_c name;
  if (!reading) name = effect->m_pTemplate->m_sName;
  if (!stream.TransferString(name)) return;
  bool dropped = false;
  if (reading) {
    SceneFxTemplate_t* fx = FxTemplateFind(name);
    if (!fx) {
      Warning("Serialization error: can't find '%s' game effect", static_cast<const char*>(name));
      dropped = true;
      fx = &ScratchTemplate();
      if (effect) effect->Release();
      effect = nullptr;
    }
    if (!effect) effect = new SceneFx_c(fx);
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
    if (attacher) {
      effect->AttachTo(attacher);
      // AttachTo took its own reference; the load's is given back.
      if (made) attacher->Release();
    }
  }
  TransferPart(stream, effect->m_pMesh);
  TransferPart(stream, effect->m_pParticles);
  TransferPart(stream, effect->m_pChained);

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
  if (dropped) {
    effect->ReleaseParts();
    effect->Release();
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
