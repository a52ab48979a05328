// ModuleGameTimeTrackers.cpp -- the timed screen effects' module, its six trackers and their
// actions.
#include "game/ModuleGameTimeTrackers.h"

#include <cmath>

#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/ScreenFade.h"
#include "characters/NPC.h"
#include "characters/PlayerCamera.h"
#include "game/Game.h"
#include "gameui/BackgroundFader.h"
#include "gameui/GameControls.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"

namespace {
// Puts off changes to the view, the input and the HUD: the Add functions queue small entries with
// a delay, and an entry's Fire carries out its change when the tracker runs it. The module's
// Update passes the elapsed time and the pause state to the whole set. That set lives on the heap
// behind g_pTrackers, which Init fills and Shutdown empties. The Add functions, Update and
// ClearTimeTrackers test the pointer first, so outside that span they do nothing.
ModuleGameTimeTrackers_c g_ModuleGameTimeTrackers;
GameTimeTrackers_c* g_pTrackers = nullptr;

// The watch's camera and its view.
constexpr const char* kWatchCamera = "watchcamera";
// A quarter of pi, which is 45 degrees in radians.
constexpr float kWatchFov = 0.7853982f;
constexpr float kWatchNearClip = 0.6f;
constexpr float kWatchFarClip = 70.0f;
constexpr float kWatchDistance = 16.0f;
constexpr float kWatchFollowDistance = 10.0f;
constexpr float kWatchLetterbox = 0.16f;
constexpr double kWatchBlendSeconds = 1.0;

// Rounds to the nearest byte: 0.25 gives 63.75 + 0.5 = 64.25, cut to 64. The two tests come first
// so that the cast only sees values that fit a byte.
uint8_t PackChannel(float channel) {
  if (channel >= 1.0f) return 255;
  // Negated on purpose: not-a-number fails every comparison, so it lands here and never reaches
  // the cast, where it would be undefined.
  if (!(channel > 0.0f)) return 0;
  return static_cast<uint8_t>(channel * 255.0f + 0.5f);
}

// The "watchcamera" with one more lock, made on first use: it follows from 10.0 and turns away
// from what hides its character as the player's view does.
Camera_c* LockWatchCamera(NPC_c* character) {
  // An existing camera comes back as it was left, with its former character or none;
  // WatchCharacter then gives it the new one.
  if (Camera_c* camera = CameraLock(kWatchCamera)) return camera;
  auto* controller = new hxCamCtl_LookAtPlayer_c(character);
  controller->SetCallback(CameraViewBlocked);
  controller->m_fResetDistance = kWatchDistance;
  // Both limits are the same value, so the distance has no range to vary in.
  controller->SetDistanceLimits(kWatchFollowDistance, kWatchFollowDistance);
  controller->m_dInputHold = 0.0;
  auto* camera = new Camera_c(kWatchCamera);
  camera->SetFov(kWatchFov, 0.0);
  camera->SetClipPlanes(kWatchNearClip, kWatchFarClip);
  camera->SetController(controller);
  if (!CameraAdd(camera)) return nullptr;
  // Locked by name like a camera found at the top, so the caller owes one CameraUnlock on either
  // path.
  return CameraLock(kWatchCamera);
}

// Letterbox and camera change over the same second, so bars and view move together. When a watch
// begins, the camera is placed before the switch, so the blend heads for the character's present
// position.
void WatchCharacter(NPC_c* character, bool on) {
  if (!on) {
    LetterboxShow(0.0f, kWatchBlendSeconds);
    CameraSwitchTo("playercamera", kWatchBlendSeconds);
    // The watch ends: the camera forgets its character, which may go before a next watch.
    if (Camera_c* camera = CameraFind(kWatchCamera))
      if (auto* controller = dynamic_cast<CamCtl_LookAtPlayer_c*>(camera->GetController()))
        controller->SetPlayer(nullptr);
    return;
  }
  LetterboxShow(kWatchLetterbox, kWatchBlendSeconds);
  Camera_c* camera = LockWatchCamera(character);
  // Without a camera, or with a controller of another type, the placing below is skipped; a camera
  // that exists is still switched to.
  auto* controller = camera ? dynamic_cast<CamCtl_LookAtPlayer_c*>(camera->GetController()) : nullptr;
  if (controller && character) {
    controller->SetPlayer(character);
    // The eye at once behind the character along the way it faces, the view on the character.
    const D3DXMATRIX& at = character->GetTransform();
    // The matrix's third row is the character's forward axis. Its height part is dropped, which
    // keeps the eye level with the target when the character leans.
    D3DXVECTOR4 facing(at._31, 0.0f, at._33, 0.0f);
    const float length = std::sqrt(facing.x * facing.x + facing.z * facing.z);
    // Scaled to length 1, so a scaled transform does not change the distance. A character facing
    // straight up or down has no level direction; +z stands in and avoids a division by zero.
    facing = length > 1e-6f ? D3DXVECTOR4(facing.x / length, 0.0f, facing.z / length, 0.0f)
                            : D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    const D3DXVECTOR4 target = character->GetScenePosition();
    // With the target at (100, 5, 50) and facing (0, 0, 1), the eye goes to (100, 5, 40).
    camera->SetPosition(D3DXVECTOR4(target.x - facing.x * kWatchFollowDistance, target.y,
                                    target.z - facing.z * kWatchFollowDistance, 1.0f),
                        0.0);
    camera->SetDirection(facing, 0.0);
    controller->Activate();
  }
  // Gives back the lock from LockWatchCamera; the switch below goes by name and uses the pointer
  // only as a null test.
  CameraUnlock(camera);
  if (camera) CameraSwitchTo(kWatchCamera, kWatchBlendSeconds);
}
}  // namespace

void FadeViewData_s::Fire() { ScreenFadeTo(PackFadeColour(m_afColour), m_fOpacity, m_dFadeTime); }

void FadeScreenData_s::Fire() {
  // Without a fader the entry has no effect. The clamp comes before the signed cast, so 300
  // becomes 255 and a huge value cannot turn negative.
  if (UIBackgroundFader_c* fader = GetBackgroundFader())
    fader->FadeTo(static_cast<int32_t>(m_uOpacity > 255 ? 255 : m_uOpacity), m_dFadeTime);
}

// The block is counted, so a raising entry needs a lowering one to match; the hover switches are
// plain values set by whichever entry fired last.
void BlockData_s::Fire() {
  SetInputBlock(m_bOn != 0, true);
  g_Controls.m_bHoverHighlight = m_bOn ? 0 : 1;
  g_Controls.m_bHoverInfo = m_bOn ? 0 : 1;
}

void ExBlockData_s::Fire() { g_bControlsExtraBlock = m_bOn; }

void WatchData_s::Fire() { WatchCharacter(m_pCharacter, m_bOn != 0); }
// Keeps the character alive while the entry waits. Null is allowed, since ending a watch does not
// use the character.
void WatchData_s::Retain() {
  if (m_pCharacter) m_pCharacter->AddRef();
}
void WatchData_s::Release() {
  if (m_pCharacter) m_pCharacter->Release();
}

void MinimapHideData_s::Fire() {
  const bool hide = m_bHide != 0;
  if (UIPlayScreen_c* screen = GetPlayScreen()) {
    screen->AnchorHudPanels(hide);
    screen->m_bMapChange = hide;
  }
  // The two widgets are switched even when there is no play screen.
  MinimapWidgetShow(!hide);
  ClockWidgetShow(!hide);
}

void GameTimeTrackers_c::Update(double dt, bool paused) {
  m_FadeView.Update(dt, paused);
  m_FadeScreen.Update(dt, paused);
  m_Block.Update(dt, paused);
  m_ExBlock.Update(dt, paused);
  m_Watch.Update(dt, paused);
  m_MinimapHide.Update(dt, paused);
}

void GameTimeTrackers_c::ClearAll() {
  m_FadeView.Finish();
  m_FadeView.Clear();
  m_FadeScreen.Finish();
  m_FadeScreen.Clear();
  m_Block.Finish();
  m_Block.Clear();
  m_ExBlock.Finish();
  m_ExBlock.Clear();
  m_Watch.Finish();
  m_Watch.Clear();
  m_MinimapHide.Finish();
  m_MinimapHide.Clear();
}

ModuleGameTimeTrackers_c* GetModuleGameTimeTrackers() { return &g_ModuleGameTimeTrackers; }
GameTimeTrackers_c* GetGameTimeTrackers() { return g_pTrackers; }

bool ModuleGameTimeTrackers_c::Init() {
  // A repeated Init keeps the existing set together with its pending entries.
  if (!g_pTrackers) g_pTrackers = new GameTimeTrackers_c;
  return Module_c::Init();
}

void ModuleGameTimeTrackers_c::Shutdown() {
  // Must run while g_pTrackers is still set; once it is null this call does nothing and pending
  // entries would be lost without firing.
  ClearTimeTrackers();
  // No one reaches the set while it is deleted.
  GameTimeTrackers_c* trackers = g_pTrackers;
  g_pTrackers = nullptr;
  delete trackers;
  Module_c::Shutdown();
}

void ModuleGameTimeTrackers_c::Update(double seconds) {
  if (!g_pTrackers) return;
  const Game_c* game = GetGame();
  // Without a game the time counts as not paused.
  g_pTrackers->Update(seconds, game && GamePauseCount() > 0);
}

void ClearTimeTrackers() {
  if (g_pTrackers) g_pTrackers->ClearAll();
}

// With 1, 2 and 1 seconds, dark is 3: the fade in and the hiding of the HUD start at 0, both
// blocks rise at 1, the fade out starts and the blocks fall at 3, and the HUD returns at 4. No
// entry runs while paused, so the steps keep their spacing.
void AddScreenFade(double fadeIn, double hold, double fadeOut) {
  if (!g_pTrackers) return;
  const double dark = fadeIn + hold;
  g_pTrackers->m_FadeScreen.Add({{}, fadeIn, 255}, 0.0, false);
  g_pTrackers->m_FadeScreen.Add({{}, fadeOut, 0}, dark, false);
  g_pTrackers->m_Block.Add({{}, 1}, fadeIn, false);
  g_pTrackers->m_Block.Add({{}, 0}, dark, false);
  g_pTrackers->m_ExBlock.Add({{}, 1}, fadeIn, false);
  g_pTrackers->m_ExBlock.Add({{}, 0}, dark, false);
  g_pTrackers->m_MinimapHide.Add({{}, 1}, 0.0, false);
  g_pTrackers->m_MinimapHide.Add({{}, 0}, dark + fadeOut, false);
}

// Touches the extra block flag alone; the counted block and the hover switches stay as they are.
void AddControlSwitch(bool on, double delay) {
  if (g_pTrackers) g_pTrackers->m_ExBlock.Add({{}, static_cast<uint8_t>(on ? 1 : 0)}, delay, false);
}

void AddWatch(NPC_c* character, bool on, double delay) {
  if (g_pTrackers) g_pTrackers->m_Watch.Add({character, static_cast<uint8_t>(on ? 1 : 0)}, delay, false);
}

void AddViewFade(const float colour[4], float opacity, double fadeTime, double delay) {
  if (!g_pTrackers) return;
  // The four channels are copied into the entry, so the caller's array need not outlive the call.
  FadeViewData_s data = {{}, fadeTime, {colour[0], colour[1], colour[2], colour[3]}, opacity};
  g_pTrackers->m_FadeView.Add(data, delay, false);
}

void AddBackgroundFade(uint32_t opacity, double fadeTime, double delay, bool runWhilePaused) {
  if (g_pTrackers) g_pTrackers->m_FadeScreen.Add({{}, fadeTime, opacity}, delay, runWhilePaused);
}

// Asks about waiting entries, not whether input is blocked at this moment. Without a set there is
// nothing to wait for, so the answer is true.
bool TimeTrackerBlocksIdle() {
  return !g_pTrackers || (g_pTrackers->m_Block.IsEmpty() && g_pTrackers->m_ExBlock.IsEmpty());
}

uint32_t PackFadeColour(const float colour[4]) {
  // Red 1, green 0.5, blue 0 and alpha 1 give 0xFFFF8000. The channels are widened to unsigned 32
  // bits before shifting, because 255 << 24 does not fit a signed int.
  return (static_cast<uint32_t>(PackChannel(colour[3])) << 24) |
         (static_cast<uint32_t>(PackChannel(colour[0])) << 16) |
         (static_cast<uint32_t>(PackChannel(colour[1])) << 8) | PackChannel(colour[2]);
}
