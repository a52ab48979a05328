// hxBuildingDecorations.cpp -- the client's building-managed decorations: their making, their
// following of the building's roof and their stored forms.
#include "objects/hxBuildingDecorations.h"

#include <cmath>
#include <cstdio>

#include "HXParticles/Particles.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "scene/MeshInstance.h"

// Makes a building's decorations, moves them with its roof and transfers their stored forms. The
// animated mesh and the scatter share one rule, BuildingDecorationFade, run after their base
// update, and one stored tail, TransferFade; the particle system switches its emission before its
// base update. Each mesh's opacity and visible flag carry the fade from frame to frame. Serialize
// serves both directions, so the order of its transfers is the stored format.
extern SerializerInstance_c<hxAnimMesh_c> g_hxAnimMeshSerializer;
extern SerializerInstance_c<hxScatter_c> g_hxScatterSerializer;
extern SerializerInstance_c<hxParticleSystem_c> g_hxParticleSystemSerializer;

// A field that makes the class outgrow the pool's fixed item size stops the build here instead of
// overrunning the item at run time.
static_assert(sizeof(hxParticleSystem_c) <= kParticleObjectBytes, "the particle pool's items hold it");

namespace {

// The roof's opacity from which a building's decorations show at full opacity.
constexpr float kShownOpacity = 0.9f;

// Opacity is kept both in the object and in its mesh instance; setting them together stops them
// from drifting apart.
void SetOpacity(SceneStaticMesh_c& mesh, float opacity) {
  mesh.m_fOpacity = opacity;
  if (MeshInstance_c* instance = mesh.GetInstance()) instance->SetAlpha(opacity);
}

// The bool and the hidden bit hold the same state in opposite senses. The fade reads the bool, so
// changing the bit alone would leave it working from a stale state.
void SetVisible(SceneStaticMesh_c& mesh, bool& visible, bool on) {
  visible = on;
  if (on)
    mesh.m_uFlags &= ~SCENE_OBJECT_HIDDEN;
  else
    mesh.m_uFlags |= SCENE_OBJECT_HIDDEN;
}

// The opacity and visible flag of a decoration's stored form; a read object is visible.
void TransferFade(Serializeable_c& stream, SceneStaticMesh_c& mesh, bool& visible) {
  float opacity = mesh.m_fOpacity;
  // When reading, this byte's value is dropped, but it must still be consumed to keep the stream
  // in place.
  uint8_t shown = visible ? 1 : 0;
  stream.TransferValue(opacity);
  stream.TransferValue(shown);
  if (!stream.IsReading() || stream.HasError()) return;
  // An opacity that is no number, or outside 0..1, is no stored form of these objects.
  if (!std::isfinite(opacity) || opacity < 0.0f || opacity > 1.0f) {
    stream.SetError();
    return;
  }
  // A mesh stored at opacity 0 comes back visible; if its roof is still hidden at 0, the next fade
  // step hides it again.
  SetOpacity(mesh, opacity);
  SetVisible(mesh, visible, true);
}

// The stored mesh name, in the stream's direction.
bool TransferMeshName(Serializeable_c& stream, const SceneStaticMesh_c* object, char (&name)[256]) {
  // Without an instance an empty name is written, so the reader finds the field either way.
  if (!stream.IsReading() && object && object->GetInstance())
    std::snprintf(name, sizeof(name), "%s", object->GetInstance()->GetMeshName());
  return stream.TransferString(name, sizeof(name));
}

}  // namespace

void BuildingDecorationFade(SceneStaticMesh_c& mesh, bool& visible) {
  const TesselBuildingInfo_c* building = GetObjectBuilding(&mesh);
  if (!building) return;
  const float roof = building->GetRoofAlpha();
  if (!building->IsRoofHidden()) {
    // A mesh hidden by the fade has opacity 0, so it passes this test and is brought back; one
    // already at 1 is left alone. With the roof at 0.4 the mesh gets 0.4, at 0.95 it gets 1, and
    // later frames skip it.
    if (mesh.m_fOpacity != 1.0f) {
      SetVisible(mesh, visible, true);
      SetOpacity(mesh, roof >= kShownOpacity ? 1.0f : roof);
    }
  } else if (visible) {
    // At roof 0.3 the mesh draws at 0.3; at 0 it is hidden and then skipped until the roof's
    // target is shown again.
    SetOpacity(mesh, roof);
    if (roof <= 0.0f) SetVisible(mesh, visible, false);
  }
}

// ---- Animated meshes ---------------------------------------------------------------------------

hxAnimMesh_c::hxAnimMesh_c(MeshInstance_c* instance) : SceneAnimMesh_c(instance, nullptr) {}

hxAnimMesh_c* hxAnimMesh_c::Create(MeshInstance_c* instance) {
  if (!instance) return nullptr;
  auto* object = new hxAnimMesh_c(instance);
  if (instance->GetBoneCount() > 0) object->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  return object;
}

Serializer_c* hxAnimMesh_c::GetSerializer() { return &g_hxAnimMeshSerializer; }

void hxAnimMesh_c::Update(double timeStep) {
  SceneAnimMesh_c::Update(timeStep);
  BuildingDecorationFade(*this, m_bVisible);
}

void hxAnimMesh_c::Serialize(Serializeable_c& stream, hxAnimMesh_c*& object) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("hxAnimMesh_c")) return;
  hxAnimMesh_c* made = nullptr;
  // Create refuses a null instance, and there is none until the base part has read the name, so
  // the constructor is called directly. The caller's pointer is set at once and still holds the
  // object if a later step fails.
  if (reading && !object) object = made = new hxAnimMesh_c(nullptr);
  if (!object) return;
  // The animated-mesh part carries the name and gives the object made here its instance.
  SceneAnimMesh_c* base = object;
  SceneAnimMesh_c::Serialize(stream, base, true);
  if (made && !made->GetInstance()) stream.SetError();
  if (stream.HasError()) return;
  TransferFade(stream, *object, object->m_bVisible);
}

// ---- Scatters ----------------------------------------------------------------------------------

hxScatter_c::hxScatter_c(MeshInstance_c* instance) : SceneScatters_c(instance, 0.0f) {}

hxScatter_c* hxScatter_c::Create(MeshInstance_c* instance) {
  if (!instance) return nullptr;
  auto* object = new hxScatter_c(instance);
  if (instance->GetBoneCount() > 0) object->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  return object;
}

Serializer_c* hxScatter_c::GetSerializer() { return &g_hxScatterSerializer; }

void hxScatter_c::Update(double timeStep) {
  SceneScatters_c::Update(timeStep);
  BuildingDecorationFade(*this, m_bVisible);
}

void hxScatter_c::Serialize(Serializeable_c& stream, hxScatter_c*& object) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("hxScatter_c")) return;
  char name[256] = {};
  if (!TransferMeshName(stream, object, name)) return;
  if (reading && !object) {
    // A failed mesh creation passes through Create as null, so one test covers it.
    object = Create(MeshInstanceCreate(name, 0));
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object) return;
  SceneScatters_c::SerializeBody(stream, object);
  if (stream.HasError()) return;
  TransferFade(stream, *object, object->m_bVisible);
}

// ---- Particle systems --------------------------------------------------------------------------

hxParticleSystem_c::hxParticleSystem_c(SceneObjectClass_c* objectClass, ParticleFileRecord_t* record)
    : SceneParticleSystem_c(objectClass, record) {}

hxParticleSystem_c* hxParticleSystem_c::Create(const char* name) {
  SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClass("particles");
  // Checked before the record is added, so a missing class or name loads no description.
  if (!objectClass || !name) return nullptr;
  ParticleFileRecord_t* record = ParticleAddRecord(name);
  if (!record) return nullptr;
  return new hxParticleSystem_c(objectClass, record);
}

Serializer_c* hxParticleSystem_c::GetSerializer() { return &g_hxParticleSystemSerializer; }

void hxParticleSystem_c::Update(double timeStep) {
  if (GetObjectBuilding(this) && m_pSystem) {
    if (!GetObjectBuilding(this)->IsRoofHidden()) {
      // m_bRunning remembers the last switch, so restart and stop are each sent once per change of
      // the roof's target, not every frame.
      if (!m_bRunning) {
        m_bRunning = true;
        ParticleSystemRestart(m_pSystem);
      }
    } else if (m_bRunning) {
      m_bRunning = false;
      ParticleSystemStopEmission(m_pSystem);
    }
  }
  SceneParticleSystem_c::Update(timeStep);
}

void hxParticleSystem_c::Serialize(Serializeable_c& stream, hxParticleSystem_c*& object) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("hxParticleSystem_c")) return;
  char name[64] = {};
  if (!reading && object && object->m_pRecord)
    std::snprintf(name, sizeof(name), "%s", object->m_pRecord->m_szName);
  if (!stream.TransferString(name, sizeof(name))) return;
  if (reading && !object) {
    object = Create(name);
    if (!object) FatalError("Can't load %s particle system", name);
  }
  if (!object) return;
  SceneParticleSystem_c::SerializeBody(stream, object);
  uint8_t running = object->m_bRunning ? 1 : 0;
  stream.TransferValue(running);
  // Just the flag is restored; the next update compares it with the roof and restarts or stops the
  // system on a mismatch.
  if (reading && !stream.HasError()) object->m_bRunning = running != 0;
}
