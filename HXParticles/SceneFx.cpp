// SceneFx.cpp -- scene effects: spawning, starting, the per-frame update, following the attacher
// and releasing the parts.
#include "HXParticles/SceneFx.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "HXParticles/SceneParticleSystem.h"
#include "HXParticles/SfxLight.h"
#include "core/CurrentWorld.h"
#include "core/FloatToInt.h"
#include "core/MathUtil.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/SceneCharacter.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneSound.h"
#include "sound/SoundTables.h"

// The camera's forward axis, taken each frame by the effects' class for billboards.
D3DXVECTOR4 g_vSceneFxCameraDirection{0, 0, 1, 0};

namespace {

// Head of the list threaded through the effects' QLink_T<12> base. The constructor links an effect
// and the destructor unlinks it, so a removed effect that is still referenced stays on the list.
QLink_T<12>* g_pEffects = nullptr;
int g_iLiveEffects = 0;

SceneObjectClass_c* EffectClass() { return g_SceneObjectClasses.GetClass("hx_scenefx"); }

// Null counts as not removed, so optional pointers such as m_pChained can be passed untested.
bool IsRemoved(const SceneObject_c* object) { return object && (object->m_uFlags & SCENE_OBJECT_REMOVED); }

D3DXVECTOR4 PositionOf(const D3DXMATRIX& m) { return D3DXVECTOR4(m._41, m._42, m._43, 1.0f); }

// A critically damped approach of the target over about the smoothing time.
D3DXVECTOR4 SmoothDamp(const D3DXVECTOR4& current, const D3DXVECTOR4& target, D3DXVECTOR4* velocity,
                       double smoothTime, double dt) {
  // The smoothing time must not be 0. The polynomial in decay approximates exp(-x): a time of 0.5
  // with dt 0.1 gives omega 4, x 0.4 and decay 0.670. The caller keeps the velocity between
  // frames, since the next step continues from it.
  const float omega = static_cast<float>(2.0 / smoothTime);
  const float x = omega * static_cast<float>(dt);
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  D3DXVECTOR4 result = current;
  const float step = static_cast<float>(dt);
  for (int k = 0; k < 3; ++k) {
    const float change = (&current.x)[k] - (&target.x)[k];
    const float temp = ((&velocity->x)[k] + omega * change) * step;
    (&velocity->x)[k] = ((&velocity->x)[k] - omega * temp) * decay;
    (&result.x)[k] = (&target.x)[k] + (change + temp) * decay;
  }
  result.w = 1.0f;
  return result;
}

void SetRow(D3DXMATRIX* m, int row, const D3DXVECTOR3& v, float w) {
  m->m[row][0] = v.x;
  m->m[row][1] = v.y;
  m->m[row][2] = v.z;
  m->m[row][3] = w;
}

void CopyHidden(const SceneObject_c* from, SceneObject_c* to) {
  to->m_uFlags = (to->m_uFlags & ~SCENE_OBJECT_HIDDEN) | (from->m_uFlags & SCENE_OBJECT_HIDDEN);
}

}  // namespace

uint8_t SceneFxColourByte(float c) {
  if (c >= 1.0f) return 255;
  // Written as a negated comparison so that a NaN also gives 0 and never reaches the integer
  // conversion. 0.5 gives 128.
  if (!(c > 0.0f)) return 0;
  return static_cast<uint8_t>(FloatToInt(c * 255.0f + 0.5f));
}

// w becomes the top (alpha) byte, then x, y and z follow as red, green and blue: (1, 0.5, 0, 1)
// packs to 0xFFFF8000.
uint32_t SceneFxPackColour(const D3DXVECTOR4& colour) {
  return (uint32_t{SceneFxColourByte(colour.w)} << 24) | (uint32_t{SceneFxColourByte(colour.x)} << 16) |
         (uint32_t{SceneFxColourByte(colour.y)} << 8) | uint32_t{SceneFxColourByte(colour.z)};
}

void* SceneFx_c::operator new(size_t size) { return SceneFxPoolAlloc(false, size); }
void SceneFx_c::operator delete(void* block) { SceneFxPoolFree(false, block); }

SceneFx_c::SceneFx_c(SceneFxTemplate_t* fx) : SceneSpotlitObject_c(EffectClass()) {
  InitFromTemplate(fx);
  D3DXMatrixIdentity(&m_BaseMatrix);
  BoxSetEmpty(&m_Box);
  m_pBox = &m_Box;
  QLink_T<12>::PushFront(g_pEffects);
  ++g_iLiveEffects;
}

// The envelopes are copied into the effect, so stepping or stretching them here leaves the
// template's own as they were for the next spawn.
void SceneFx_c::InitFromTemplate(SceneFxTemplate_t* fx) {
  m_pTemplate = fx;
  m_dLifetimeLeft = fx->m_dLifetime;
  m_bStretchEnvelopes = fx->m_bStretchEnvelopes;
  m_SoundVolume = fx->m_SoundVolume;
  m_MeshFade = fx->m_MeshFade;
  m_MeshScale = fx->m_MeshScale;
  m_iBlendPeriods = fx->m_iBlendPeriods;
  m_iBlendLow = fx->m_iBlendLow;
  m_iBlendHigh = fx->m_iBlendHigh;
  m_iRandomFrameHighest = fx->m_iRandomFrameHighest;
  m_iRandomFrameLowest = fx->m_iRandomFrameLowest;
  m_LightRange = fx->m_LightRange;
  m_LightBrightness = fx->m_LightBrightness;
  m_bDieWithAttacher = fx->m_bDieWithAttacher;
  m_iBillboard = fx->m_iBillboard;
  m_dStartDelayLeft = fx->m_dStartDelay;
  m_iSlot = fx->m_iSlot;
  m_fSlopeSmoothing = static_cast<float>(fx->m_dSlopeSmoothing);
}

SceneFx_c::~SceneFx_c() {
  // Does nothing when OnDelete has already released the parts, as m_bPartsReleased guards it.
  ReleaseParts();
  if (m_iNetworkId != -1) {
    const int32_t id = m_iNetworkId;
    if (g_pfnGameClientSendMessage) g_pfnGameClientSendMessage(kSceneFxEndedMessage, &id, sizeof(id));
    EffectIdTableRemove(this);
  }
  QLink_T<12>::Unlink();
  --g_iLiveEffects;
}

SfxLight_c* SceneFx_c::GetFxLight() const { return static_cast<SfxLight_c*>(m_pOwnLight); }

// The extra reference keeps the object valid while the world lets go of it. Release may then
// destroy it, so callers return without touching a member afterwards.
void SceneFx_c::DeleteFromWorld() {
  AddRef();
  WorldDeleteObject(this);
  Release();
}

void SceneFx_c::PlaceAt(const D3DXVECTOR4& position) {
  D3DXMatrixIdentity(&m_BaseMatrix);
  m_BaseMatrix._41 = position.x, m_BaseMatrix._42 = position.y, m_BaseMatrix._43 = position.z;
  // A time step of 0 makes Follow snap without smoothing. With an attacher already set, its
  // position replaces the one given here. Transform and box are thus ready before the world files
  // the effect.
  Follow(0.0);
  RecomputeBox();
  WorldAddObject(this);
}

void SceneFx_c::AttachTo(SceneObject_c* object) {
  if (!object || object == this) return;
  // The new reference is taken before the old one is dropped, so attaching again to the same
  // object cannot destroy it in between.
  object->AddRef();
  if (m_pAttacher) m_pAttacher->Release();
  m_pAttacher = object;
  // The four typed pointers are views of the one referenced attacher, null where it is not of that
  // kind. They hold no reference of their own and must be cleared together with m_pAttacher.
  m_pAttacherStaticMesh = dynamic_cast<SceneStaticMesh_c*>(object);
  m_pAttacherAnimMesh = dynamic_cast<SceneAnimMesh_c*>(object);
  m_pAttacherAnimated = dynamic_cast<SceneAnimated_i*>(object);
  m_pAttacherCharacter = dynamic_cast<SceneCharacter_i*>(object);
  // The newest effect takes the slot over. An earlier holder in slot 1 or above then sees a
  // different effect there in ShouldStartDying and begins to fade.
  if (m_pAttacherAnimMesh && m_iSlot >= 0 && m_iSlot < SceneAnimMesh_c::kEffectSlots)
    m_pAttacherAnimMesh->m_apEffectSlots[m_iSlot] = this;
  // The lag starts at the attacher, otherwise the first slope would be measured from the world's
  // origin.
  m_vLaggingPosition = PositionOf(object->GetTransform());
}

void SceneFx_c::AddReference(SceneObject_c* object) {
  if (!object || m_iReferenceCount >= kSceneFxMaxReferences) return;
  object->AddRef();
  m_apReferences[m_iReferenceCount++] = object;
}

void SceneFx_c::SetLifetime(double seconds) {
  m_dLifetimeLeft = seconds;
  if (!m_pTemplate->m_bStretchEnvelopes) return;
  for (AdsrEnvelope_t* envelope :
       {&m_SoundVolume, &m_LightRange, &m_MeshFade, &m_MeshScale, &m_LightBrightness})
    envelope->StretchSustain(seconds);
}

void SceneFx_c::SetVisible(bool visible) {
  // The setting runs down the whole chain. An effect that is still waiting has no parts yet, so
  // its own hidden flag is what counts: the Create methods and SetAnimation pass it on to the
  // parts they make.
  for (SceneFx_c* fx = this; fx; fx = fx->m_pChained) {
    SceneObject_c* parts[] = {fx, fx->m_pMesh, fx->m_pParticles, fx->m_pOwnLight};
    for (SceneObject_c* part : parts) {
      if (!part) continue;
      if (visible)
        part->m_uFlags &= ~SCENE_OBJECT_HIDDEN;
      else
        part->m_uFlags |= SCENE_OBJECT_HIDDEN;
    }
    if (fx->m_pParticles && fx->m_pParticles->GetSystem())
      ParticleSystemSetActive(fx->m_pParticles->GetSystem(), visible);
    if (fx->m_pSound) fx->m_pSound->SetPaused(!visible);
  }
}

void SceneFx_c::StartDying() {
  m_bDying = 1;
  // The current fade is kept as the starting level that UpdateDying scales down, because the
  // envelopes are no longer stepped while dying. Before Start has run, m_dDyingTime is still its
  // initial 0, so the next update deletes the effect at once.
  m_fFadeAtDeath = m_MeshFade.GetValue();
  m_dDyingTimeLeft = m_dDyingTime;
}

bool SceneFx_c::HasParts() const { return m_pOwnLight || m_pMesh || m_pParticles || m_pSound; }

void SceneFx_c::Start() {
  // Cleared first: GetMesh and GetParticles would otherwise start the effect again, and
  // RecomputeBox would leave out the new parts.
  m_bWaiting = 0;
  // The chained effect must have its mesh before this one tries to ride on it further down.
  if (m_pChained && m_pChained->m_bWaiting) m_pChained->Start();
  CreateParticles();
  CreateSound();
  CreateLight();
  const SceneFxTemplate_t& fx = *m_pTemplate;
  if (fx.m_sMesh[0]) {
    if (!SetAnimation(fx.m_sMesh, fx.m_sAnimation, fx.m_fAnimationSpeed))
      FatalError("Cant load mesh %s for %s", static_cast<const char*>(fx.m_sMesh),
                 static_cast<const char*>(fx.m_sName));
    Animation_c* animation = m_pMesh->GetAnimation();
    // Both loop frames must be set; -1 in either leaves the animation's playback as it was loaded.
    if (animation && fx.m_iLoopFirst != -1 && fx.m_iLoopLast != -1) {
      animation->SetPlaybackMode(2);
      animation->SetLoopRange(fx.m_iLoopFirst, fx.m_iLoopLast);
    }
    // The start frame is seeded by the distance from the point (0, 1024, 0), so the same place
    // gives the same frame. A position plus offset of (3, 1024, 4) lies 5 units away and seeds
    // with 5120.
    if (animation && m_iRandomFrameHighest != 0) {
      const D3DXVECTOR4 p = PositionOf(m_Transform);
      const float dx = p.x + m_vOffset.x, dy = p.y + m_vOffset.y - 1024.0f, dz = p.z + m_vOffset.z;
      auto seed = static_cast<uint32_t>(
          DoubleToInt(1024.0 * std::sqrt(double{dx} * dx + double{dy} * dy + double{dz} * dz)));
      animation->SetFrame(static_cast<float>(RandomLcgRange(
          &seed, static_cast<uint32_t>(m_iRandomFrameLowest), static_cast<uint32_t>(m_iRandomFrameHighest))));
    }
  }
  m_dSmoothTime = fx.m_dSmoothTime;
  m_dDyingTime = fx.m_dDyingTime;
  m_dDyingTimeLeft = fx.m_dDyingTime;
  m_bFollowRotation = fx.m_bFollowRotation;
  // An offset set before the start wins over the template's. Anything shorter than 0.01 units
  // counts as not set.
  const float length2 = m_vOffset.x * m_vOffset.x + m_vOffset.y * m_vOffset.y + m_vOffset.z * m_vOffset.z;
  if (length2 < 0.0001f) m_vOffset = fx.m_vOffset;
  Follow(0.0);
  // An effect spawned with a chained one gets no attacher in SceneFxNewAttached, so it is attached
  // here to the chained effect's mesh.
  if (m_pChained && !m_pAttacher) {
    if (m_pChained->m_bWaiting) m_pChained->Start();
    if (m_pChained->m_pMesh) AttachTo(m_pChained->m_pMesh);
  }
  // Comes after the chained mesh may have become the attacher, so that the particles are bound to
  // that mesh too.
  if (m_pAttacher) {
    AttachParticlesToMesh();
    RecomputeBox();
    SetTransform(m_pAttacher->GetTransform());
    WorldUpdateObject(this);
  }
  // Must follow the placement above, because a rigid attachment measures its offset from the
  // current m_Transform.
  SetAttachPoint(fx.m_iAttachPoint, fx.m_bRigidAttach != 0);
}

void SceneFx_c::CreateParticles() {
  if (!m_pTemplate->m_pParticles) return;
  m_pParticles = SceneParticleSystemCreate(m_pTemplate->m_pParticles->m_szName);
  if (!m_pParticles) return;
  m_pParticles->m_pOwner = this;
  CopyHidden(this, m_pParticles);
  m_pParticles->SetEnabled(true);
  m_pParticles->m_uFlags |= 0x4 | 0x8 | 0x10 | 0x20;
  if (!(m_uFlags & SCENE_OBJECT_HIDDEN)) m_pParticles->SetVisible(true);
  // The effect's own reference, beside the one the world holds. ReleaseParts gives it back after
  // deleting the object from the world.
  m_pParticles->AddRef();
  WorldAddObject(m_pParticles);
  if (m_pParticles->GetSystem())
    ParticleSystemSetScale(m_pParticles->GetSystem(), m_pTemplate->m_fParticleScale);
}

void SceneFx_c::CreateSound() {
  if (!m_pTemplate->m_sSound[0]) return;
  m_pSound = SceneSoundCreateByName(m_pTemplate->m_sSound);
  if (!m_pSound) return;
  m_pSound->AddRef();
  WorldAddObject(m_pSound);
  m_pSound->AttachTo(this);
  // Volume and pause state are set before Play, so the sound does not begin at a wrong level or
  // while the effect is hidden.
  m_pSound->SetVolume(m_SoundVolume.GetValue(), 0.0);
  m_pSound->SetPaused((m_uFlags & SCENE_OBJECT_HIDDEN) != 0);
  m_pSound->Play();
}

void SceneFx_c::CreateLight() {
  const SceneFxTemplate_t& fx = *m_pTemplate;
  if (!fx.m_bHasLight) return;
  // Each component uniform between value - spread and value + spread, drawn from w down to x.
  const float* value = &fx.m_vLightColour.x;
  const float* spread = &fx.m_vLightSpread.x;
  // A value of 0.5 with a spread of 0.1 draws from 0.4 to 0.6. The order of the loop decides which
  // random number goes to which component.
  for (int k = 3; k >= 0; --k) {
    const float low = value[k] - spread[k], high = value[k] + spread[k];
    (&m_vLightColour.x)[k] = RandomRange(low, high);
  }
  // Rewound copies give the light the first values of the envelopes without moving the effect's
  // own, which StepLight advances.
  AdsrEnvelope_t range = fx.m_LightRange, brightness = fx.m_LightBrightness;
  range.Rewind();
  brightness.Rewind();
  SfxLight_c* light = SfxLightCreate(range.GetValue(), fx.m_bDayNightLight != 0);
  light->m_Record.m_uColor = SceneFxPackColour(m_vLightColour * brightness.GetValue());
  CopyHidden(this, light);
  // The world takes the creation reference; the effect holds its own.
  SetLight(light);
}

bool SceneFx_c::SetAnimation(const char* meshName, const char* animationName, float speed) {
  // The new mesh is made before the old one is released, so a name that fails leaves the present
  // mesh in place. An animation that fails to load still counts as success and leaves the mesh
  // without one.
  SceneAnimMesh_c* mesh = SceneAnimMeshCreate(meshName, 0, FxMeshClassGet());
  if (!mesh) return false;
  ReleaseMesh();
  m_pMesh = mesh;
  mesh->m_pOwner = this;
  CopyHidden(this, mesh);
  mesh->AddRef();
  WorldAddObject(mesh);
  if (animationName && animationName[0])
    if (Animation_c* animation = AnimationCreate(animationName)) mesh->SetAnimation(animation, speed, false);
  RecomputeBox();
  return true;
}

void SceneFx_c::ReleaseMesh() {
  SceneAnimMesh_c* mesh = m_pMesh;
  if (!mesh) return;
  // Cleared before the deletion, so that anything reaching back to the effect during it finds no
  // mesh.
  m_pMesh = nullptr;
  WorldDeleteObject(mesh);
  mesh->Release();
}

void SceneFx_c::AttachParticlesToMesh() {
  if (!m_pAttacherStaticMesh || !m_pParticles || !m_pParticles->GetSystem()) return;
  // This takes a reference on the mesh instance, which ReleaseParts must drop again.
  ParticleAttachMesh(m_pParticles->GetSystem(), m_pAttacherStaticMesh->GetInstance(), false);
}

void SceneFx_c::SetAttachPoint(int32_t attachPoint, bool rigid) {
  m_iAttachPoint = attachPoint;
  m_bRigidAttach = rigid ? 1 : 0;
  // For a point that is not rigid nothing more is needed, since Follow reads its live transform
  // each time. A rigid one is turned into a fixed offset here, and Follow then uses the attacher's
  // own position.
  if (!rigid || !m_pAttacherStaticMesh || attachPoint == kFxAttachNone) return;
  MeshInstance_c* instance = m_pAttacherStaticMesh->GetInstance();
  D3DXMATRIX rest;
  const D3DXVECTOR4 position = PositionOf(m_Transform);
  if (instance && instance->GetAttachRestTransform(attachPoint, &rest)) {
    m_vOffset = m_pTemplate->m_vOffset + PositionOf(rest) - position;
  } else {
    // Without a rest transform the effect sits half the box's height up: a box from y 0 to 2 adds
    // 1 to the template's offset.
    const BoundingBox_t& box = m_pAttacherStaticMesh->GetBox();
    m_vOffset = m_pTemplate->m_vOffset + D3DXVECTOR4(0, 0.5f * (box.max.y - box.min.y), 0, 0);
  }
  // The sums above also add up the w components, so w is set back to that of a point.
  m_vOffset.w = 1.0f;
}

void SceneFx_c::SetBaseMatrix(const D3DXMATRIX& matrix) {
  m_BaseMatrix = matrix;
  Follow(0.0);
}

SceneAnimMesh_c* SceneFx_c::GetMesh() {
  // Asking for a part cuts the remaining start delay short.
  if (m_bWaiting) Start();
  return m_pMesh;
}

SceneParticleSystem_c* SceneFx_c::GetParticles() {
  if (m_bWaiting) Start();
  return m_pParticles;
}

void SceneFx_c::RemoveIfAttacherRemoved() {
  if (IsRemoved(m_pAttacher)) DeleteFromWorld();
}

// Builds the effect's matrix from the attacher or its attach point. A step of 0 means snap: no
// smoothing, no copied rotation and no slope, which is what placing and starting rely on.
void SceneFx_c::Follow(double dt) {
  D3DXMATRIX placement;
  if (m_iAttachPoint == kFxAttachNone || m_bRigidAttach) {
    if (m_pAttacher) {
      const D3DXMATRIX& a = m_pAttacher->GetTransform();
      D3DXVECTOR4 target = PositionOf(a);
      // Eases from the last base position, so m_BaseMatrix carries the smoothed place from frame
      // to frame.
      if (dt != 0.0 && m_dSmoothTime != 0.0)
        target = SmoothDamp(PositionOf(m_BaseMatrix), target, &m_vSmoothVelocity, m_dSmoothTime, dt);
      m_BaseMatrix._41 = target.x, m_BaseMatrix._42 = target.y, m_BaseMatrix._43 = target.z;
      // Rows 0 to 2 take the attacher's rotation and scale unsmoothed; row 3 keeps the position
      // just eased.
      if (m_bFollowRotation && dt != 0.0)
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 4; ++c) m_BaseMatrix.m[r][c] = a.m[r][c];
    }
    placement = m_BaseMatrix;
  } else {
    if (!m_pAttacherStaticMesh || !m_pAttacherStaticMesh->GetInstance()) return;
    // An attach point without a bone, or past the mesh's points, leaves the placement as it is.
    const D3DXMATRIX* point = m_pAttacherStaticMesh->GetInstance()->GetAttachTransform(m_iAttachPoint);
    if (!point) return;
    placement = *point;
  }
  D3DXMATRIX slope;
  D3DXMatrixIdentity(&slope);
  // Tilts the effect as it moves. The axis is horizontal and at right angles to the velocity, and
  // the angle in radians is the horizontal distance by which the lagging position trails: 0.3
  // units give 0.3 radians, capped at a quarter turn.
  if (m_pAttacher && dt != 0.0 && m_fSlopeSmoothing != 0.0f && m_pMesh) {
    const D3DXVECTOR4 target = PositionOf(placement);
    const D3DXVECTOR4 before = m_vSlopeVelocity;
    m_vLaggingPosition = SmoothDamp(m_vLaggingPosition, target, &m_vSlopeVelocity, m_fSlopeSmoothing, dt);
    const D3DXVECTOR3 velocity(before.x, before.y, before.z), up(0, 1, 0);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &velocity, &up);
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // At rest or in purely vertical motion the cross product is zero. There is no axis to divide
    // by then, and the slope stays the identity.
    if (length > 0.0f) {
      axis /= length;
      const float dx = target.x - m_vLaggingPosition.x, dz = target.z - m_vLaggingPosition.z;
      D3DXMatrixRotationAxis(&slope, &axis, FloatMin(std::sqrt(dx * dx + dz * dz), 1.5707964f));
    }
  }
  D3DXMATRIX yaw, offset, m;
  D3DXMatrixRotationY(&yaw, m_fYaw);
  D3DXMatrixTranslation(&offset, m_vOffset.x, m_vOffset.y, m_vOffset.z);
  // D3DX matrices apply from left to right: yaw and slope turn the effect about its own origin,
  // then the offset moves it in the placement's space. Another order would swing the offset round
  // with the yaw.
  m = yaw * slope * offset * placement;
  SetTransform(m);
}

void SceneFx_c::PlaceMesh(bool update) {
  if (!m_pMesh) return;
  const float s = m_MeshScale.GetValue();
  D3DXMATRIX m;
  // A billboard takes its position from m_Transform but its axes from the camera direction, so
  // yaw, slope and followed rotation do not show on it.
  if (m_iBillboard == 1) {
    D3DXVECTOR3 z(g_vSceneFxCameraDirection.x, g_vSceneFxCameraDirection.y, g_vSceneFxCameraDirection.z);
    const float zl = std::sqrt(z.x * z.x + z.y * z.y + z.z * z.z);
    z = zl > 0.0f ? z / zl : D3DXVECTOR3(0, 0, 1);
    // Looking almost straight up or down, the y axis would be nearly parallel to z and the cross
    // product close to zero, so the z axis stands in and keeps the division by xl valid.
    D3DXVECTOR3 up = std::fabs(z.y) > 0.999f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0), x, y;
    D3DXVec3Cross(&x, &up, &z);
    const float xl = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    x /= xl;
    D3DXVec3Cross(&y, &z, &x);
    SetRow(&m, 0, x * s, 0.0f);
    SetRow(&m, 1, y * s, 0.0f);
    SetRow(&m, 2, z * s, 0.0f);
    SetRow(&m, 3, D3DXVECTOR3(m_Transform._41, m_Transform._42, m_Transform._43), 1.0f);
  } else {
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, s, s, s);
    // Scaling comes first, so the mesh grows about its own origin and its position is not scaled.
    m = scale * m_Transform;
  }
  m_pMesh->SetTransform(m);
  if (update) WorldUpdateObject(m_pMesh);
}

void SceneFx_c::RecomputeBox() {
  // Two opposite corners around the base matrix give the effect a box even without parts: an
  // unrotated base at (10, 0, 0) covers x from 9 to 11. The parts' boxes are merged in once it has
  // started.
  D3DXVECTOR4 corners[2] = {D3DXVECTOR4(1, 1, 1, 1), D3DXVECTOR4(-1, -1, -1, 1)};
  BoxSetEmpty(&m_Box);
  for (D3DXVECTOR4& corner : corners) {
    D3DXVECTOR4 p;
    D3DXVec4Transform(&p, &corner, &m_BaseMatrix);
    BoxAddPoint(&m_Box, p.x, p.y, p.z);
  }
  if (m_bWaiting) return;
  if (m_pParticles && m_pParticles->m_pBox) BoxMerge(&m_Box, m_pParticles->m_pBox);
  if (m_pMesh) BoxMerge(&m_Box, &m_pMesh->GetBox());
}

void SceneFx_c::OnTransformChanged() {
  if (m_pParticles) {
    const D3DXVECTOR4 at = PositionOf(m_pParticles->GetTransform()), to = PositionOf(m_Transform);
    const float dx = at.x - to.x, dy = at.y - to.y, dz = at.z - to.z;
    Emitter_t* system = m_pParticles->GetSystem();
    // A move of more than one unit counts as a jump. The emitter is cleared and switched off while
    // it moves, so no particles are left strung between the two places. A move of 0.9 keeps them.
    const bool jumped = dx * dx + dy * dy + dz * dz > 1.0f;
    if (jumped && system) {
      ParticleSystemClear(system, false);
      ParticleSystemSetActive(system, false);
    }
    m_pParticles->SetTransform(m_Transform);
    WorldUpdateObject(m_pParticles);
    // A hidden particle object stays inactive after the jump.
    if (jumped && system && !(m_pParticles->m_uFlags & SCENE_OBJECT_HIDDEN))
      ParticleSystemSetActive(system, true);
  }
  // The mesh is moved before the box is rebuilt, because the box takes in the mesh's box.
  PlaceMesh(true);
  RecomputeBox();
  SceneSpotlitObject_c::OnTransformChanged();
  if (m_pOwnLight) WorldUpdateObject(m_pOwnLight);
}

bool SceneFx_c::CheckReferences() const {
  for (int i = 0; i < m_iReferenceCount; ++i)
    if (IsRemoved(m_apReferences[i])) return true;
  return false;
}

bool SceneFx_c::ShouldStartDying() const {
  if (m_pAttacher && (m_pAttacher->m_uFlags & SCENE_OBJECT_STOPPED)) return true;
  // Another effect has taken the slot on the attacher's mesh. An empty slot is no reason to die.
  if (m_iSlot > 0 && m_iSlot < SceneAnimMesh_c::kEffectSlots && m_pAttacherAnimMesh) {
    const SceneSpotlitObject_c* holder = m_pAttacherAnimMesh->m_apEffectSlots[m_iSlot];
    if (holder && holder != this) return true;
  }
  if (m_bDieWithAttacher && m_pAttacherCharacter && !m_pAttacherCharacter->IsAlive()) return true;
  if (IsRemoved(m_pChained)) return true;
  return CheckReferences();
}

// One frame of the effect. The reasons to die are tested before the start delay, so a waiting
// effect whose attacher has stopped goes without ever making its parts.
void SceneFx_c::Update(double dt) {
  if (m_uFlags & SCENE_OBJECT_REMOVED) return;
  if (m_bDying) {
    UpdateDying(dt);
    return;
  }
  if (ShouldStartDying()) {
    StartDying();
    return;
  }
  if (m_bWaiting) {
    m_dStartDelayLeft -= dt;
    if (m_dStartDelayLeft > 0.0) return;
    Start();
    // The part of the step beyond the delay is played at once: 0.01 left and a step of 0.03 start
    // the effect and advance it by 0.02.
    dt = -m_dStartDelayLeft;
  }
  RecomputeBox();
  if (m_pAttacher) {
    Follow(dt);
    if (IsRemoved(m_pAttacher)) {
      StartDying();
      return;
    }
    WorldUpdateObject(this);
  }
  StepLight(dt);
  StepSound(dt);
  StepMesh(dt);
  Emitter_t* system = m_pParticles ? m_pParticles->GetSystem() : nullptr;
  if (system && m_pAttacherAnimated) system->m_pAnimation = m_pAttacherAnimated->GetAnimation();

  const bool endless = m_dLifetimeLeft >= DBL_MAX;
  // An endless effect has no clock to end it, so its particle system does: with an effect lifetime
  // of 60, it goes once no particle is live and the age has passed 90.
  if (endless && system && system->m_pEffect && system->m_pEffect->m_iLifetime > 0 &&
      system->m_iLiveCount == 0 && system->m_iAge > system->m_pEffect->m_iLifetime + 30) {
    DeleteFromWorld();
    return;
  }
  if (!endless) m_dLifetimeLeft -= dt;
  if (endless || m_dLifetimeLeft > 0.0) {
    // An effect that has lost its last part is deleted even with lifetime left.
    if (!QLink_T<0>::IsLinked() || !HasParts()) DeleteFromWorld();
    return;
  }
  if (m_dDyingTime != 0.0)
    StartDying();
  else
    DeleteFromWorld();
}

void SceneFx_c::StepLight(double dt) {
  m_LightBrightness.Advance(dt);
  m_LightRange.Advance(dt);
  SfxLight_c* light = GetFxLight();
  if (!light) return;
  // Either envelope running out ends the light. It is not made again, and from then on it no
  // longer counts in HasParts.
  if (m_LightBrightness.GetStage() == AdsrEnvelope_t::STAGE_OFF ||
      m_LightRange.GetStage() == AdsrEnvelope_t::STAGE_OFF) {
    SetLight(nullptr);
    return;
  }
  light->m_Record.m_uColor = SceneFxPackColour(m_vLightColour * m_LightBrightness.GetValue());
  light->m_Sphere.radius = m_LightRange.GetValue();
  WorldUpdateObject(light);
}

void SceneFx_c::StepSound(double dt) {
  if (!m_pSound) return;
  // A sound that has played out is dropped here, which can leave the effect without parts and so
  // end it in the same update.
  if (!m_pSound->IsPlaying()) {
    SceneSound_c* sound = m_pSound;
    m_pSound = nullptr;
    WorldDeleteObject(sound);
    sound->Release();
    return;
  }
  m_SoundVolume.Advance(dt);
  m_pSound->SetVolume(m_SoundVolume.GetValue(), 0.0);
}

void SceneFx_c::StepMesh(double dt) {
  if (!m_pMesh) return;
  m_MeshFade.Advance(dt);
  m_MeshScale.Advance(dt);
  // Placed after the scale envelope has advanced, so the mesh shows this frame's size.
  PlaceMesh(true);
  float fade = m_MeshFade.GetValue();
  if (m_iBlendPeriods != 0) {
    // An endless effect's lifetime is no angle: it takes no blend.
    const float left = DoubleToFloat(m_dLifetimeLeft);
    if (std::isfinite(left)) {
      // The sine swings the alpha between the low and high bytes: 51 and 255 give 0.2 to 1.0. The
      // smaller of this and the fade is used, so the blend can darken the envelope's fade but
      // never raise it.
      const float a = (std::fabs(std::sin(left / 3.14159265f * static_cast<float>(m_iBlendPeriods))) *
                           (m_iBlendHigh - m_iBlendLow) +
                       m_iBlendLow) /
                      255.0f;
      fade = FloatMin(fade, a);
    }
  }
  *m_pMesh->GetAlpha() = FloatClamp(fade, 0.0f, 1.0f);
  if (m_pMesh->GetInstance()) m_pMesh->GetInstance()->SetAlpha(fade);
  // Both envelopes must be off. A mesh that has faded out stays while its scale is still running.
  if (m_MeshFade.GetStage() == AdsrEnvelope_t::STAGE_OFF &&
      m_MeshScale.GetStage() == AdsrEnvelope_t::STAGE_OFF)
    ReleaseMesh();
}

// Counts down the dying time without stepping light or sound, which keep their last values. A fade
// of 0.8 at death with 0.5 of 2 seconds left gives an alpha of 0.2.
void SceneFx_c::UpdateDying(double dt) {
  if (dt >= m_dDyingTimeLeft) {
    DeleteFromWorld();
    return;
  }
  m_dDyingTimeLeft -= dt;
  if (m_pMesh && m_dDyingTime != 0.0) {
    const float alpha = m_fFadeAtDeath * static_cast<float>(m_dDyingTimeLeft / m_dDyingTime);
    *m_pMesh->GetAlpha() = FloatClamp(alpha, 0.0f, 1.0f);
    if (m_pMesh->GetInstance()) m_pMesh->GetInstance()->SetAlpha(alpha);
  }
  if (m_pAttacher && !IsRemoved(m_pAttacher)) {
    Follow(dt);
    WorldUpdateObject(this);
  }
}

void SceneFx_c::UpdateInList(double dt) {
  // Skips effects flagged visible or removed, and those with no attacher to follow.
  if ((m_uFlags & (SCENE_OBJECT_REMOVED | SCENE_OBJECT_VISIBLE)) || !m_pAttacher) return;
  RecomputeBox();
  Follow(dt);
  if (IsRemoved(m_pAttacher))
    StartDying();
  else
    WorldUpdateObject(this);
}

void SceneFx_c::OnDelete() { ReleaseParts(); }

void SceneFx_c::ReleaseParts() {
  // OnDelete and the destructor both come here, and the references must be given back just once.
  if (m_bPartsReleased) return;
  m_bPartsReleased = 1;
  // The slot is emptied only if it still names this effect; a newer one may have taken it.
  if (m_pAttacherAnimMesh && m_iSlot >= 0 && m_iSlot < SceneAnimMesh_c::kEffectSlots &&
      m_pAttacherAnimMesh->m_apEffectSlots[m_iSlot] == this)
    m_pAttacherAnimMesh->m_apEffectSlots[m_iSlot] = nullptr;
  if (SceneSound_c* sound = m_pSound) {
    m_pSound = nullptr;
    // A looped sound would not end by itself, so it is deleted now. Any other is left to play out
    // and delete itself, outliving the effect.
    const bool loops = sound->GetDescription() && sound->GetDescription()->IsLooped();
    if (loops) {
      WorldDeleteObject(sound);
    } else {
      sound->SetAutoDelete(true);
    }
    sound->Release();
  }
  if (SceneParticleSystem_c* particles = m_pParticles) {
    m_pParticles = nullptr;
    particles->SetEnabled(false);
    if (Emitter_t* system = particles->GetSystem()) {
      // The reference ParticleAttachMesh took goes with the mesh, or the mesh or character that
      // carried the effect would stay alive.
      RenderObjectRelease(system->m_pMesh);
      system->m_pMesh = nullptr;
      system->m_pAnimation = nullptr;
    }
    // The particle object may be held elsewhere after this, so its pointer back to the effect is
    // cut.
    particles->m_pOwner = nullptr;
    WorldDeleteObject(particles);
    particles->Release();
  }
  if (m_pOwnLight) SetLight(nullptr);
  if (SceneObject_c* attacher = m_pAttacher) {
    m_pAttacher = nullptr;
    m_pAttacherAnimMesh = nullptr;
    m_pAttacherStaticMesh = nullptr;
    m_pAttacherAnimated = nullptr;
    m_pAttacherCharacter = nullptr;
    attacher->Release();
  }
  // The chained effect is released but not deleted from the world; it runs on to its own end.
  if (SceneFx_c* chained = m_pChained) {
    m_pChained = nullptr;
    chained->Release();
  }
  ReleaseMesh();
  for (int i = 0; i < m_iReferenceCount; ++i) m_apReferences[i]->Release();
  m_iReferenceCount = 0;
  m_pOwner = nullptr;
}

SceneFx_c* SceneFxNew(const char* name, const D3DXVECTOR4& position, double lifetime,
                      SceneObject_c* reference, uint8_t spawnFlag) {
  SceneFxTemplate_t* fx = FxTemplateFind(name);
  if (!fx) return nullptr;
  auto* effect = new SceneFx_c(fx);
  effect->m_bSpawnFlag = spawnFlag;
  // The chained effect is spawned by recursion, so the templates' chain of names must come to an
  // end. A missing chained template leaves null, and this effect goes on alone.
  if (fx->m_sChained[0]) {
    effect->m_pChained = SceneFxNew(fx->m_sChained, position, lifetime, reference, spawnFlag);
    // The world holds the only reference to a new effect, so the chain needs its own to keep the
    // pointer valid.
    if (effect->m_pChained) effect->m_pChained->AddRef();
  }
  effect->PlaceAt(position);
  if (lifetime != 0.0) effect->SetLifetime(lifetime);
  effect->AddReference(reference);
  return effect;
}

SceneFx_c* SceneFxNewAttached(const char* name, SceneObject_c* attacher, double lifetime,
                              SceneObject_c* reference, uint8_t spawnFlag) {
  if (!attacher) return nullptr;
  SceneFxTemplate_t* fx = FxTemplateFind(name);
  if (!fx) return nullptr;
  auto* effect = new SceneFx_c(fx);
  effect->m_bSpawnFlag = spawnFlag;
  if (lifetime != 0.0) effect->SetLifetime(lifetime);
  // Only the last effect of a chain is attached to the object itself. If A chains B, B follows the
  // object and A attaches to B's mesh when it starts.
  if (fx->m_sChained[0]) {
    effect->m_pChained = SceneFxNewAttached(fx->m_sChained, attacher, lifetime, reference, spawnFlag);
    if (effect->m_pChained) effect->m_pChained->AddRef();
  } else {
    effect->AttachTo(attacher);
  }
  // Placed after attaching, so the snap in PlaceAt already works from the attacher.
  effect->PlaceAt(PositionOf(attacher->GetTransform()));
  effect->AddReference(reference);
  return effect;
}

void SceneRemoveObject(SceneObject_c* object) { WorldDeleteObject(object); }

void SceneFxRemoveAll() {
  // Deleting an effect may end others (its chained one): start again from the head each time.
  for (SceneFx_c* fx = SceneFxNext(nullptr); fx;) {
    SceneFx_c* next = SceneFxNext(fx);
    if (!(fx->m_uFlags & SCENE_OBJECT_REMOVED)) {
      // The reference keeps this effect, and with it its list link, valid through the deletion.
      // The next one is then read again, because the one read before may have been destroyed
      // meanwhile.
      fx->AddRef();
      WorldDeleteObject(fx);
      next = SceneFxNext(fx);
      fx->Release();
    }
    fx = next;
  }
}

SceneFx_c* SceneFxNext(SceneFx_c* effect) {
  // The base is named because the effect also carries a QLink_T<0>; the cast picks the link that
  // belongs to this list.
  QLink_T<12>* link = effect ? static_cast<QLink_T<12>*>(effect)->m_pNext : g_pEffects;
  return link ? static_cast<SceneFx_c*>(link) : nullptr;
}

int SceneFxLiveCount() { return g_iLiveEffects; }
