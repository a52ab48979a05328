// ParticleEffectStream.cpp -- the stream bodies of effect groups, effects and effect references.
//
// One body reads and writes each record; minors older than 2.17 leave out later fields, which a
// reader fills with the defaults of the minor that introduced them.
#include <cstdio>
#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleOperators.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_textures.h"
#include "core/Serialize.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"

namespace {
// The minor is the low half of the version word: 0x00020011 gives 17.
uint32_t Minor(Serializeable_c& stream) { return stream.GetVersion() & 0xFFFF; }

// A name as the file stores it: without the current prefix.
void StoredName(char* out64, const char* full) {
  // With the prefix "fx/", "fx/smoke" is stored as "smoke"; a name without the prefix is stored as
  // it is. The result is cut to 63 characters and always terminated. ParticleJoinName puts the
  // prefix back on reading.
  const char* prefix = ParticleGetNamePrefix();
  const size_t n = std::strlen(prefix);
  std::snprintf(out64, 64, "%s", std::strncmp(full, prefix, n) == 0 ? full + n : full);
}

bool Count(Serializeable_c& stream, int32_t& count) {
  // The count travels unsigned, so a stored -1 reads as 4294967295 and fails the limit test like
  // any other count that is too large. The caller's value changes only when the count is in range.
  uint32_t value = static_cast<uint32_t>(count);
  stream.TransferValue(value);
  if (stream.IsReading()) {
    if (value > static_cast<uint32_t>(kParticleMaxOperators)) {
      stream.SetError();
      return false;
    }
    count = static_cast<int32_t>(value);
  }
  return !stream.HasError();
}

bool OperatorList(Serializeable_c& stream, Update_t* list, int32_t& count) {
  // Working on a copy keeps the list's own count until all its operators have been read. After a
  // failure the count is the old one, though the first entries may already be overwritten.
  int32_t n = count;
  if (!Count(stream, n)) return false;
  for (int i = 0; i < n; ++i)
    if (!UpdateTransfer(stream, list[i])) return false;
  count = n;
  return true;
}
}  // namespace

// A reference is stored by name, and a null one as an empty name. Reading looks the name up among
// the registered effects, so the target has to be declared before this runs.
bool ParticleEffectReferenceTransfer(Serializeable_c& stream, Effect_t*& reference) {
  stream.TransferLabel("ParticleEffectReference");
  char name[64] = {};
  if (!stream.IsReading() && reference) StoredName(name, reference->m_szName);
  stream.TransferString(name, sizeof(name));
  if (stream.IsReading()) {
    char full[64];
    ParticleJoinName(full, name);
    // A name that is not found does not mark the stream as failed; only a stream error makes this
    // return false.
    reference = stream.HasError() ? nullptr : ParticleEffectFind(full);
  }
  return !stream.HasError();
}

// The order of the transfers is the file format, for writing as well as reading, so no line can
// move. The minor steers both directions: a stream of an older minor is also written without the
// later fields. A failure part of the way leaves e partly read.
bool ParticleEffectTransfer(Serializeable_c& stream, Effect_t& e) {
  const bool reading = stream.IsReading();
  const uint32_t minor = Minor(stream);
  stream.TransferLabel("Effect_t");
  char name[64];
  StoredName(name, e.m_szName);
  stream.TransferString(name, sizeof(name));
  // A registered effect keeps the name its registry entry is keyed by.
  if (reading && !e.m_pRegistryNode && !stream.HasError()) ParticleJoinName(e.m_szName, name);
  // The name is read into a local copy, so a failed read leaves the effect with its old texture
  // and name still matching.
  char texture[256];
  std::memcpy(texture, e.m_szTexture, sizeof(texture));
  stream.TransferString(texture, sizeof(texture));
  if (reading && !stream.HasError()) {
    RenderObjectRelease(e.m_pTexture);
    std::memcpy(e.m_szTexture, texture, sizeof(texture));
    e.m_pTexture = ParticleLoadTexture(texture, stream.GetFileName());
  }
  stream.TransferValue(e.m_iType);
  stream.TransferValue(e.m_uLayer);
  stream.Transfer(e.m_aiBlend, sizeof(e.m_aiBlend));
  stream.TransferValue(e.m_fEmissionRate);
  stream.TransferValue(e.m_iLifetime);
  stream.TransferValue(e.m_iDelay);
  stream.TransferValue(e.m_iLightningSegments);
  stream.TransferValue(e.m_fLightningWidth);
  stream.TransferValue(e.m_fLightningScale);
  stream.TransferValue(e.m_iLightningStep);
  stream.TransferValue(e.m_iLightningMinStep);
  stream.TransferValue(e.m_iLightningMaxStep);
  // Axis type 0 puts the quads in the plane perpendicular to X.
  if (minor >= 1)
    stream.TransferValue(e.m_iAxisType);
  else if (reading)
    e.m_iAxisType = 0;
  if (minor >= 2)
    stream.TransferValue(e.m_iEmissionLimit);
  else if (reading)
    e.m_iEmissionLimit = 2048;
  // Both counts are checked against kParticleMaxOperators before any entry is touched.
  if (!OperatorList(stream, e.m_aSpawn, e.m_iSpawnCount)) return false;
  if (!OperatorList(stream, e.m_aTick, e.m_iTickCount)) return false;
  stream.Transfer(e.m_afPerlinScale, 12);
  stream.Transfer(e.m_afPerlinSpeed, 12);
  // A grid size of 1 means one cell, the whole texture.
  if (minor >= 6) {
    stream.TransferValue(e.m_fJitter);
    stream.TransferValue(e.m_iBoost);
    stream.TransferValue(e.m_iFramesDim);
  } else if (reading) {
    e.m_fJitter = 0.0f;
    e.m_iBoost = 1;
    e.m_iFramesDim = 1;
  }
  // There are three layouts: two values from minor 9, one at minor 8 and none before. Writing at
  // minor 8 stores m_iRestartTime only, so a different random time does not survive.
  if (minor >= 9) {
    stream.TransferValue(e.m_iRestartTime);
    stream.TransferValue(e.m_iRestartRandTime);
  } else if (minor == 8) {
    // One value fills both.
    stream.TransferValue(e.m_iRestartTime);
    if (reading) e.m_iRestartRandTime = e.m_iRestartTime;
  } else if (reading) {
    e.m_iRestartTime = e.m_iRestartRandTime = 0;
  }
  // There is no default branch here or for the scaling switch: with an older minor both keep what
  // e held before the call.
  if (minor >= 15) {
    stream.Transfer(e.m_afRotation, 12);
    stream.TransferValue(e.m_iStartRotation);
  }
  if (minor >= 17) {
    // The switch takes four bytes in the file, and every value other than 0 reads as on.
    uint32_t scaling = e.m_bScaling ? 1 : 0;
    stream.TransferValue(scaling);
    if (reading) e.m_bScaling = scaling != 0;
  }
  // The minors are not tested in rising order, because each field keeps its place in the record
  // whatever minor brought it in.
  if (minor >= 8)
    stream.TransferValue(e.m_fSpawnDensity);
  else if (reading)
    e.m_fSpawnDensity = 0.0f;
  if (minor >= 10)
    stream.TransferValue(e.m_fEmissionRadius);
  else if (reading)
    e.m_fEmissionRadius = 0.0f;
  if (minor >= 12)
    stream.TransferValue(e.m_iAnimationStartFrame);
  else if (reading)
    e.m_iAnimationStartFrame = 0;
  if (minor >= 13)
    stream.TransferValue(e.m_fLetterSpacing);
  else if (reading)
    e.m_fLetterSpacing = 0.0f;
  if (minor >= 14)
    stream.Transfer(e.m_afRandomAlpha, 8);
  else if (reading)
    e.m_afRandomAlpha[0] = e.m_afRandomAlpha[1] = 0.0f;
  if (minor >= 15) {
    char mesh[256];
    std::memcpy(mesh, e.m_szMesh, sizeof(mesh));
    stream.TransferString(mesh, sizeof(mesh));
    // As with the texture, the old mesh is released only once the new name has arrived intact.
    if (reading && !stream.HasError()) {
      RenderObjectRelease(e.m_pMesh);
      std::memcpy(e.m_szMesh, mesh, sizeof(mesh));
      e.m_pMesh = MeshInstanceCreate(mesh, 0);
    }
  }
  if (minor >= 16) {
    char animation[256];
    std::memcpy(animation, e.m_szMeshAnimation, sizeof(animation));
    stream.TransferString(animation, sizeof(animation));
    if (reading && !stream.HasError()) {
      if (e.m_pMeshAnimation) e.m_pMeshAnimation->Destroy();
      // Cleared before the name is tested, so a name that is no animation leaves null and not a
      // pointer to the destroyed one.
      e.m_pMeshAnimation = nullptr;
      std::memcpy(e.m_szMeshAnimation, animation, sizeof(animation));
      if (ParticleIsAnimationName(animation)) e.m_pMeshAnimation = AnimationCreate(animation);
    }
  }
  return !stream.HasError();
}

// Reading takes two passes over the effects: first all names are declared, then the bodies are
// read. A body can therefore refer to an effect that comes later in the same group.
bool ParticleEffectGroupTransfer(Serializeable_c& stream, ParticleEffectGroup_t& group) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("ParticleEffectGroup_t");
  stream.Transfer(group.m_afBoundsMin, 12);
  stream.Transfer(group.m_afBoundsMax, 12);
  uint32_t count = static_cast<uint32_t>(group.m_iCount);
  stream.TransferValue(count);
  if (stream.HasError()) return false;
  // This bounds the index into m_apDeclarations. A negative count has become a huge unsigned one
  // and is refused too, on writing as on reading.
  if (count > static_cast<uint32_t>(kParticleMaxDeclarations)) {
    stream.SetError();
    return false;
  }
  stream.TransferLabel("Declarations");
  for (uint32_t i = 0; i < count; ++i) {
    char name[64] = {};
    if (!reading) StoredName(name, group.m_apDeclarations[i]->m_szName);
    if (!stream.TransferString(name, sizeof(name))) return false;
    if (reading) {
      Effect_t* effect = ParticleEffectDeclare(name);
      if (!effect) {
        stream.SetError();
        return false;
      }
      effect->m_iIndex = static_cast<int32_t>(i);
      group.m_apDeclarations[i] = effect;
      // The count grows with each entry, so if a later name fails the group counts only the
      // declarations filled in by this read.
      group.m_iCount = static_cast<int32_t>(i + 1);
    }
  }
  stream.TransferLabel("Main effect");
  char main[64] = {};
  if (!reading && group.m_pMainEffect) StoredName(main, group.m_pMainEffect->m_szName);
  if (!stream.TransferString(main, sizeof(main))) return false;
  // The main effect can be looked up only after the declarations, which register it.
  if (reading) {
    char full[64];
    ParticleJoinName(full, main);
    group.m_pMainEffect = ParticleEffectFind(full);
  }
  stream.TransferLabel("Effects");
  // Bodies follow in the order of the names, so position i has to mean the same effect in both
  // passes.
  for (uint32_t i = 0; i < count; ++i)
    if (!ParticleEffectTransfer(stream, *group.m_apDeclarations[i])) return false;
  return !stream.HasError();
}
