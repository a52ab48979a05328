// GameCamera.cpp -- the game's part of the camera views and tracks: controls, fades, cinema bars,
// the play screen and the end event.
#include "level/GameCamera.h"

#include <cstring>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "input/ModuleInput.h"
#include "level/LevelLinks.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/TesselAnimatedActor.h"
#include "scripting/ClientScriptSystem.h"

bool g_bGameCameraSequence = false;

namespace {

constexpr const char* kPlayerCamera = "playercamera";

// The fade targets and colours the scene keeps for its game kinds: the targets of the shot's
// fade-in, the start, the end and the shot's fade-out (by the scene's defaults 0, 1, 0, 1: clear
// while the shot shows, dark while the game view goes and comes), then the two colours as their
// bits (black by default).
enum FadeSlot_e {
  FADE_IN = 0,
  FADE_START = 1,
  FADE_END = 2,
  FADE_OUT = 3,
  FADE_COLOUR_A = 4,
  FADE_COLOUR_B = 5
};

uint32_t FadeColour(const SceneCamera_c* camera, int32_t slot) {
  uint32_t colour;
  std::memcpy(&colour, &camera->m_afFade[slot], sizeof(colour));
  return colour;
}

void FadeTo(const SceneCamera_c* camera, int32_t colourSlot, int32_t targetSlot, double time) {
  ScreenFadeTo(FadeColour(camera, colourSlot), camera->m_afFade[targetSlot], time);
}

// Whether the mode leaves the cinema bars alone at the fade-in (modes 1 and 2) or at the fade-out
// and skip (modes 2 and 3).
bool BarsAtFadeIn(int32_t mode) { return mode != SCENE_CAMERA_TRAILING && mode != SCENE_CAMERA_MIDDLE; }
bool BarsAtFadeOut(int32_t mode) { return mode != SCENE_CAMERA_MIDDLE && mode != SCENE_CAMERA_LEADING; }

void SendCheat(uint32_t id, uint8_t unlimitedChi) {
  NPC_c* active = PartyGetActiveCharacter();
  if (!active || !g_pGameClient) return;
  NetMsgCheat_t cheat = {};
  cheat.m_uId = id;
  cheat.m_iCharacter = NPC_c::IdOf(active);
  cheat.m_bGodMode = 1;
  cheat.m_bUnlimitedChi = unlimitedChi;
  cheat.m_bImmortality = 1;
  g_pGameClient->SendMessage(&cheat);
}

// Every tracked object let go (the list's references dropped).
void EmptyTrackedObjects() {
  while (TrackedObjectNode_t* node = TrackedObjectListHead()) TrackedObjectListRemove(node->m_pObject);
}

// The start of a sequence, for a view (track null) and a track alike.
void SequenceStart(SceneCamera_c* camera, hxCameraTrack_c* track, double time) {
  g_bGameCameraSequence = true;
  if (track && g_LevelLinks.m_pfnSetControlsSequence) g_LevelLinks.m_pfnSetControlsSequence(true);
  // The controls taken: a pausing track first pauses the game, and a refused pause leaves them.
  const bool paused = !track || !track->m_bPauseGame || !g_LevelLinks.m_pfnGamePause ||
                      g_LevelLinks.m_pfnGamePause(true, "hxCameraTrack_c::GameFadeOutStart");
  if (paused && g_LevelLinks.m_pfnSetInputBlock) g_LevelLinks.m_pfnSetInputBlock(true);
  FadeTo(camera, FADE_COLOUR_A, FADE_START, time);
  if (track) SendCheat(NET_MSG_CHEAT_ON, 0);
  if (g_LevelLinks.m_pfnPlayScreenSequenceBegin) g_LevelLinks.m_pfnPlayScreenSequenceBegin();
  if (!track) return;
  // The track's owner, when it is an actor, is what the buildings follow while it flies.
  if (dynamic_cast<TesselAnimatedActor_c*>(camera->m_pBound)) {
    EmptyTrackedObjects();
    TrackedObjectListAdd(camera->m_pBound);
  }
  if (Camera_c* player = CameraLock(kPlayerCamera)) {
    if (auto* look = dynamic_cast<CamCtl_LookAtPlayer_c*>(player->GetController())) {
      track->m_afSavedLook[0] = look->m_Yaw.m_fValue;
      track->m_afSavedLook[1] = look->m_Pitch.m_fValue;
      track->m_afSavedLook[2] = look->m_Distance.m_fValue;
      look->GetTargetPoint(track->m_afSavedTarget);
      track->m_bSaved = true;
    }
    CameraUnlock(player);
  }
}

// The end of a sequence: the end event, then, unless the mode keeps them for the next camera, the
// controls back.
void SequenceEnd(SceneCamera_c* camera, hxCameraTrack_c* track, char* endEvent) {
  CameraFireEndEvent(endEvent);
  if (camera->m_iMode == SCENE_CAMERA_MIDDLE || camera->m_iMode == SCENE_CAMERA_LEADING) return;
  g_bGameCameraSequence = false;
  const bool released = !track || !track->m_bPauseGame || !g_LevelLinks.m_pfnGamePause ||
                        g_LevelLinks.m_pfnGamePause(false, "hxCameraTrack_c::GameFadeInEnd");
  if (released && g_LevelLinks.m_pfnSetInputBlock &&
      (!g_LevelLinks.m_pfnInputBlockCount || g_LevelLinks.m_pfnInputBlockCount() > 0))
    g_LevelLinks.m_pfnSetInputBlock(false);
  if (track) {
    if (g_LevelLinks.m_pfnSetControlsSequence) g_LevelLinks.m_pfnSetControlsSequence(false);
    SendCheat(NET_MSG_CHEAT_OFF, 1);
  }
  if (g_LevelLinks.m_pfnPlayScreenSequenceEnd) g_LevelLinks.m_pfnPlayScreenSequenceEnd();
  if (track) {
    EmptyTrackedObjects();
    for (int32_t i = 0; i < PartyCount(); ++i)
      if (NPC_c* member = PartyMember(i); member && !member->m_bDugIn) TrackedObjectListAdd(member);
  }
}

// The player camera's look and target as they were when the track began.
void RestorePlayerCamera(const hxCameraTrack_c* track) {
  if (!track->m_bSaved) return;
  Camera_c* player = CameraLock(kPlayerCamera);
  if (!player) return;
  if (auto* spectator = dynamic_cast<mqCamCtl_Spectator_c*>(player->GetController())) {
    FadeValue* values[3] = {&spectator->m_Yaw, &spectator->m_Pitch, &spectator->m_Distance};
    for (int32_t i = 0; i < 3; ++i) {
      values[i]->m_fValue = values[i]->m_fTarget = track->m_afSavedLook[i];
      values[i]->m_fRate = 0.0f;
      values[i]->m_dTimeLeft = 0.0;
    }
    const float* t = track->m_afSavedTarget;
    spectator->SetTargetPoint(D3DXVECTOR4(t[0], t[1], t[2], t[3]));
  }
  CameraUnlock(player);
}

// Escape released (its event value 1) or a first or second mouse button event this frame.
bool SkipAsked() {
  if (g_pKeyboard)
    if (const uint16_t* events = g_pKeyboard->GetKeyEvents())
      for (int32_t i = 0; i < InputDeviceKeyboard_c::kMaxEvents && events[i]; ++i)
        if (events[i] == 1) return true;
  return g_pMouse && (g_pMouse->HasButtonEvent(1) || g_pMouse->HasButtonEvent(2));
}

}  // namespace

void CameraFireEndEvent(char* endEvent) {
  if (!endEvent || !endEvent[0]) return;
  char name[32];
  std::strncpy(name, endEvent, sizeof(name) - 1);
  name[sizeof(name) - 1] = 0;
  endEvent[0] = 0;
  if (!g_pGameClient) return;
  if (auto* scripts = dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts))
    scripts->GenerateEvent(name, nullptr);
}

// ---- Views --------------------------------------------------------------------------------------

hxCameraView_c::hxCameraView_c(const char* name, const CameraView_t& view, float duration, int32_t mode)
    : SceneCameraView_c(name, view, duration, 0.5, mode) {}

hxCameraView_c::~hxCameraView_c() {
  if (GetState() != SCENE_CAMERA_IDLE) Stop(true);
}

void hxCameraView_c::GameFadeOutStart(double time) { SequenceStart(this, nullptr, time); }

void hxCameraView_c::SceneFadeInStart(double time) {
  FadeTo(this, FADE_COLOUR_A, FADE_IN, time);
  if (BarsAtFadeIn(m_iMode)) LetterboxShow(kCameraCinemaBars, time);
}

void hxCameraView_c::SceneFadeOutStart(double time) {
  FadeTo(this, FADE_COLOUR_B, FADE_OUT, time);
  if (BarsAtFadeOut(m_iMode)) LetterboxShow(0.0f, time);
}

void hxCameraView_c::Aborted() {
  FadeTo(this, FADE_COLOUR_B, FADE_END, 0.0);
  if (BarsAtFadeOut(m_iMode)) LetterboxShow(0.0f, 0.0);
}

void hxCameraView_c::GameFadeInStart(double time) { FadeTo(this, FADE_COLOUR_B, FADE_END, time); }

void hxCameraView_c::GameFadeInEnd() { SequenceEnd(this, nullptr, m_szEndEvent); }

void hxCameraView_c::Frame(double) {
  if (GetState() != SCENE_CAMERA_IDLE && SkipAsked()) Stop(true);
}

// ---- Tracks -------------------------------------------------------------------------------------

hxCameraTrack_c::hxCameraTrack_c(const char* name, const char* track, int32_t mode)
    : SceneCameraTrack_c(name, track, 0.5, mode) {
  // A flight of the game plays its track once: a looping one would never give the picture back.
  m_Track.SetLoop(false);
}

hxCameraTrack_c::~hxCameraTrack_c() {
  if (GetState() != SCENE_CAMERA_IDLE) Stop(true);
}

void hxCameraTrack_c::GameFadeOutStart(double time) { SequenceStart(this, this, time); }

void hxCameraTrack_c::SceneFadeInStart(double time) {
  FadeTo(this, FADE_COLOUR_A, FADE_IN, time);
  if (m_bCinemaBars && BarsAtFadeIn(m_iMode)) LetterboxShow(kCameraCinemaBars, time);
}

void hxCameraTrack_c::SceneFadeOutStart(double time) {
  FadeTo(this, FADE_COLOUR_B, FADE_OUT, time);
  if (m_bCinemaBars && BarsAtFadeOut(m_iMode)) LetterboxShow(0.0f, time);
}

void hxCameraTrack_c::Aborted() {
  FadeTo(this, FADE_COLOUR_B, FADE_END, 0.0);
  if (m_bCinemaBars && BarsAtFadeOut(m_iMode)) LetterboxShow(0.0f, 0.0);
}

void hxCameraTrack_c::GameFadeInStart(double time) { FadeTo(this, FADE_COLOUR_B, FADE_END, time); }

void hxCameraTrack_c::GameFadeInEnd() {
  SequenceEnd(this, this, m_szEndEvent);
  RestorePlayerCamera(this);
  // The track's last act: it leaves its world, which may release it.
  WorldDeleteObject(this);
}
