// hxContainer.cpp -- the client's containers: the break, the debris' life, the idle effects and
// the footprint.
#include "objects/hxContainer.h"

#include <cstdio>
#include <cstring>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/Report.h"
#include "objects/ContainerEffects.h"
#include "objects/hxItem.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneSound.h"
#include "scene/SceneWorld.h"
#include "sound/FMSample.h"
#include "sound/SoundTables.h"

// Builds a container from its base name and runs it from intact through its break to its deletion.
// Spawn hands over both meshes and the breaking animation up front; Break swaps the broken parts
// in through ShowBroken, and Update then moves the state on one step at a time. The containers
// share the break counter: each takes the next number when it breaks, and later breaks push old
// debris into its fade. Idle effects are held by reference until the break or the destructor lets
// them go.
int32_t g_iContainerBreakCounter = 0;

namespace {
// The items a broken container can show.
constexpr int32_t kContainerItemsShown = 32;

// The class bit of "hx_item" among the registered classes; 0 while it is not registered.
uint32_t ItemClassMask() {
  // The registration index is the bit number: a class at index 5 gives 0x20.
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (objectClass && std::strcmp(objectClass->GetName(), "hx_item") == 0) return 1u << i;
  }
  return 0;
}
}  // namespace

hxContainer_c::hxContainer_c(MeshInstance_c* instance)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("hx_container")) {}

hxContainer_c::~hxContainer_c() {
  ReleaseSound();
  // The container table holds no reference: a container that goes leaves it.
  const uint32_t id = ObjectIdOf(OBJECT_IDS_CONTAINERS, this);
  // The id comes from looking this object up in the table, not from m_iId; 0xFFFFFFFF means it has
  // no entry to remove.
  if (id != 0xFFFFFFFFu) ObjectIdUnregister(OBJECT_IDS_CONTAINERS, id);
  m_iId = -1;
  for (SceneObject_c* effect : m_IdleEffects) effect->Release();
  m_IdleEffects.Free();
  SetBroken(nullptr, nullptr);
}

// The samples are found through m_SoundName, so this must run before that name changes, as in
// SetName. The cleared flag makes a second call do nothing.
void hxContainer_c::ReleaseSound() {
  if (m_bSoundAcquired) SoundInfoReleaseSamples(SoundInfoFind(m_SoundName.Get()));
  m_bSoundAcquired = false;
}

void hxContainer_c::SetName(const char* name) {
  ReleaseSound();
  m_Name = name ? name : "";
  // Emptied before the lookup, so a name without a row or sound does not keep the earlier name's
  // sound.
  m_SoundName = "";
  const ContainerEffect_t* row = ContainerEffectFind(m_Name.Get());
  if (!row || !row->m_szSound.Get()[0]) return;
  m_SoundName = row->m_szSound.Get();
  m_bSoundAcquired = SoundInfoAcquireSamplesByName(m_SoundName.Get());
}

void hxContainer_c::SetAnimationFps(float fps) {
  m_fAnimFps = fps;
  if (m_pAnimation) m_pAnimation->SetFPS(fps);
}

void hxContainer_c::SetEffectName(const char* name) {
  m_EffectName = "";
  if (name) m_EffectName = name;
}

void hxContainer_c::AddIdleEffect(SceneObject_c* effect) {
  effect->AddRef();
  m_IdleEffects.Push(effect);
}

void hxContainer_c::RemoveIdleEffects() {
  // The chain is emptied before the effects go, so an effect's end cannot meet it again.
  GrowArray_T<SceneObject_c*, 4> effects;
  for (SceneObject_c* effect : m_IdleEffects) effects.Push(effect);
  m_IdleEffects.Empty();
  for (SceneObject_c* effect : effects) {
    // The container's own reference keeps the effect alive through this call, so it is released
    // afterwards.
    WorldDeleteObject(effect);
    effect->Release();
  }
}

void hxContainer_c::RemoveBossEffect() {
  const int32_t slot = FxSlotGetIndex("BOSS_CONTAINER", true);
  if (slot < 0 || slot >= kEffectSlots) return;
  if (SceneSpotlitObject_c* effect = m_apEffectSlots[slot]) SceneRemoveObject(effect);
}

void hxContainer_c::SetBroken(MeshInstance_c* instance, Animation_c* animation) {
  // A part passed in again is kept, since releasing it would leave the container holding a freed
  // one. Two nulls, as the destructor passes, let both parts go.
  if (m_pBrokenInstance && m_pBrokenInstance != instance) m_pBrokenInstance->Release();
  if (m_pBrokenAnimation && m_pBrokenAnimation != animation) m_pBrokenAnimation->Destroy();
  m_pBrokenInstance = instance;
  m_pBrokenAnimation = animation;
}

bool hxContainer_c::ShowBroken() {
  if (!m_pBrokenInstance) return false;
  // Copied out before the instance changes, so the broken mesh stands where the intact one stood.
  const D3DXMATRIX transform = GetTransform();
  if (m_pInstance) m_pInstance->Release();
  m_pInstance = m_pBrokenInstance;
  // Ownership has moved to m_pInstance; without this the destructor's SetBroken would release the
  // same instance again.
  m_pBrokenInstance = nullptr;
  m_pInstance->SetTransform(&transform);
  if (Animation_c* animation = m_pBrokenAnimation) {
    m_pBrokenAnimation = nullptr;
    // A break plays once: the animation's playback mode and frame both go back to 0.
    if (SetAnimation(animation, m_fAnimFps, false)) {
      animation->SetPlaybackMode(ANIM_PLAY_ONCE);
      animation->SetFrame(0.0f);
    }
  }
  return true;
}

bool hxContainer_c::Break(NPC_c* breaker) {
  RemoveIdleEffects();
  if (m_iState != CONTAINER_INTACT) return false;
  RemoveBossEffect();
  if (breaker) breaker->OnContainerBroken(this);
  if (m_SoundName.Get()[0]) {
    if (SceneSound_c* sound = SceneSoundCreateByName(m_SoundName.Get())) {
      WorldAddObject(sound);
      sound->AttachTo(this);
      sound->SetAutoDelete(true);
      sound->Play();
      // The playing sound keeps the samples: they stay loaded until the sound module frees them,
      // so a container that goes while its break sounds does not cut the sound short.
      m_bSoundAcquired = false;
    }
  }
  m_iBreakOrder = ++g_iContainerBreakCounter;
  if (GetCollisionMesh()) {
    UpdateNavFootprint(true);
    ClearCollisionMesh();
  }
  RemoveFromWorld();
  m_iState = CONTAINER_BREAKING;
  if (ShowBroken()) {
    OnTransformChanged();
    WorldUpdateObject(this);
  }
  // What lay inside on the ground, belonging to no character, is seen now.
  SceneWorld_c* world = g_pSceneWorld;
  const uint32_t mask = ItemClassMask();
  if (world && mask) {
    D3DXVECTOR4 centre;
    GetCenter(&centre);
    BoundingSphere_t sphere;
    sphere.centre = centre;
    sphere.radius = GetRadius();
    SceneObject_c* found[kContainerItemsShown];
    const int32_t count = world->FindObjectsInSphere(sphere, found, kContainerItemsShown, mask);
    for (int32_t i = 0; i < count; ++i) {
      auto* item = dynamic_cast<hxItem_c*>(found[i]);
      if (item && item->m_iOwnerId == -1) item->SetHiddenInContainer(false);
    }
  }
  return true;
}

// A name set on the container wins over the row's. An effect spawned after the break is not filed
// as idle, so RemoveIdleEffects does not end it.
void hxContainer_c::SpawnEffect() {
  const char* name = m_EffectName.Get();
  if (!name[0]) {
    const ContainerEffect_t* row = ContainerEffectFind(m_Name.Get());
    name = row ? row->m_szGameEffect.Get() : "";
  }
  if (!name[0]) return;
  SceneFx_c* effect = SceneFxNewAttached(name, this, 0.0, nullptr, 0);
  // The intact container's effect goes when it breaks.
  if (effect && m_iState == CONTAINER_INTACT) AddIdleEffect(effect);
}

void hxContainer_c::Update(double timeStep) {
  // Spawns once, on the update that carries the timer across the delay; after that this test
  // fails. With delay 0.1 and steps of 0.05 the timer goes from -0.001 to 0.049, 0.099 and 0.149,
  // so the third update spawns. The negative start lets a delay of 0 work too.
  if (!m_bLifetimeEffect && m_iState != CONTAINER_INTACT && m_dEffectTimer < m_dEffectDelay) {
    m_dEffectTimer += timeStep;
    if (m_dEffectTimer >= m_dEffectDelay) SpawnEffect();
  }
  switch (m_iState) {
    case CONTAINER_INTACT:
      if (m_bLifetimeEffect && !m_bLifetimeEffectStarted) {
        m_bLifetimeEffectStarted = true;
        SpawnEffect();
      }
      break;
    case CONTAINER_BREAKING:
      // Without an animation the container turns to debris on its first update after the break;
      // with one it waits here until Advance reports the end.
      if (m_pAnimation) {
        const bool playing = m_pAnimation->Advance(timeStep);
        if (m_pInstance) m_pInstance->UpdatePalette(m_pAnimation);
        if (playing) break;
      }
      m_iState = CONTAINER_DEBRIS;
      m_dStayLeft = m_dStayTime;
      break;
    case CONTAINER_DEBRIS:
      // The wait is counted in breaks, not seconds: the container with break number 3 starts to
      // fade once the counter reaches 19.
      if (m_iBreakOrder + kDebrisKept <= g_iContainerBreakCounter) {
        FadeBetween(1.0f, 0.0f, m_dFadeTime);
        m_dStayLeft = 0.0;
        m_iState = CONTAINER_FADING;
      }
      break;
    case CONTAINER_FADING: {
      const bool running = UpdateFade(timeStep);
      // Passed on before the state changes, so the last step of the fade reaches the mesh too.
      if (m_pInstance) m_pInstance->SetAlpha(m_fOpacity);
      if (!running) m_iState = CONTAINER_GONE;
      break;
    }
    default:
      // Reached on the update after the fade ends. The flag test avoids deleting a container that
      // has already been removed.
      if (!(m_uFlags & SCENE_OBJECT_REMOVED)) WorldDeleteObject(this);
      break;
  }
}

void hxContainer_c::UpdateNavFootprint(bool viaBuilding) {
  ++m_iFootprintUpdates;
  AddToNavGridLayer4(viaBuilding);
}

void hxContainer_c::RemoveFromWorld() { RemoveCollision(); }

// The loop takes the head of the list each time and relies on the returned node being unlinked
// from it.
void hxContainer_c::DetachSounds() {
  while (m_pAttachedEmitters) SceneAttachNodeReturn(SceneAttachNodeFromObjectLink(m_pAttachedEmitters));
}

hxContainer_c* hxContainer::Spawn(const char* name, bool registerCollision) {
  String256_c base;
  // For "maps/crate.hxs" the base is "crate", which gives "crate.hxs", "crate_crack.hxa",
  // "crate_crack.bsa" and "collision_crate.cms".
  PathGetBaseName(name ? name : "", base);
  char file[300];
  std::snprintf(file, sizeof(file), "%s.hxs", base.Get());
  MeshInstance_c* intact = MeshInstanceCreate(file, 0);
  if (!intact) {
    Warning("Can't spawn container in cause of static mesh \"%s\" creation error in hxContainer::Spawn()",
            file);
    return nullptr;
  }
  std::snprintf(file, sizeof(file), "%s_crack.hxa", base.Get());
  MeshInstance_c* crack = MeshInstanceCreate(file, 0);
  if (!crack) {
    Warning("Can't spawn container in cause of anim mesh \"%s\" creation error in hxContainer::Spawn()",
            file);
    // The intact mesh goes with the container that is not made.
    intact->Release();
    return nullptr;
  }
  std::snprintf(file, sizeof(file), "%s_crack.bsa", base.Get());
  Animation_c* animation = AnimationCreate(file);
  if (!animation)
    Warning("Can't spawn animation instance for container\n\tAnimCreateInstanse (\"%s\") failed.", file);
  // Made once both meshes are at hand, so the failures above have at most one mesh instance to
  // release. From here the container owns the parts.
  auto* container = new hxContainer_c(intact);
  container->SetName(base.Get());
  container->SetBroken(crack, animation);
  std::snprintf(file, sizeof(file), "collision_%s.cms", base.Get());
  if (FileExists(file)) container->SetCollisionMesh(file, registerCollision);
  return container;
}
