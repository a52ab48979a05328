// CutSceneCommands.cpp -- the console commands that define scene templates and movies, and "cs",
// "csnc" and "csdd".
#include <cstdio>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/Report.h"
#include "core/String.h"
#include "scene/CameraTrack.h"
#include "scene/CutScene.h"
#include "scene/CutScene_local.h"

namespace {

// Copies the text into a buffer of the size, cut to fit.
template <size_t N>
void CopyText(char (&out)[N], const char* text) {
  StringCopyCut(out, text);
}

// Arguments 0 to 2 are the axis, which need not have unit length, and argument 3 is the angle in
// radians. A zero axis has no direction and gives the identity rotation.
D3DXQUATERNION AxisAngle(const ConArgs_c& args) {
  const D3DXVECTOR4 axis = args.GetVector3(0);
  D3DXVECTOR3 unit(axis.x, axis.y, axis.z);
  D3DXQUATERNION q(0, 0, 0, 1);
  if (D3DXVec3Length(&unit) > 0.0f) D3DXQuaternionRotationAxis(&q, &unit, args.GetFloat(3));
  return q;
}

void SceneNew(const ConArgs_c& args) {
  CutSceneStore_t& store = g_CutScenes;
  // Cleared before anything can fail: after a rejected scene_new the following scene commands
  // warn, rather than change the template defined before it.
  store.m_pTemplate = nullptr;
  auto* scene = new CutSceneTemplate_t;
  CopyText(scene->m_szName, args.GetString(0));
  CopyText(scene->m_szTrack, args.GetString(1));
  // Each template starts with the root bone flag on and no tag, so nothing left pending from the
  // previous one reaches its first mesh.
  store.m_bSceneRootBone = store.m_bPendingRootBone = 1;
  store.m_szPendingTag[0] = '\0';
  // A second template of the same name is refused and the first one stays, unlike movie_new, which
  // replaces the old movie.
  const int result = store.m_Templates.Insert(scene, scene->m_szName);
  if (result != HASH_INSERTED) {
    Warning("scene_new : can't add template '%s' to hash. %s", scene->m_szName,
            result == HASH_KEY_PRESENT ? "duplicate" : "overflow");
    // Comes after the warning, which still reads the name.
    delete scene;
    return;
  }
  store.m_pTemplate = scene;
}

// The setters from here on use m_pTemplate unchecked; ConCmd_CutScene_c::Execute has already
// refused the call when it is null. The duration is what movie_scene_rel adds to find the scene's
// end.
void SceneTime(const ConArgs_c& args) { g_CutScenes.m_pTemplate->m_fDuration = args.GetFloat(0); }
// Added to the movie clock when the scene starts; it does not shift the time of the action itself.
void SceneTimeOffset(const ConArgs_c& args) { g_CutScenes.m_pTemplate->m_fTimeOffset = args.GetFloat(0); }
void SceneScalingCenter(const ConArgs_c& args) {
  g_CutScenes.m_pTemplate->m_vScalingCentre = args.GetVector3(0);
}
void SceneScalingRotation(const ConArgs_c& args) {
  g_CutScenes.m_pTemplate->m_qScalingRotation = AxisAngle(args);
}
void SceneScale(const ConArgs_c& args) { g_CutScenes.m_pTemplate->m_vScale = args.GetVector3(0); }
void SceneRotationCenter(const ConArgs_c& args) {
  g_CutScenes.m_pTemplate->m_vRotationCentre = args.GetVector3(0);
}
void SceneRotate(const ConArgs_c& args) { g_CutScenes.m_pTemplate->m_qRotation = AxisAngle(args); }
void SceneTranslate(const ConArgs_c& args) { g_CutScenes.m_pTemplate->m_vTranslation = args.GetVector3(0); }
// Can only switch on. A template not frozen is one for which the command was not given.
void SceneFreeze(const ConArgs_c&) { g_CutScenes.m_pTemplate->m_bFreeze = true; }

// Takes the pending tag and root bone flag, then puts both back to the scene's defaults, so they
// apply to one mesh. After "scene_rba 0" and "scene_mesh_rba 1", the next mesh gets 1 and the one
// after it 0.
void SceneMesh(const ConArgs_c& args) {
  CutSceneStore_t& store = g_CutScenes;
  CutSceneMeshEntry_t entry{};
  CopyText(entry.m_szMesh, args.GetString(0));
  CopyText(entry.m_szAnimation, args.GetString(1));
  CopyText(entry.m_szTag, store.m_szPendingTag);
  entry.m_bRootBone = store.m_bPendingRootBone;
  store.m_pTemplate->m_Meshes.Push(entry);
  store.m_szPendingTag[0] = '\0';
  store.m_bPendingRootBone = store.m_bSceneRootBone;
}

// Has to come before its scene_mesh. CutScene_c::Create skips entries that have a tag.
void SceneMeshTag(const ConArgs_c& args) { CopyText(g_CutScenes.m_szPendingTag, args.GetString(0)); }

// Sets the pending flag too, or the very next mesh would still use the old default. Meshes already
// listed keep theirs.
void SceneRba(const ConArgs_c& args) {
  g_CutScenes.m_bSceneRootBone = g_CutScenes.m_bPendingRootBone = args.GetBool(0) ? 1 : 0;
}

void SceneMeshRba(const ConArgs_c& args) { g_CutScenes.m_bPendingRootBone = args.GetBool(0) ? 1 : 0; }

// Names are not compared here; a name used twice shows up as a warning when the scene starts.
void SceneLocator(const ConArgs_c& args) {
  CutSceneLocatorEntry_t entry{};
  CopyText(entry.m_szName, args.GetString(0));
  CopyText(entry.m_szTrack, args.GetString(1));
  g_CutScenes.m_pTemplate->m_Locators.Push(entry);
}

void MovieNew(const ConArgs_c& args) {
  CutSceneStore_t& store = g_CutScenes;
  // The old movie deleted below may be the very one being defined, so the pointer is dropped
  // before that, and it stays null if the insert fails.
  store.m_pMovie = nullptr;
  // Relative times of a new movie count from 0 until its first movie_scene_rel.
  store.m_dRelativeStart = store.m_dRelativeEnd = 0.0;
  // Restarting is fine because the function name contains the movie's name: the first event of
  // "intro" is CutSceneEvent_intro_0, and defining "intro" again produces the same names.
  store.m_iEventCounter = 0;
  store.m_bPendingSkipLabel = false;
  auto* movie = new CutMovie_t;
  CopyText(movie->m_szName, args.GetString(0));
  if (CutMovie_t* old = store.m_Movies.Get(movie->m_szName)) {
    // A running movie has to be stopped before it is deleted, since CutSceneStop still walks its
    // actions and reads its name.
    if (CutSceneGetPlayState()->m_pMovie == old) CutSceneStop();
    store.m_Movies.Remove(movie->m_szName);
    delete old;
  }
  const int result = store.m_Movies.Insert(movie, movie->m_szName);
  if (result != HASH_INSERTED) {
    Warning("CutSceneCmd_MovieNew : can't add movie '%s' to hash. %s", movie->m_szName,
            result == HASH_KEY_PRESENT ? "duplicate" : "overflow");
    delete movie;
    return;
  }
  store.m_pMovie = movie;
}

// Besides storing the tag, this changes how the movie ends: with a tag that is not empty,
// CutSceneStop leaves its prefetched scenes in the store.
void MoviePrefetchTag(const ConArgs_c& args) {
  if (!g_CutScenes.m_pMovie) {
    Warning("movie_prefetch : no movie defined yet!");
    return;
  }
  CopyText(g_CutScenes.m_pMovie->m_szPrefetchTag, args.GetString(0));
}

// The callers have checked that a movie is being defined. The movie takes ownership of the action.
void AddAction(CutAction_c* action) {
  CutSceneStore_t& store = g_CutScenes;
  store.m_pMovie->AddAction(action);
  if (!store.m_bPendingSkipLabel) return;
  // The label marks the list's last action, whatever place the new one took.
  store.m_pMovie->m_SkipLabels.Push(store.m_pMovie->m_Actions.Count() - 1);
  // One label marks one action, and several movie_skip_label commands in a row count as one.
  store.m_bPendingSkipLabel = false;
}

// t from the start of the last relatively placed scene, or before its end when negative.
double RelativeTime(double t, const char* origin) {
  // With the last relative scene at 10 and lasting 4, the bases are 10 and 14: t = 2 gives 12, t =
  // -1 gives 13, and t = -20 gives -6, which is raised to 0 with a warning. Zero counts from the
  // start.
  const double base = t >= 0.0 ? g_CutScenes.m_dRelativeStart : g_CutScenes.m_dRelativeEnd;
  const double time = t + base;
  if (time >= 0.0) return time;
  Warning("%s : negative absolute time (%f-%f=%f). clamped to 0.", origin, base, -t, time);
  return 0.0;
}

// Shared by movie_scene and movie_scene_rel. Only the relative form moves the two bases, so an
// absolute scene placed in between does not disturb a chain of relative ones.
void MovieSceneAt(double time, const char* name, bool relative) {
  CutSceneStore_t& store = g_CutScenes;
  if (!store.m_pMovie) {
    Warning("CutScene_MovieScene : no movie defined yet!");
    return;
  }
  if (relative) time = RelativeTime(time, "CutSceneCmd_MovieScene");
  const CutSceneTemplate_t* scene = CutSceneFindTemplate(name);
  if (!scene) Warning("CutSceneCmd_MovieScene : no template for scene '%s'. movie is fucked up", name);
  // The action is added even for an unknown template. Names are looked up again when it runs, so a
  // template defined later still works.
  AddAction(new CutAction_Scene_c(time, name));
  if (!relative) return;
  // The time is absolute by now. An unknown template counts as lasting 0, which puts start and end
  // at the same place.
  store.m_dRelativeStart = time;
  store.m_dRelativeEnd = time + (scene ? scene->m_fDuration : 0.0f);
}

// A relative event is measured from the last relative scene but leaves the bases as they are, so
// several events can refer to the same scene.
void MovieEventAt(double time, const char* text, bool relative) {
  CutSceneStore_t& store = g_CutScenes;
  const char* origin = relative ? "movie_event_rel" : "movie_event";
  if (!store.m_pMovie) {
    Warning("CutSceneCmd_MovieEvent : no movie defined yet!");
    return;
  }
  if (relative) time = RelativeTime(time, "CutSceneCmd_MovieEvent");
  // Room for the longest movie name and counter: a cut name could be another event's.
  char function[320];
  std::snprintf(function, sizeof(function), "CutSceneEvent_%s_%d", store.m_pMovie->m_szName,
                store.m_iEventCounter++);
  // Added before compiling, so the event keeps its place on the time line even when there is no
  // callback or the text does not compile.
  AddAction(new CutAction_Event_c(time, function));
  if (!g_CutSceneScript.m_pfnCompile) {
    Warning("%s : no run lua callback", origin);
    return;
  }
  String_T<4096> source;
  source.Format("function %s\n%s\nend\n", function, text);
  if (!g_CutSceneScript.m_pfnCompile(source)) Warning("%s : can't compile lua function:\n%s", origin, text);
}

void MovieScene(const ConArgs_c& args) { MovieSceneAt(args.GetFloat(0), args.GetString(1), false); }
void MovieSceneRel(const ConArgs_c& args) { MovieSceneAt(args.GetFloat(0), args.GetString(1), true); }
void MovieEvent(const ConArgs_c& args) { MovieEventAt(args.GetFloat(0), args.GetString(1), false); }
void MovieEventRel(const ConArgs_c& args) { MovieEventAt(args.GetFloat(0), args.GetString(1), true); }
// Takes effect with the next scene or event added. A movie_new in between discards it.
void MovieSkipLabel(const ConArgs_c&) { g_CutScenes.m_bPendingSkipLabel = true; }

void Reload(const ConArgs_c&) {
  // The running scene has to go while the camera tracks still exist, so this cannot be left to
  // CutSceneReset. The second stop made there finds the play state at rest.
  CutSceneStop();
  // The tracks go first: a prefetched scene's player then unlocks a record the store already let
  // go, which lives until that last unlock.
  CameraTrackFreeAll();
  CutSceneReset();
  // The store must be empty by now: scene_new refuses names it already has, so leftover templates
  // would win over the edited ones.
  ConsoleCommandCall("exec", "_autoexec.cs");
}

// Read when a scene action takes the view. A camera already frozen stays so until the stop.
void NoCamera(const ConArgs_c& args) { g_CutScenes.m_bNoCamera = args.GetBool(0); }
void DebugDraw(const ConArgs_c& args) { g_CutScenes.m_bDebugDraw = args.GetBool(0); }

using CutSceneCmd_t = void (*)(const ConArgs_c& args);

// A cut-scene command; the scene commands need a template being defined.
class ConCmd_CutScene_c : public ConsoleCommand_c {
 public:
  // The flag defaults to false, so commands that can run without a template leave it out of the
  // table.
  ConCmd_CutScene_c(const char* name, const char* signature, const char* help, CutSceneCmd_t run,
                    bool needsTemplate = false)
      : ConsoleCommand_c(name, signature), m_pfnRun(run), m_bNeedsTemplate(needsTemplate) {
    m_pHelp = help;
  }
  // The one place where the need for a template is checked; a new command that uses m_pTemplate
  // must set the flag in the table.
  void Execute(const ConArgs_c& args, bool&) override {
    if (m_bNeedsTemplate && !g_CutScenes.m_pTemplate) {
      Warning("%s : no scene defined yet!", GetName());
      return;
    }
    m_pfnRun(args);
  }

 private:
  CutSceneCmd_t m_pfnRun;
  bool m_bNeedsTemplate;
};

// A signature has one letter per argument, s for text and n for a number, and must match the
// indices its function reads: "nnnn" covers the axis at 0 to 2 and the angle at 3. The movie
// commands don't set the flag, as those that need a movie test for it themselves.
ConCmd_CutScene_c g_aCommands[] = {
    {"scene_new", "ss", "declare new scene with specified camera", SceneNew},
    {"scene_time", "n", "scene time duration", SceneTime, true},
    {"scene_time_offset", "n", "scene time offset", SceneTimeOffset, true},
    {"scene_scaling_center", "nnn", "scene origin scaling center", SceneScalingCenter, true},
    {"scene_scaling_rotation", "nnnn", "scene origin scaling rotation", SceneScalingRotation, true},
    {"scene_scale", "nnn", "scene origin scale", SceneScale, true},
    {"scene_rotation_center", "nnn", "scene origin rotation center", SceneRotationCenter, true},
    {"scene_rotate", "nnnn", "scene origin rotate", SceneRotate, true},
    {"scene_translate", "nnn", "scene origin translation", SceneTranslate, true},
    {"scene_freeze", "", "scene freeze", SceneFreeze, true},
    {"scene_mesh", "ss", "scene actor animated mesh", SceneMesh, true},
    {"scene_mesh_tag", "s", "scene mesh tag", SceneMeshTag, true},
    {"scene_rba", "n", "use rba for all scene meshes", SceneRba, true},
    {"scene_mesh_rba", "n", "use rba for mesh", SceneMeshRba, true},
    {"scene_locator", "ss", "scene locator transformation matrix", SceneLocator, true},
    {"movie_new", "s", "declare new movie", MovieNew},
    {"movie_prefetch_tag", "s", "prefetch movie on map load", MoviePrefetchTag},
    {"movie_scene", "ns", "show scene at specified time", MovieScene},
    {"movie_event", "ns", "fire event at specified time", MovieEvent},
    {"movie_scene_rel", "ns", "show scene at specified relative time", MovieSceneRel},
    {"movie_event_rel", "ns", "fire event at specified relative time", MovieEventRel},
    {"movie_skip_label", "", "movie skip label", MovieSkipLabel},
    {"cs", "", "reload cut scenes", Reload},
    {"csnc", "n", "play cutscenes w/o camera tracks", NoCamera},
    {"csdd", "n", "show/hide cutscenes debug draw", DebugDraw},
};

}  // namespace

void CutSceneRegisterCommands() {
  // The loop variable must be a reference: the address passed on is then that of the table's own
  // entry, which lives as long as the program, and not of a copy gone after each turn.
  for (ConCmd_CutScene_c& command : g_aCommands) ConsoleCommand_c::Register(&command, true);
}
