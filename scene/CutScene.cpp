// CutScene.cpp -- the cut-scene store: templates, movies, the running and prefetched scenes, the
// actions, the scene sounds and the stop.
#include "scene/CutScene.h"

#include <cstdio>
#include <cstring>

#include "core/CurrentWorld.h"
#include "core/CutSceneRoot.h"
#include "core/FileSystem.h"
#include "core/HashTable.h"
#include "core/Report.h"
#include "core/String.h"
#include "scene/Animation.h"
#include "scene/CameraRegistry.h"
#include "scene/CutSceneObjects.h"
#include "scene/CutScene_local.h"
#include "scene/MeshInstance.h"
#include "scene/SceneLightWorld.h"
#include "scene/SceneWorld.h"
#include "scene/TesselMeshClasses.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundTables.h"

// Templates, movies, prefetched scenes and the running scene's locators live here, filled by the
// console commands. CutSceneReset empties it.
CutSceneStore_t g_CutScenes;
// Both callbacks start null and are tested before use, so event actions do nothing until someone
// sets them.
CutSceneScript_t g_CutSceneScript = {nullptr, nullptr};

namespace {

// What is playing now, apart from what is defined in g_CutScenes. CutSceneStop returns it to rest,
// and the driver reaches it through CutSceneGetPlayState.
CutScenePlayState_t g_Play;

// Objects the scene made: into the world, which takes the creator's reference, and the scene's
// list holds one of its own; without a world the list keeps the creator's.
void EnterWorld(SceneObject_c* object) {
  // The object then keeps one reference, the creator's, which LeaveWorld's Release drops. With a
  // world there are two, and the AddRef below supplies the one the list gives back.
  if (!g_pSceneWorld) return;
  WorldAddObject(object);
  object->AddRef();
}

void LeaveWorld(SceneObject_c* object, bool inWorld) {
  // An object that already carries the removed flag is not deleted from the world a second time;
  // it just loses the list's reference. The current world is tested again because it may be gone
  // since the scene started.
  if (inWorld && g_pSceneWorld && !(object->m_uFlags & SCENE_OBJECT_REMOVED))
    WorldDeleteObject(object);
  else
    object->m_uFlags |= SCENE_OBJECT_REMOVED;
  object->Release();
}

// The list is emptied even without a mixer, so indices handed out by CutSceneSndPlay2d are void
// after this.
void ReleaseSounds() {
  SoundMixer_c* mixer = GetSoundMixer();
  for (FMSound_c* sound : g_Play.m_Sounds)
    if (mixer) mixer->ReleaseSound(sound);
  g_Play.m_Sounds.Free();
}

}  // namespace

CutScenePlayState_t* CutSceneGetPlayState() { return &g_Play; }

CutAction_c::CutAction_c(double time, const char* name) : m_dTime(time) {
  // A null name becomes an empty one, and a name over 255 characters is cut.
  std::snprintf(m_szName, sizeof(m_szName), "%s", name ? name : "");
}

// The movie owns its actions from AddAction on; deleting it deletes them.
CutMovie_t::~CutMovie_t() {
  for (CutAction_c* action : m_Actions) delete action;
}

// Searches from the end and steps over later actions only, so equal times keep their order. Adding
// time 2 to 1, 2, 2, 5 stops at place 3; the push makes room, 5 moves to place 4 and the list
// reads 1, 2, 2, 2, 5.
void CutMovie_t::AddAction(CutAction_c* action) {
  int at = m_Actions.Count();
  while (at > 0 && m_Actions[at - 1]->m_dTime > action->m_dTime) --at;
  m_Actions.Push(action);
  for (int i = m_Actions.Count() - 1; i > at; --i) m_Actions[i] = m_Actions[i - 1];
  m_Actions[at] = action;
}

CutSceneTemplate_t* CutSceneFindTemplate(const char* name) { return g_CutScenes.m_Templates.Get(name); }
CutMovie_t* CutSceneFindMovie(const char* name) { return g_CutScenes.m_Movies.Get(name); }
CutScene_c* CutSceneFindPrefetched(const char* name) { return g_CutScenes.m_Prefetched.Get(name); }
CutSceneTemplate_t* CutSceneGetCurrentTemplate() { return g_CutScenes.m_pTemplate; }
CutMovie_t* CutSceneGetCurrentMovie() { return g_CutScenes.m_pMovie; }
bool CutSceneNoCamera() { return g_CutScenes.m_bNoCamera; }
bool CutSceneDebugDraw() { return g_CutScenes.m_bDebugDraw; }

void CutSceneSetSoundTemplate(const char* name) {
  std::snprintf(g_CutScenes.m_szSoundTemplate, sizeof(g_CutScenes.m_szSoundTemplate), "%s", name ? name : "");
}

// Builds in three steps: camera track, locators, meshes. A missing track fails the whole scene,
// while a locator or mesh that can't be made is skipped with a warning and the rest still appears.
CutScene_c* CutScene_c::Create(const char* templateName, bool start) {
  CutSceneTemplate_t* source = CutSceneFindTemplate(templateName);
  if (!source) {
    Warning("CutScene_c::Create : Can't create scene from unexisting template '%s'", templateName);
    return nullptr;
  }
  auto* scene = new CutScene_c;
  scene->m_pTemplate = source;
  if (!scene->m_Track.SetTrack(source->m_szTrack)) {
    Warning("CutScene_c::Create : Can't load camera track '%s'", source->m_szTrack);
    // m_bStarted is still false here, so Destroy leaves the shared locator table alone.
    scene->Destroy();
    return nullptr;
  }
  scene->m_Track.Rewind();
  scene->m_Track.SetLoop(true);
  scene->m_Track.Play();
  scene->m_bStarted = start;
  // Remembers whether there was a world at the start. Destroy passes it to LeaveWorld, so objects
  // that never entered a world are not deleted from a later one.
  scene->m_bInWorld = start && g_pSceneWorld;
  D3DXMATRIX root;
  CutSceneRootTransform(&root);

  for (const CutSceneLocatorEntry_t& entry : source->m_Locators) {
    auto* locator = new SceneLocator_c;
    if (!locator->SetTrack(entry.m_szTrack)) {
      Warning("CutScene_c::Create : Can't load locator animation '%s'", entry.m_szTrack);
      locator->Release();
      continue;
    }
    if (start) {
      // Only a started scene publishes its locators by name. When a name is already in the table
      // the first locator keeps it and this one is dropped, before it enters the world or the
      // scene's list.
      const int result = g_CutScenes.m_Locators.Insert(locator, entry.m_szName);
      if (result != HASH_INSERTED) {
        Warning("CutScene_c::Create : Can't add locator '%s' to hash. %s", entry.m_szName,
                result == HASH_TABLE_FULL ? "overflow" : "duplicate");
        locator->Release();
        continue;
      }
      EnterWorld(locator);
      locator->Rewind();
      locator->SetLoop(true);
      locator->Play();
    }
    scene->m_Locators.Push(locator);
  }

  for (const CutSceneMeshEntry_t& entry : source->m_Meshes) {
    // Tags name variants of a scene; no variant is ever chosen.
    if (entry.m_szTag[0]) continue;
    MeshInstance_c* instance = MeshInstanceCreate(entry.m_szMesh, 0);
    if (!instance) {
      Warning("CutScene_c::Create : Can't spawn mesh '%s'", entry.m_szMesh);
      continue;
    }
    auto* mesh = new SceneCutMesh_c(instance, entry.m_bRootBone != 0);
    // A name without a known animation kind is not even tried; it ends in the same warning as a
    // failed load.
    Animation_c* animation =
        AnimationNameHasKind(entry.m_szAnimation) ? AnimationCreate(entry.m_szAnimation) : nullptr;
    if (!animation) {
      Warning("CutScene_c::Create : Can't create anim '%s' instance", entry.m_szAnimation);
      // The mesh is in no list and no world yet, so the creator's reference is the one to drop.
      mesh->Release();
      continue;
    }
    scene->m_Meshes.Push(mesh);
    if (!start) {
      // An unstarted scene doesn't attach the animation to its mesh, so it keeps it in its own
      // list for Destroy.
      scene->m_Animations.Push(animation);
      continue;
    }
    EnterWorld(mesh);
    // The cast gives null without a world or with another kind of world, and the mesh then goes
    // untagged.
    if (auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld)) world->AddTag(mesh, entry.m_szMesh);
    mesh->SetTransform(root);
    if (!mesh->SetAnimation(animation, source->m_bFreeze ? 0.0f : 30.0f, false)) {
      Warning("CutScene_c::Create : animation '%s' does not fit for mesh '%s'", entry.m_szAnimation,
              entry.m_szMesh);
      continue;
    }
    animation->SetPlaybackMode(ANIM_PLAY_LOOP);
    animation->SetFrame(0.0f);
    if (entry.m_bRootBone) animation->SetMotionFlags(ANIM_MOTION_NO_ROOT_TRANSLATION);
  }
  // Moves the movie clock, not the scene: with an offset of 0.5, a scene started at clock 10
  // leaves it at 10.5. Prefetching must not do this, hence the test.
  if (start) g_Play.m_dClock += source->m_fTimeOffset;
  return scene;
}

// Serves half-built scenes as well, since empty lists are simply passed over. The scene deletes
// itself, so the caller's pointer is dead afterwards.
void CutScene_c::Destroy() {
  for (SceneLocator_c* locator : m_Locators) LeaveWorld(locator, m_bInWorld);
  for (SceneCutMesh_c* mesh : m_Meshes) LeaveWorld(mesh, m_bInWorld);
  for (Animation_c* animation : m_Animations) animation->Destroy();
  // Clears every name, not just this scene's. That is why a running scene has to be destroyed
  // before the next one is created.
  if (m_bStarted) g_CutScenes.m_Locators.Clear();
  m_Locators.Free();
  m_Meshes.Free();
  m_Animations.Free();
  m_Track.Release();
  delete this;
}

void CutAction_Scene_c::Execute() {
  // Both tests matter. If an earlier Create failed there is no scene but the view is still held,
  // and taking it again would overwrite the kept occluder setting with the false set here.
  if (!g_Play.m_pScene && !g_Play.m_bHoldsView) {
    g_Play.m_bKeptOccluderFading = SetOccluderFading(false);
    if (!g_CutScenes.m_bNoCamera) g_Play.m_pCameraToken = CameraFreeze();
    g_Play.m_bHoldsView = true;
  }
  if (g_Play.m_pScene) {
    // Goes before Create: destroying the old scene afterwards would wipe the new one's locators
    // from the table.
    g_Play.m_pScene->Destroy();
    g_Play.m_pScene = nullptr;
  }
  g_Play.m_pScene = CutScene_c::Create(m_szName, true);
  // Ample room: a name has at most 255 characters, and the longer form adds five and the
  // terminator, 261 in all.
  char file[300];
  std::snprintf(file, sizeof(file), "%s_%s.ogg", m_szName, "");
  if (!FileExists(file)) std::snprintf(file, sizeof(file), "%s.ogg", m_szName);
  if (FileExists(file)) CutSceneSndPlay2d(file, g_CutScenes.m_szSoundTemplate, g_Play.m_fVolume, 1.0f);
}

// Repeated calls are harmless, as a scene already in the table is kept. Execute does not take this
// scene over; it creates its own.
void CutAction_Scene_c::Prefetch() {
  if (CutSceneFindPrefetched(m_szName)) return;
  CutScene_c* scene = CutScene_c::Create(m_szName, false);
  if (!scene) return;
  if (g_CutScenes.m_Prefetched.Insert(scene, scene->m_pTemplate->m_szName) != HASH_INSERTED) {
    Warning("CutAction_Scene_c::Prefetch : can't add scene '%s' to hash. overflow?", m_szName);
    scene->Destroy();
  }
}

void CutAction_Scene_c::Release() {
  CutScene_c* scene = CutSceneFindPrefetched(m_szName);
  if (!scene) return;
  // Taken out of the table first, so no lookup can find a scene that is being destroyed.
  g_CutScenes.m_Prefetched.Remove(m_szName);
  scene->Destroy();
}

void CutAction_Event_c::Execute() {
  if (g_CutSceneScript.m_pfnRun) g_CutSceneScript.m_pfnRun(m_szName);
}

// Needs a current movie, because CutSceneStop is what releases the sounds collected here. The name
// must be that of a template record, from which a record for the file is found or made.
int CutSceneSndPlay2d(const char* file, const char* templateName, float volume, float pitch) {
  if (!g_Play.m_pMovie) {
    Warning("CutSceneSndPlay2d : no cutscene to play sound '%s'", file);
    return -1;
  }
  SoundInfoTable_c* templ = SoundInfoFind(templateName);
  if (!templ) {
    Warning("CutSceneSndPlay2d : no sound info found for [%s]", templateName);
    return -1;
  }
  if (!SoundInfoIsTemplate(templ)) {
    Warning("CutSceneSndPlay2d : trying to spawn a non-template sound [%s]", templateName);
    return -1;
  }
  SoundInfoTable_c* record = SoundInfoGetOrInstantiate(templ, file);
  if (!record) return -1;
  if (record->GetSlot() && record->GetSlot()->Is3D()) {
    Warning("CutSceneSndPlay2d : trying to spawn a 3D sound [%s]", file);
    return -1;
  }
  SoundMixer_c* mixer = GetSoundMixer();
  FMSound_c* sound = mixer ? mixer->CreateSound(record) : nullptr;
  if (!sound) return -1;
  // Volume and pitch are set before the start, so the sound is not heard at other values first.
  sound->SetVolume(volume);
  sound->SetFrequencyScale(pitch);
  mixer->StartSound(sound, false);
  return g_Play.m_Sounds.Push(sound);
}

// Runs in a fixed order: actions first, while the movie is still set, then sounds, tagged objects
// and scene, and the view last. Calling it at rest is harmless.
void CutSceneStop() {
  CutMovie_t* movie = g_Play.m_pMovie;
  if (movie) {
    if (!movie->m_szPrefetchTag[0])
      for (CutAction_c* action : movie->m_Actions) action->Release();
    // A movie cut short still shows how it ends.
    if (g_Play.m_iActionIndex < movie->m_Actions.Count())
      movie->m_Actions[movie->m_Actions.Count() - 1]->Execute();
  }
  // Follows the last action, so a sound that action just started is released as well.
  ReleaseSounds();
  if (movie)
    if (auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld))
      while (SceneTagNode_t* node = world->FindTagged(movie->m_szName)) {
        SceneSpotlitObject_c* object = node->m_pObject;
        // A failed delete would leave the node to be found again without end, so the loop gives
        // up.
        if (!object || !world->DeleteObject(object)) break;
      }
  if (g_Play.m_pScene) g_Play.m_pScene->Destroy();
  g_Play.m_pScene = nullptr;
  g_Play.m_pMovie = nullptr;
  g_Play.m_dClock = 0.0;
  g_Play.m_iActionIndex = 0;
  g_Play.m_fVolume = 1.0f;
  if (g_Play.m_bHoldsView) {
    SetOccluderFading(g_Play.m_bKeptOccluderFading);
    // Tests the token rather than the no-camera switch, which may have changed since the scene
    // action took the view.
    if (g_Play.m_pCameraToken) CameraUnfreeze(g_Play.m_pCameraToken);
    g_Play.m_pCameraToken = nullptr;
    g_Play.m_bHoldsView = false;
  }
}

void CutSceneReset() {
  // First, because stopping still runs the movie's actions, which are deleted further down.
  CutSceneStop();
  for (auto* entry = g_CutScenes.m_Prefetched.First(); entry; entry = g_CutScenes.m_Prefetched.Next(entry))
    entry->m_pValue->Destroy();
  // The loop above destroys the values but leaves the entries, so the walk stays valid; the table
  // is emptied once it is over.
  g_CutScenes.m_Prefetched.Clear();
  for (auto* entry = g_CutScenes.m_Movies.First(); entry; entry = g_CutScenes.m_Movies.Next(entry))
    delete entry->m_pValue;
  g_CutScenes.m_Movies.Clear();
  for (auto* entry = g_CutScenes.m_Templates.First(); entry; entry = g_CutScenes.m_Templates.Next(entry))
    delete entry->m_pValue;
  g_CutScenes.m_Templates.Clear();
  g_CutScenes.m_Locators.Clear();
  // The objects being defined were just deleted. With null here, later definition commands warn
  // instead of writing to freed memory.
  g_CutScenes.m_pTemplate = nullptr;
  g_CutScenes.m_pMovie = nullptr;
}
