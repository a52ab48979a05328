// SceneCamera.cpp -- the scene cameras' table, their state machine and the class "camera".
#include "scene/SceneCamera.h"

#include <cstring>

#include "core/HashTable.h"
#include "core/Report.h"
#include "core/StrNoCase.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneCameraState.h"

namespace {
// Keyed by the camera's name; each camera enters itself in its constructor, and a name that is
// already there stays with its first holder.
StringHash_T<4096, SceneCamera_c> g_SceneCameras;
SceneObjectClass_c* g_pCameraClass = nullptr;

// The registry lookup serves while no class object has set the pointer.
SceneObjectClass_c* CameraClass() {
  return g_pCameraClass ? g_pCameraClass : g_SceneObjectClasses.GetClass("camera");
}

// The delay phase comes before the shot in "single" and "leading"; the after phase follows it in
// "single" and "trailing".
bool HasDelay(int32_t mode) { return mode != SCENE_CAMERA_TRAILING && mode != SCENE_CAMERA_MIDDLE; }
bool HasAfter(int32_t mode) { return mode != SCENE_CAMERA_MIDDLE && mode != SCENE_CAMERA_LEADING; }
}  // namespace

int32_t SceneCameraParseMode(const char* text) {
  if (!text) return SCENE_CAMERA_SINGLE;
  // The index found is returned as the mode, so the order must match SceneCameraMode_e.
  const char* names[] = {"single", "trailing", "middle", "leading"};
  for (int32_t i = 0; i < 4; ++i)
    if (StrEqualNoCase(text, names[i])) return i;
  return SCENE_CAMERA_SINGLE;
}

SceneCamera_c::SceneCamera_c(const char* name, double time, int32_t mode)
    : SceneSpotlitObject_c(CameraClass()),
      m_dFadeInTime(time),
      m_dFadeOutTime(time),
      m_dAfterTime(time),
      m_dDelay(time),
      m_afFade{0.0f, 1.0f, 0.0f, 1.0f, -1.7014118e38f, -1.7014118e38f},
      m_iMode(mode) {
  std::memset(m_szName, 0, sizeof(m_szName));
  // At most 255 characters are copied, which leaves the zero terminator from the memset. A longer
  // name is cut, and the cut form is what gets registered.
  if (name) std::strncpy(m_szName, name, sizeof(m_szName) - 1);
  if (g_SceneCameras.Insert(this, m_szName) == HASH_INSERTED)
    m_bRegistered = 1;
  else
    Warning("Can't add scene camera '%s'", m_szName);
}

SceneCamera_c::~SceneCamera_c() {
  // The record is given back directly, not through GiveViewBack: the derived part is already gone
  // here, and Stop() is pure virtual in this class.
  if (m_bHoldsView) CameraUnfreeze(m_pView);
  if (m_iState != SCENE_CAMERA_IDLE) SceneCameraSetActive(false);
  if (m_bRegistered) {
    // The entry is compared with this camera, so a namesake's entry is left alone.
    auto* entry = g_SceneCameras.Find(m_szName);
    if (entry && entry->m_pValue == this) g_SceneCameras.Remove(entry);
  }
  ReleaseBound();
}

Serializer_c* SceneCamera_c::GetSerializer() { FatalError("SceneCamera_c can't be serialized"); }

void SceneCamera_c::ReleaseBound() {
  if (m_pBound) m_pBound->Release();
  m_pBound = nullptr;
}

void SceneCamera_c::BindObject(SceneObject_c* object) {
  // The new reference is taken before the old one is released, so that binding the same object
  // again can't drop its last reference in between.
  if (object) object->AddRef();
  ReleaseBound();
  m_pBound = object;
  if (object) {
    const D3DXMATRIX& m = object->GetTransform();
    PlaceAt(D3DXVECTOR4(m._41, m._42, m._43, 1.0f));
  }
}

void SceneCamera_c::Enter(int32_t state) {
  // The active count moves only when the idle boundary is crossed: delay to fade-in changes
  // nothing, so a whole sequence counts once.
  if ((m_iState == SCENE_CAMERA_IDLE) != (state == SCENE_CAMERA_IDLE))
    SceneCameraSetActive(state != SCENE_CAMERA_IDLE);
  m_iState = state;
}

void SceneCamera_c::TakeView() {
  if (m_bHoldsView) return;
  m_pView = CameraFreeze();
  if (!m_pView) return;
  m_bHoldsView = 1;
  // A refused start returns the record at once, and the sequence goes on without a shot.
  if (!Start()) {
    CameraUnfreeze(m_pView);
    m_pView = nullptr;
    m_bHoldsView = 0;
  }
}

void SceneCamera_c::GiveViewBack() {
  // The shot is stopped while m_pView is still valid; if it refuses, the record stays held.
  if (!m_bHoldsView || !Stop()) return;
  CameraUnfreeze(m_pView);
  m_pView = nullptr;
  m_bHoldsView = 0;
}

void SceneCamera_c::Finish() {
  if (m_iState != SCENE_CAMERA_AFTER) GiveViewBack();
  Enter(SCENE_CAMERA_IDLE);
  GameFadeInEnd();
}

bool SceneCamera_c::Activate() {
  if (m_iState != SCENE_CAMERA_IDLE) return false;
  Enter(SCENE_CAMERA_DELAY);
  m_bFinishRequested = 0;
  // Every mode passes through the delay state; without a delay its time is 0, so the next update
  // leaves it.
  if (HasDelay(m_iMode)) {
    m_dTimeLeft = m_dDelay;
    GameFadeOutStart(m_dDelay);
  } else {
    m_dTimeLeft = 0.0;
  }
  return true;
}

bool SceneCamera_c::Stop(bool immediately) {
  if (!immediately) {
    // Before the play state only the flag is set, and the end of the fade-in then gives play a
    // time of 0.
    if (m_iState == SCENE_CAMERA_PLAYING) m_dTimeLeft = 0.0;
    m_bFinishRequested = 1;
    return true;
  }
  if (m_iState == SCENE_CAMERA_IDLE) return false;
  // The hook runs before the state changes, so it can still read which phase was interrupted.
  Aborted();
  if (m_iState != SCENE_CAMERA_AFTER) GiveViewBack();
  Enter(SCENE_CAMERA_IDLE);
  GameFadeInEnd();
  return true;
}

void SceneCamera_c::UpdateInList(double dt) {
  if (m_iState == SCENE_CAMERA_IDLE) return;
  // The game's check of the frame (a skip) may end the sequence.
  Frame(dt);
  // Checked again because Frame may have stopped the sequence.
  if (m_iState == SCENE_CAMERA_IDLE) return;
  // A shot with nothing to show ends its phase now, so without a record fade-in, play and fade-out
  // take one update each.
  if (m_iState >= SCENE_CAMERA_FADE_IN && m_iState <= SCENE_CAMERA_FADE_OUT && !Advance(dt))
    m_dTimeLeft = 0.0;
  // Takes off at most what is left: a step of 0.1 with 0.03 left gives exactly 0, and the excess
  // isn't carried into the next state.
  m_dTimeLeft -= dt < m_dTimeLeft ? dt : m_dTimeLeft;
  if (m_dTimeLeft > 0.0) return;
  switch (m_iState) {
    case SCENE_CAMERA_DELAY:
      TakeView();
      m_dTimeLeft = m_dFadeInTime;
      Enter(SCENE_CAMERA_FADE_IN);
      SceneFadeInStart(m_dFadeInTime);
      break;
    case SCENE_CAMERA_FADE_IN: {
      // With a duration of 10 and all times 1, play lasts 10 - (1 + 1) = 8; a duration below 2
      // gives 0.
      const double play = GetDuration() - (m_dAfterTime + m_dFadeOutTime);
      m_dTimeLeft = m_bFinishRequested ? 0.0 : (play > 0.0 ? play : 0.0);
      Enter(SCENE_CAMERA_PLAYING);
      break;
    }
    case SCENE_CAMERA_PLAYING:
      m_dTimeLeft = m_dFadeOutTime;
      Enter(SCENE_CAMERA_FADE_OUT);
      SceneFadeOutStart(m_dFadeOutTime);
      break;
    case SCENE_CAMERA_FADE_OUT:
      if (!HasAfter(m_iMode)) {
        Finish();
        break;
      }
      // The record goes back before the hook starts the fade, since that fade shows the game's own
      // view.
      GiveViewBack();
      m_dTimeLeft = m_dAfterTime;
      Enter(SCENE_CAMERA_AFTER);
      GameFadeInStart(m_dAfterTime);
      break;
    default:
      Finish();
      break;
  }
}

SceneCamera_c* SceneCameraFind(const char* name) { return name ? g_SceneCameras.Get(name) : nullptr; }

void SceneCameraStopAll(bool immediately) {
  for (auto* entry = g_SceneCameras.First(); entry; entry = g_SceneCameras.Next(entry))
    entry->m_pValue->Stop(immediately);
}

SceneObjectClass_Camera_c::SceneObjectClass_Camera_c(int index, ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("camera", index, registry) {
  m_uFlags = 0x6958;
  g_pCameraClass = this;
}

SceneObjectClass_Camera_c::~SceneObjectClass_Camera_c() {
  g_SceneCameras.Clear();
  if (g_pCameraClass == this) g_pCameraClass = nullptr;
}
