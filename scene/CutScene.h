// CutScene.h -- cut scenes: scene templates and movies defined by console scripts, the running
// scene a movie's scene action makes of a template, and the store's play state.
//
// A template (the "scene_" commands) names a camera track, the animated meshes and the locators
// of one staged shot; a movie (the "movie_" commands) orders scene actions and script events on
// its time line. The store owns every template, movie and prefetched scene until "cs" or
// CutSceneReset. Executing a scene action makes the running scene: its camera track plays, one
// locator per locator entry and one cut mesh per mesh entry enter the current world placed by
// the cut-scene root, and the scene's sound plays in 2D. Nothing here advances a movie: a driver
// moves the play state's clock and runs the actions whose time has come. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/PointerArray.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/CameraTrack.h"

class Animation_c;
class FMSound_c;
class SceneCutMesh_c;
class SceneLocator_c;
struct CameraView_t;

struct CutSceneMeshEntry_t {
  char m_szMesh[256];
  char m_szAnimation[256];
  char m_szTag[32];
  uint8_t m_bRootBone;
};

struct CutSceneLocatorEntry_t {
  char m_szName[256];
  char m_szTrack[256];
};

struct CutSceneTemplate_t {
  char m_szName[256] = {};
  char m_szTrack[256] = {};
  GrowArray_T<CutSceneMeshEntry_t, 4> m_Meshes;
  GrowArray_T<CutSceneLocatorEntry_t, 4> m_Locators;
  float m_fDuration = 0.0f;
  float m_fTimeOffset = 0.0f;
  // The origin's scaling-rotation-translation operands; the scenes are placed by the cut-scene
  // root of the current world.
  D3DXVECTOR4 m_vScalingCentre{0, 0, 0, 1};
  D3DXQUATERNION m_qScalingRotation{0, 0, 0, 1};
  D3DXVECTOR4 m_vScale{1, 1, 1, 1};
  D3DXVECTOR4 m_vRotationCentre{0, 0, 0, 1};
  D3DXQUATERNION m_qRotation{0, 0, 0, 1};
  D3DXVECTOR4 m_vTranslation{0, 0, 0, 1};
  bool m_bFreeze = false;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

class CutAction_c {
 public:
  CutAction_c(double time, const char* name);
  virtual ~CutAction_c() = default;
  virtual void Execute() = 0;
  virtual void Prefetch() {}
  virtual void Release() {}

  double m_dTime;
  char m_szName[256];

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// The name is a template's.
class CutAction_Scene_c : public CutAction_c {
 public:
  using CutAction_c::CutAction_c;
  // Destroys the running scene and starts this one, taking the camera and switching occluder
  // fading off when no scene ran; plays "<scene>_.ogg", else "<scene>.ogg", when it exists.
  void Execute() override;
  // Creates the scene without starting it, once, into the prefetched scenes.
  void Prefetch() override;
  void Release() override;
};

// The name is a generated script function's.
class CutAction_Event_c : public CutAction_c {
 public:
  using CutAction_c::CutAction_c;
  void Execute() override;
};

struct CutMovie_t {
  char m_szName[256] = {};
  char m_szPrefetchTag[256] = {};
  GrowArray_T<CutAction_c*, 16> m_Actions;  // by time; equal times in the order added
  GrowArray_T<int32_t, 8> m_SkipLabels;
  ~CutMovie_t();

  // Inserted after every action of the same or an earlier time.
  void AddAction(CutAction_c* action);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

class CutScene_c {
 public:
  // A scene of the template: started, its objects enter the world; otherwise they are only
  // kept. Null, with a warning, for an unknown template or a camera track that cannot be had.
  static CutScene_c* Create(const char* templateName, bool start);
  // Its objects leave the world and are released, and so are the kept animations.
  void Destroy();

  CameraTrack_c m_Track;
  GrowArray_T<SceneLocator_c*, 4> m_Locators;
  GrowArray_T<SceneCutMesh_c*, 4> m_Meshes;
  GrowArray_T<Animation_c*, 4> m_Animations;  // of a scene kept for later
  bool m_bStarted = false;
  bool m_bInWorld = false;  // started while a world was current
  CutSceneTemplate_t* m_pTemplate = nullptr;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// What a movie driver moves and what the stop puts back.
struct CutScenePlayState_t {
  CutMovie_t* m_pMovie = nullptr;
  double m_dClock = 0.0;
  int32_t m_iActionIndex = 0;  // the next action to run
  CutScene_c* m_pScene = nullptr;
  bool m_bHoldsView = false;  // a scene action took the camera lock and the occluder switch
  bool m_bKeptOccluderFading = true;
  CameraView_t* m_pCameraToken = nullptr;
  float m_fVolume = 1.0f;
  GrowArray_T<FMSound_c*, 8> m_Sounds;
};
CutScenePlayState_t* CutSceneGetPlayState();

// The script callback: compiles a text (false when it does not compile) and runs a function by
// name. Nothing fills it.
struct CutSceneScript_t {
  bool (*m_pfnCompile)(const char* text);
  void (*m_pfnRun)(const char* function);
};
extern CutSceneScript_t g_CutSceneScript;

// Plays the file as a mixer sound made from the template record, at once at the volume and
// pitch; its index in the play state's sounds, or -1 with a warning.
int CutSceneSndPlay2d(const char* file, const char* templateName, float volume, float pitch);
void CutSceneSetSoundTemplate(const char* name);
// Stops the running movie: its prefetched scenes released unless it has a prefetch tag, its last
// action run when it stopped short of it, its sounds, tagged objects and scene gone, the play
// state back to rest, the occluder fading and the camera given back.
void CutSceneStop();
// Stops, then frees every template, movie and prefetched scene.
void CutSceneReset();
// Registers the "scene_", "movie_", "cs", "csnc" and "csdd" commands.
void CutSceneRegisterCommands();

CutSceneTemplate_t* CutSceneFindTemplate(const char* name);
CutMovie_t* CutSceneFindMovie(const char* name);
CutScene_c* CutSceneFindPrefetched(const char* name);
// The template and the movie being defined, or null.
CutSceneTemplate_t* CutSceneGetCurrentTemplate();
CutMovie_t* CutSceneGetCurrentMovie();
// The switches of "csnc" and "csdd".
bool CutSceneNoCamera();
bool CutSceneDebugDraw();
