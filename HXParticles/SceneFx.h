// SceneFx.h -- scene effects: short-lived objects of the scene world spawned from a template,
// owning up to four parts of their own (a light, an animated mesh of the class "sfxmesh", a
// particle object and a sound emitter), driven by envelopes, optionally following another object
// (its attacher) by position or by an attach point of its mesh, and optionally chaining a second
// effect that they ride on.
//
// An effect waits out its start delay, then makes its parts; each frame its class updates it, it
// follows its attacher, steps its envelopes and ends when its lifetime, its parts, its attacher or
// its slot say so, fading its mesh for the template's dying time first. Ending deletes it from the
// current world, which releases its parts; the last reference returns it to the pool "scenefx".
// Every live effect is on one list. Effects that the server announced carry a network id: the
// client's effect-id table finds them, and their end is told back to the server (message 189).
// Main thread only.
#pragma once
#include <cstdint>

#include "HXParticles/SceneFxTemplate.h"
#include "collision/BoundingVolumes.h"
#include "core/HashTable.h"
#include "core/LinkedList.h"
#include "core/Serializer.h"
#include "scene/AdsrEnvelope.h"
#include "scene/SceneSpotlitObject.h"

class SceneAnimMesh_c;
class SceneAnimated_i;
class SceneCharacter_i;
class SceneParticleSystem_c;
class SceneSound_c;
class SceneStaticMesh_c;
class SfxLight_c;

constexpr int kSceneFxMaxReferences = 8;

class SceneFx_c : public SceneSpotlitObject_c, public QLink_T<12> {
 public:
  // Every field from the template; linked at the head of the effect list. The object is 1024
  // bytes of the pool "scenefx" (or the general allocator before the effects' start).
  explicit SceneFx_c(SceneFxTemplate_t* fxTemplate);
  // Releases the parts (when OnDelete did not), tells the server of an announced effect's end
  // and leaves the effect list.
  ~SceneFx_c() override;
  void Destroy() override { delete this; }

  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  void AddCollision() override {}
  void RemoveCollision() override {}
  void Update(double timeStep) override;
  // The list update: follows the attacher once more after the class's Update.
  void UpdateInList(double timeStep) override;
  void OnDelete() override;

  // Base matrix at the position, follow, box, then into the current world.
  void PlaceAt(const D3DXVECTOR4& position);
  void AttachTo(SceneObject_c* object);
  // At most 8; the ninth is ignored.
  void AddReference(SceneObject_c* object);
  void SetLifetime(double seconds);
  void SetVisible(bool visible);
  void StartDying();
  // Makes the parts; a waiting chained effect starts first.
  void Start();
  void SetAttachPoint(int32_t attachPoint, bool rigid);
  int32_t GetAttachPoint() const { return m_iAttachPoint; }
  void SetDieWithAttacher(bool on) { m_bDieWithAttacher = on ? 1 : 0; }
  int32_t GetSlot() const { return m_iSlot; }
  void SetBaseMatrix(const D3DXMATRIX& matrix);
  const D3DXMATRIX& GetBaseMatrix() const { return m_BaseMatrix; }
  SceneObject_c* AsSceneObject() { return this; }
  // A waiting effect starts first.
  SceneAnimMesh_c* GetMesh();
  SceneParticleSystem_c* GetParticles();
  void RemoveIfAttacherRemoved();
  // The mesh: a new "sfxmesh" object for the name, with the animation when one is named and
  // loads; false when the mesh cannot be had.
  bool SetAnimation(const char* meshName, const char* animationName, float speed);
  // Places the mesh by the scale envelope (facing the camera for a billboard); with update the
  // world refiles it.
  void PlaceMesh(bool update);
  void RecomputeBox();

  SceneFxTemplate_t* GetTemplate() const { return m_pTemplate; }
  SfxLight_c* GetFxLight() const;
  SceneSound_c* GetSound() const { return m_pSound; }
  SceneObject_c* GetAttacher() const { return m_pAttacher; }
  SceneFx_c* GetChained() const { return m_pChained; }
  bool IsWaiting() const { return m_bWaiting != 0; }
  bool IsDying() const { return m_bDying != 0; }

  // The stored effect, both ways (see SceneFxStream.cpp).
  static void Serialize(Serializeable_c& stream, SceneFx_c*& effect);

  static void* operator new(size_t size);
  static void operator delete(void* block);

  int32_t m_iNetworkId = -1;
  SceneFxTemplate_t* m_pTemplate;
  double m_dLifetimeLeft;
  SceneParticleSystem_c* m_pParticles = nullptr;
  BoundingBox_t m_Box;
  uint8_t m_bStretchEnvelopes;
  uint8_t m_bSpawnFlag = 0;
  SceneFx_c* m_pChained = nullptr;
  SceneSound_c* m_pSound = nullptr;
  AdsrEnvelope_t m_SoundVolume;
  SceneAnimMesh_c* m_pMesh = nullptr;
  int32_t m_iLoopFirst = -1;
  int32_t m_iLoopLast = -1;
  AdsrEnvelope_t m_MeshFade;
  AdsrEnvelope_t m_MeshScale;
  int32_t m_iBlendPeriods, m_iBlendLow, m_iBlendHigh;
  uint8_t m_bMeshAnimation = 1;
  int32_t m_iRandomFrameHighest, m_iRandomFrameLowest;
  AdsrEnvelope_t m_LightRange;
  AdsrEnvelope_t m_LightBrightness;
  D3DXVECTOR4 m_vLightColour{0, 0, 0, 0};
  uint8_t m_bFollowRotation = 1;
  SceneObject_c* m_pAttacher = nullptr;
  SceneAnimMesh_c* m_pAttacherAnimMesh = nullptr;
  SceneStaticMesh_c* m_pAttacherStaticMesh = nullptr;
  SceneAnimated_i* m_pAttacherAnimated = nullptr;
  SceneCharacter_i* m_pAttacherCharacter = nullptr;
  int32_t m_iAttachPoint = kFxAttachNone;
  uint8_t m_bDieWithAttacher;
  uint8_t m_bRigidAttach = 0;
  alignas(16) D3DXMATRIX m_BaseMatrix;
  D3DXVECTOR4 m_vOffset{0, 0, 0, 0};
  float m_fYaw = 0.0f;
  uint8_t m_abReserved[16] = {};
  D3DXVECTOR4 m_vUp{0, 1, 0, 1};
  int32_t m_iBillboard;
  double m_dStartDelayLeft;
  uint8_t m_bWaiting = 1;
  int32_t m_iSlot;
  uint8_t m_bDying = 0;
  double m_dDyingTimeLeft = 0.0;
  double m_dDyingTime = 0.0;
  float m_fFadeAtDeath = 1.0f;
  D3DXVECTOR4 m_vSmoothVelocity{0, 0, 0, 0};
  double m_dSmoothTime = 0.0;
  float m_fSlopeSmoothing;
  D3DXVECTOR4 m_vSlopeVelocity{0, 0, 0, 0};
  D3DXVECTOR4 m_vLaggingPosition{0, 0, 0, 1};
  SceneObject_c* m_apReferences[kSceneFxMaxReferences] = {};
  int32_t m_iReferenceCount = 0;

 private:
  // The fields a template gives.
  void InitFromTemplate(SceneFxTemplate_t* fxTemplate);
  // Deletes the effect from the current world, this object kept alive across the call.
  void DeleteFromWorld();
  void Follow(double dt);
  void UpdateDying(double dt);
  bool CheckReferences() const;
  bool ShouldStartDying() const;
  void CreateParticles();
  void CreateSound();
  void CreateLight();
  void AttachParticlesToMesh();
  void ReleaseMesh();
  void ReleaseParts();
  void StepLight(double dt);
  void StepSound(double dt);
  void StepMesh(double dt);
  bool HasParts() const;

  uint8_t m_bPartsReleased = 0;
};

// The factory of stored effects: it makes a blank effect before the body runs, so that pointers
// inside the body that lead back to the effect (its parts' owner) find it.
class SceneFxSerializer_c : public SerializerInstance_c<SceneFx_c> {
 public:
  SceneFxSerializer_c() : SerializerInstance_c("SceneFx_c", SceneFx_c::Serialize) {}
  void* Create() override;
};

// The effect of the template at the position, or null for a missing template; lifetime 0 keeps
// the template's. The world holds the only reference: a caller that keeps the pointer past the
// effect's end takes a reference of its own.
SceneFx_c* SceneFxNew(const char* name, const D3DXVECTOR4& position, double lifetime,
                      SceneObject_c* reference, uint8_t spawnFlag);
// The same attached to the object (null without one).
SceneFx_c* SceneFxNewAttached(const char* name, SceneObject_c* attacher, double lifetime,
                              SceneObject_c* reference, uint8_t spawnFlag);
// The current world's DeleteObject.
void SceneRemoveObject(SceneObject_c* object);
// Deletes every live effect from the current world.
void SceneFxRemoveAll();
// The live effects: the first after null, null after the last.
SceneFx_c* SceneFxNext(SceneFx_c* effect);
int SceneFxLiveCount();

// A light byte: 255 at 1.0 or above, 0 at 0 or below, else trunc(c x 255 + 0.5); and four of
// them packed as 0xAARRGGBB.
uint8_t SceneFxColourByte(float c);
uint32_t SceneFxPackColour(const D3DXVECTOR4& colour);

// The client's effect-id table, which is also the scene-effect kind of the client's object-id
// tables: 4096 entries, starting at the CRC-32 of the id's bytes as every id table does, step 117.
using EffectIdTable_t = IdHash_T<4096, SceneFx_c*, int32_t>;
EffectIdTable_t& EffectIdTableGet();
// The id's entry marked deleted (not free, so later ids' paths stay whole) and the effect's id
// set to -1.
void EffectIdTableRemove(SceneFx_c* effect);

// The effect entered under the next id of the client's own range (from 0x40000000, above the
// ids the game server gives, skipping ids already held) and given it; the id, or -1 with nothing
// entered for no effect or a full table.
int32_t RegisterClientEffect(SceneFx_c* effect);
// Sends one game message to the server: the client installs it; null sends nothing.
extern void (*g_pfnGameClientSendMessage)(int32_t messageId, const void* fields, int32_t size);
// The id of the message that tells the server an announced effect has ended.
constexpr int32_t kSceneFxEndedMessage = 189;

// The client's handling of an announced effect: for each tagged object its stopped flag is
// cleared and the effect spawned attached to it, entered under the id (the first entry of an id
// stays) and given the id; the id -1 enters none. The number of effects spawned.
int SceneFxCreateAnnounced(int32_t id, const char* name, SceneObject_c* const* tagged, int count);

// The effects' start and stop (the scene module's steps): templates, commands, pools and the two
// object classes.
void SceneFxInit();
void SceneFxClassCreate();
void SceneFxShutdown();
