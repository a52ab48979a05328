// hxContainer.h -- a container of the map on the client (the object class "hx_container"): a mesh
// that breaks, its idle effects, the broken mesh and animation that take its place, the debris
// that waits until sixteen newer containers have broken and then fades out, and the break that
// shows what lay inside.
//
// States: 0 intact, 1 breaking (the animation plays), 2 debris waiting, 3 fading out, 4 deleted by
// its world. The container holds a reference on each idle effect and owns its broken mesh instance
// and animation until they take the current ones' place, which they do once. It keeps its own copy
// of the sound of its "container_effects.csv" row, whose samples it holds while it lives (and
// leaves loaded for the sound of its break), so that a reload of the table leaves it whole. The
// client's container table files it by id; it leaves the table when it goes. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "scene/SceneMeshObject.h"

class Animation_c;
class NPC_c;

// The breaks seen on this client; the first break is number 1.
extern int32_t g_iContainerBreakCounter;

// The container states.
enum hxContainerState_t : int32_t {
  CONTAINER_INTACT = 0,
  CONTAINER_BREAKING = 1,
  CONTAINER_DEBRIS = 2,
  CONTAINER_FADING = 3,
  CONTAINER_GONE = 4,
};

class hxContainer_c : public SceneAnimMesh_c {
 public:
  // Debris waits until this many later breaks have happened.
  static constexpr int32_t kDebrisKept = 16;

  // Takes over the instance; the class "hx_container", render flag word 2.
  explicit hxContainer_c(MeshInstance_c* instance);
  // Releases the idle effects, the broken parts it still holds and its sound's samples, and leaves
  // the container table.
  ~hxContainer_c() override;

  // The mesh base name, the key of its "container_effects.csv" row: the row's sound is copied and
  // its samples acquired (those of an earlier name released).
  void SetName(const char* name);
  using SceneAnimMesh_c::GetName;
  const char* GetName() const { return m_Name.Get(); }
  const char* GetSoundName() const { return m_SoundName.Get(); }

  void SetAnimationFps(float fps);
  virtual void SetFadeTime(double seconds) { m_dFadeTime = seconds; }
  virtual void SetStayTime(double seconds) { m_dStayTime = seconds; }
  virtual void SetEffectDelay(double seconds) { m_dEffectDelay = seconds; }
  // Null or empty: the row's effect is spawned.
  void SetEffectName(const char* name);

  // The container holds the effect (a reference of its own is taken).
  void AddIdleEffect(SceneObject_c* effect);
  // Each idle effect deleted from the current world and released; the chain is empty after, so
  // nothing is released twice.
  void RemoveIdleEffects();
  int32_t GetIdleEffectCount() const { return m_IdleEffects.Count(); }

  // The scene effect in the container's "BOSS_CONTAINER" effect slot, when it has one, deleted
  // from the current world (the effect's end clears the slot).
  void RemoveBossEffect();

  // Takes over the broken mesh instance and animation (either may be null), releasing earlier
  // ones.
  void SetBroken(MeshInstance_c* instance, Animation_c* animation);
  MeshInstance_c* GetBrokenInstance() const { return m_pBrokenInstance; }
  // The broken mesh takes the current one's place at the current transform (the current instance
  // released) and the broken animation is set on it at the container's speed, to play once from
  // its first frame; the container holds neither afterwards. False, nothing changed, without a
  // broken mesh.
  bool ShowBroken();

  // The break, told by the server: the idle effects go (on a repeat too); an intact container then
  // loses its boss effect, tells the breaker (null for none), plays its sound, takes the next break
  // number, gives up its collision mesh (its footprint refreshed first), shows its broken mesh and
  // the unowned ground items inside, and starts breaking. False when it was broken already.
  bool Break(NPC_c* breaker);

  // The effect's delay after the break, the lifetime effect of an intact container, the breaking
  // animation, the debris' wait for sixteen later breaks, the fade and, at its end, the deletion.
  void Update(double timeStep) override;

  // The container's footprint on the navigation grid refreshed (through its building when asked
  // and it has one).
  void UpdateNavFootprint(bool viaBuilding);
  // The container's entry in the collision world is given up.
  void RemoveFromWorld();
  // The sounds that follow the container stop following it.
  void DetachSounds();

  Serializer_c* GetSerializer() override;
  // The stored form: the label, the mesh base name (reading with a null object spawns the
  // container of that name, without collision registration; a name that spawns none is the
  // stream's error), the id, the state, the five times, the animation speed, the effect name and
  // the highlight, then the animated mesh's part. The break order, the lifetime effect's flags and
  // the broken parts are not stored: a read container has those its spawn gave it. An id below -1,
  // a state outside 0..4 or a time or speed that is no finite number is the stream's error.
  static void Serialize(Serializeable_c& stream, hxContainer_c*& object);

  int32_t m_iId = -1;
  int32_t m_iState = CONTAINER_INTACT;
  double m_dFadeTime = 5.0;
  double m_dStayTime = 10.0;
  double m_dStayLeft = 0.0;
  double m_dEffectDelay = 0.1;
  double m_dEffectTimer = -0.001;
  float m_fAnimFps = 30.0f;
  String_T<64> m_EffectName;
  int32_t m_iBreakOrder = 0;
  bool m_bLifetimeEffect = false;
  bool m_bLifetimeEffectStarted = false;
  bool m_bHighlight = false;
  int32_t m_iFootprintUpdates = 0;

 private:
  // The named effect, else the row's, attached to the container; nothing without either.
  void SpawnEffect();
  // The row's samples given back.
  void ReleaseSound();

  String_T<256> m_Name;
  String_T<256> m_SoundName;
  bool m_bSoundAcquired = false;
  GrowArray_T<SceneObject_c*, 4> m_IdleEffects;
  MeshInstance_c* m_pBrokenInstance = nullptr;
  Animation_c* m_pBrokenAnimation = nullptr;
};

namespace hxContainer {
// A container of the mesh base name (folder and extension of the argument dropped): the intact
// mesh base + ".hxs", the broken mesh base + "_crack.hxa", the breaking animation base +
// "_crack.bsa" (without it the container breaks at once) and, when the file exists, the collision
// mesh "collision_" + base + ".cms" (registered with the collision world when asked). Null, with
// a warning and nothing kept, when either mesh cannot be had. Not in any world yet.
hxContainer_c* Spawn(const char* name, bool registerCollision);
}  // namespace hxContainer
