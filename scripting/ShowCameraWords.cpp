// ShowCameraWords.cpp -- the "Show" words of cameras, fades and control: a named scene camera, a
// camera track bound to a character or standing at a place, the player camera pointed, the
// screen faded, a character watched and the controls taken for a while.
#include "scripting/ShowWords.h"

#include <cmath>

#include "characters/NPC.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "core/CurrentWorld.h"
#include "net/GameClient.h"
#include "objects/PlaceTags.h"
#include "scene/SceneCamera.h"
#include "scripting/ScriptLinks.h"
#include "scripting/ShowWordFrame.h"

namespace {
int ShowCameraView(lua_State* state) {
  ShowWord_c w(state);
  SceneCamera_c* camera = w.Is("s") ? SceneCameraFind(w.Text<256>(1).Get()) : nullptr;
  if (!camera) {
    w.Error("ClientScriptSystem_c::CameraView: error");
    return w.Push(false);
  }
  camera->Activate();
  return w.Push(true);
}

int ShowCameraPrecache(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("s")) {
    w.Error("Show.CameraPrecache: args error");
    return w.Push(false);
  }
  const String_T<256> name = w.Text<256>(1);
  const bool loaded = CameraTrackPrefetch(name.Get());
  if (!loaded) w.Error("Show.CameraPrecache (%s): CameraTrackPrefetch failed", name.Get());
  return w.Push(loaded);
}

// Whether the arguments are a camera track's: the first of the kind, then texts up to the
// fourth and flags for the fifth and sixth, 2 to 6 in all.
bool IsTrackForm(const ShowWord_c& w, char first) {
  const int n = w.Count();
  if (n < 2 || n > 6 || !w.IsAt(1, first)) return false;
  for (int i = 2; i <= n; ++i)
    if (!w.IsAt(i, i <= 4 ? 's' : 'b')) return false;
  return true;
}

// The camera made for the track, in its world; null when none can be made. The place, when
// given, is where it stands before it enters the world.
SceneCameraTrack_c* MakeTrackCamera(const ShowWord_c& w, const D3DXVECTOR4* place) {
  if (!g_ScriptLinks.m_pfnCameraTrackCreate) return nullptr;
  const String_T<256> track = w.Text<256>(2);
  const int32_t mode = w.Count() >= 4 ? SceneCameraParseMode(w.TextAt(4)) : SCENE_CAMERA_SINGLE;
  SceneCameraTrack_c* camera = g_ScriptLinks.m_pfnCameraTrackCreate(track.Get(), track.Get(), mode);
  if (!camera) return nullptr;
  if (place) camera->PlaceAt(*place);
  // The world keeps the reference: a camera whose track fails to load stays there, idle.
  WorldAddObject(camera);
  return camera;
}

// Look-at name, the start at time 0, the two flags, the activation.
void StartTrackCamera(const ShowWord_c& w, SceneCameraTrack_c* camera) {
  if (w.Count() >= 3 && g_ScriptLinks.m_pfnCameraTrackSetLookAt)
    g_ScriptLinks.m_pfnCameraTrackSetLookAt(camera, w.TextAt(3));
  camera->m_Track.Rewind();
  camera->m_Track.Play();
  const bool pause = w.Count() >= 5 && w.Bool(5);
  const bool bars = w.Count() < 6 || w.Bool(6);
  if (g_ScriptLinks.m_pfnCameraTrackSetFlags) g_ScriptLinks.m_pfnCameraTrackSetFlags(camera, pause, bars);
  camera->Activate();
}

bool CameraTrackOnCharacter(const ShowWord_c& w) {
  if (!IsTrackForm(w, 'c')) return false;
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("Show.CameraTrack: invalid character");
    return false;
  }
  SceneCameraTrack_c* camera = MakeTrackCamera(w, nullptr);
  if (!camera) return false;
  const String_T<256> track = w.Text<256>(2);
  if (!camera->m_Track.SetTrack(track.Get())) {
    w.Error("Show.CameraTrack: LoadTrack (%s) failed", track.Get());
    return false;
  }
  StartTrackCamera(w, camera);
  camera->BindObject(character);
  return true;
}

bool CameraTrackAtPlace(const ShowWord_c& w) {
  if (!IsTrackForm(w, 's')) return false;
  D3DXVECTOR4 at;
  if (!PlaceTagGetRandom(w.Text<32>(1).Get(), &at)) return false;
  SceneCameraTrack_c* camera = MakeTrackCamera(w, &at);
  if (!camera || !camera->m_Track.SetTrack(w.Text<256>(2).Get())) return false;
  StartTrackCamera(w, camera);
  return true;
}

int ShowCameraTrack(lua_State* state) {
  ShowWord_c w(state);
  if (CameraTrackOnCharacter(w) || CameraTrackAtPlace(w)) return w.Push(true);
  w.Error("ClientScriptSystem_c::CameraTrack error");
  return w.Push(false);
}

int ShowCameraOrient(lua_State* state) {
  ShowWord_c w(state);
  NPC_c* character =
      w.Count() >= 1 && w.IsAt(1, 'c') && (w.Count() < 2 || w.IsAt(2, 'b')) ? w.Character(1) : nullptr;
  if (!character) {
    w.Error("Show.Show_CameraOrient: error");
    return w.Push(false);
  }
  // A character of the player's own kind gets the camera; any other the party's active one.
  PlayerCameraFocus(dynamic_cast<Player_c*>(character) ? character : nullptr);
  if (w.Count() == 2 && w.Bool(2)) PlayerCameraResetYaw();
  return w.Push(true);
}

// The seconds of a timed form: a finite number, 0 for less.
bool Seconds(const ShowWord_c& w, int index, double* seconds) {
  if (!w.Finite(index)) return false;
  *seconds = std::fmax(w.Number(index), 0.0f);
  return true;
}

void SetControl(bool on, double delay) {
  if (g_ScriptLinks.m_pfnControlSwitch) g_ScriptLinks.m_pfnControlSwitch(on, delay);
}

void Watch(NPC_c* character, bool on, double delay) {
  if (g_ScriptLinks.m_pfnWatchCharacter) g_ScriptLinks.m_pfnWatchCharacter(character, on, delay);
}

int ShowWatchCharacter(lua_State* state) {
  ShowWord_c w(state);
  NPC_c* character = w.Is("cb") || w.Is("cn") ? w.Character(1) : nullptr;
  double seconds = 0.0;
  if (!character || (w.IsAt(2, 'n') && !Seconds(w, 2, &seconds))) {
    w.Error("Show.WatchCharacter: error");
    return w.Push(false);
  }
  if (w.IsAt(2, 'b')) {
    Watch(character, w.Bool(2), 0.0);
    SetControl(true, 0.0);
    return w.Push(true);
  }
  Watch(character, true, 0.0);
  Watch(character, false, seconds);
  SetControl(true, 0.0);
  SetControl(false, seconds);
  return w.Push(true);
}

int ShowTakeControl(lua_State* state) {
  ShowWord_c w(state);
  double seconds = 0.0;
  if (!(w.Is("b") || (w.Is("n") && Seconds(w, 1, &seconds)))) {
    w.Error("Show.TakeControl: args error");
    return w.Push(false);
  }
  if (w.IsAt(1, 'b')) {
    SetControl(w.Bool(1), 0.0);
    return w.Push(true);
  }
  SetControl(true, 0.0);
  SetControl(false, seconds);
  return w.Push(true);
}

int ShowScreenFade(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  double values[3] = {1.0, 2.0, 1.0};
  if (n >= 1 && n <= 3) {
    for (int i = 0; i < 3; ++i) {
      if (i < n && !w.Finite(i + 1)) {
        w.Error("Show.ScreenFade: error");
        return w.Push(false);
      }
      values[i] = i < n ? w.Number(i + 1) : 0.0;
    }
  }
  if (g_GameClientHooks.m_pfnScreenFade) g_GameClientHooks.m_pfnScreenFade(values[0], values[1], values[2]);
  return w.Push(true);
}
}  // namespace

const luaL_Reg g_ShowCameraWords[] = {
    {"CameraView", ShowCameraView},         {"CameraPrecache", ShowCameraPrecache},
    {"CameraTrack", ShowCameraTrack},       {"CameraOrient", ShowCameraOrient},
    {"WatchCharacter", ShowWatchCharacter}, {"TakeControl", ShowTakeControl},
    {"ScreenFade", ShowScreenFade},         {nullptr, nullptr},
};
