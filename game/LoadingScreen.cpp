// LoadingScreen.cpp -- the loading screen, its progress and its load pictures.
#include "game/LoadingScreen.h"

#include <cmath>

#include "HXRender/FMVServices.h"
#include "HXRender/rmode.h"
#include "core/Clock.h"
#include "core/ModuleQrnConfig.h"
#include "core/Path.h"
#include "core/Report.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerProfiles.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"
#include "net/GameClient.h"
#include "net/MapInfoTable.h"
#include "sound/SoundMixer.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"
#include "ui/UIMousePointer.h"

namespace {
// Adds up the progress of a long load, shows it, and then holds the player at a ready prompt until
// a click or key starts play. A load resets the shared g_Progress, sets a step for its passes and
// reports through LoadingRender, which also redraws the screen. SetReady(true) only starts a
// countdown; Update ends it and reveals the prompt, after which OnCommand or OnKey can reach
// StartPlay. ChooseLoadingPicture works apart from this and sets the background.
LoadingProgress_t g_Progress = {{0.4f, 0.4f, 0.1f, 0.1f}, {}, {}, 0.0f, -1.0};

// Passes 0 to 2, each done whole, give 0.5 + 0.4 + 0.1 = 1.0, so the bar fills without pass 3.
constexpr float kWeightsFirstLoad[kLoadingPasses] = {0.5f, 0.4f, 0.1f, 0.1f};
// Here pass 0 alone can fill the bar, and what later passes add is cut off at 1.
constexpr float kWeightsMapChange[kLoadingPasses] = {1.0f, 0.4f, 0.1f, 0.1f};
// A pass is done whole at 1; a little more allows for the rounding of its steps.
constexpr float kPassOverflow = 1.001f;
constexpr double kRedrawInterval = 1.0 / 30.0;
constexpr double kReadyDelay = 0.2;
constexpr float kGearTurning = 30.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr const char* kReadySound = "sound_ready";
constexpr int32_t kCursorWindowed = 10;

void ClearPendingInput() {
  if (InputDeviceMsgKeyboard_c* keyboard = GetMessageKeyboard()) keyboard->ClearPending();
  if (InputDeviceMsgMouse_c* mouse = GetMessageMouse()) mouse->ClearPending();
}

void SetShown(FrameObject_c* object, bool shown) {
  if (object) object->SetFlag(FRAME_HIDDEN, !shown);
}

void ShowCursor(bool show) {
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(show);
}
}  // namespace

LoadingProgress_t& LoadingProgress() { return g_Progress; }

void LoadingProgressReset(bool mapChange) {
  LoadingProgressSetWeights(mapChange ? kWeightsMapChange : kWeightsFirstLoad);
  for (int32_t pass = 0; pass < kLoadingPasses; ++pass)
    g_Progress.m_afStep[pass] = g_Progress.m_afDone[pass] = 0.0f;
  g_Progress.m_fTotal = 0.0f;
  g_Progress.m_dLastRedraw = -1.0;
}

void LoadingProgressSetWeights(const float (&weights)[kLoadingPasses]) {
  for (int32_t pass = 0; pass < kLoadingPasses; ++pass) g_Progress.m_afWeight[pass] = weights[pass];
}

void LoadingProgressSetStep(int32_t pass, float step) {
  if (pass >= 0 && pass < kLoadingPasses) g_Progress.m_afStep[pass] = step;
}

void UIMenu_c::LoadingRender(int32_t pass) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  UIGameLoading_c* loading = menus ? menus->m_pLoading : nullptr;
  if (!loading || !loading->IsVisible() || pass < 0 || pass >= kLoadingPasses) return;
  const float step = g_Progress.m_afStep[pass];
  g_Progress.m_afDone[pass] += step;
  // With a step of 0.01 and a weight of 0.4, a report adds 0.004, and 100 reports add 0.4. The sum
  // grows report by report, so a weight changed midway affects only later reports.
  const float total = g_Progress.m_fTotal + step * g_Progress.m_afWeight[pass];
  // A step that is no number leaves the total as it stood.
  if (std::isfinite(total)) g_Progress.m_fTotal = total < 0.0f ? 0.0f : (total > 1.0f ? 1.0f : total);
  // This only warns, and does so again on each further report of the pass; the total is already
  // clamped above.
  if (g_Progress.m_afDone[pass] >= kPassOverflow)
    Warning("UIMenu_c::LoadingRender: pass %i overflowed. is code ok?", pass);
  if (loading->m_pProgress) loading->m_pProgress->SetVisibleRange(0.0f, g_Progress.m_fTotal);
  const double now = TimeGetSeconds();
  if (g_Progress.m_dLastRedraw < 0.0) {
    g_Progress.m_dLastRedraw = now;
    return;
  }
  // The picture's range is set by now, so a report that skips the redraw still shows in the next
  // one.
  if (now - g_Progress.m_dLastRedraw <= kRedrawInterval) return;
  g_Progress.m_dLastRedraw = now;
  // The frames advance by a fixed 1/30 s and not by the time really passed, so a slow loading step
  // does not make animations jump.
  FramesUpdate(kRedrawInterval);
  RenderModuleUpdate(kRedrawInterval);
  RenderPresent(nullptr);
}

UIGameLoading_c::UIGameLoading_c(const char* layout) : UIFrame_i(layout) { FindObjects(); }

// FindObjects is not called here, so the object pointers stay null; the methods below check them
// before use.
UIGameLoading_c::UIGameLoading_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, "mq_loading.ui") {}

void UIGameLoading_c::FindObjects() {
  m_pProgress = dynamic_cast<FramePicture_c*>(FindObject("picture_loading", false));
  m_pBackground = dynamic_cast<FramePicture_c*>(FindObject("back_pic", false));
  m_pReady = FindObject("readytoplay", false);
  m_pReadyBack = FindObject("readytoplay_back", false);
  m_pGear = dynamic_cast<FrameMesh_c*>(FindObject("mesh_gear", false));
}

bool UIGameLoading_c::ReadyShown() const { return m_bReady && (!m_pReady || m_pReady->IsShown()); }

bool UIGameLoading_c::IsReady() const { return ReadyShown(); }

void UIGameLoading_c::ShowLoading(bool show) {
  Show(show, true);
  // Hiding leaves the ready state alone; the next showing clears it.
  if (show) SetReady(false);
}

void UIGameLoading_c::SetReady(bool ready) {
  if (ready) {
    // m_bReady changes only when Update has run the countdown out, and a repeated call starts the
    // 0.2 s over.
    m_dReadyCountdown = kReadyDelay;
    return;
  }
  m_bReady = false;
  SetShown(m_pReady, false);
  SetShown(m_pReadyBack, false);
  SetShown(m_pProgress, true);
  m_fGearSpeed = kGearTurning;
  ClearPendingInput();
  // Cancels a countdown still running, which would otherwise bring up the prompt after the screen
  // was made not ready.
  m_dReadyCountdown = 0.0;
}

void UIGameLoading_c::Update(double dt) {
  // The angle is wrapped at a full turn so that it does not grow and lose precision. At 30 degrees
  // a second, a dt of 0.1 s turns the gear 3 degrees, about 0.052 radians.
  if (m_pGear && m_fGearSpeed != 0.0f)
    m_pGear->m_Rotation.z =
        std::fmod(m_pGear->m_Rotation.z + static_cast<float>(m_fGearSpeed * kDegreesToRadians * dt),
                  2.0f * 3.14159265f);
  if (!(m_dReadyCountdown > 0.0)) return;
  m_dReadyCountdown -= dt;
  // A countdown that ends on 0 exactly is as over as one that passes it.
  if (m_dReadyCountdown > 0.0) return;
  m_dReadyCountdown = 0.0;
  // Drops what was pressed during the load before the screen turns ready, so that an old click or
  // key does not start play at once.
  ClearPendingInput();
  m_bReady = true;
  SetShown(m_pReady, true);
  SetShown(m_pReadyBack, true);
  SetShown(m_pProgress, false);
  m_fGearSpeed = 0.0f;
  if (SoundMixer_c* mixer = GetSoundMixer())
    if (FMSound_c* sound = mixer->CreateSoundByName(kReadySound)) mixer->StartSound(sound, true);
  ShowCursor(true);
}

void UIGameLoading_c::OnShow() {
  UIFrame_i::OnShow();
  ShowCursor(false);
  if (m_pProgress) m_pProgress->SetVisibleRange(0.0f, 0.0f);
}

void UIGameLoading_c::OnHide() {
  if (!g_EngineSettings.m_bRFullscreen) MouseCursorSelect(kCursorWindowed);
  ShowCursor(true);
  UIFrame_i::OnHide();
}

void UIGameLoading_c::StartPlay() {
  // Done first so that ReadyShown turns false, and a second click or key does not start play
  // again.
  SetReady(false);
  SetClientGameState(GAME_STATE_PLAYING);
}

// The name is ignored: while ready, whichever object was clicked starts play.
bool UIGameLoading_c::OnCommand(const char*) {
  if (!ReadyShown()) return false;
  StartPlay();
  return true;
}

bool UIGameLoading_c::OnKey(uint8_t, bool down, uint32_t) {
  // The result is false even when play starts, so the key is not reported as handled.
  if (down && ReadyShown()) StartPlay();
  return false;
}

void UIGameLoading_c::OnMouseDown(bool consumed) {
  if (consumed) FramesClearMouseCapture();
}

void ChooseLoadingPicture(UIGameLoading_c* loading) {
  if (!loading || !loading->m_pBackground) return;
  String256_c base;
  // A save being loaded names its map; otherwise the pending path is the map's level script.
  if (AppLoadingMapName().Get()[0])
    base = AppLoadingMapName();
  else
    PathGetBaseName(AppPendingGamePath().Get(), base);
  // The table is keyed by level scripts.
  String256_c key(String_T<32>(base.Get()).Get());
  key += ".ls";
  const MapInfo_t* map = FindMapInfo(key.Get());
  const int32_t pictures = map ? map->m_LoadPics.Count() : 0;
  // Without a table row or pictures the background keeps the texture it has, and no counter moves.
  if (pictures <= 0) return;
  int32_t n = 1;
  if (map->m_iIndex >= 0 && map->m_iIndex < mq::kProfileMapCounters) {
    // A reference, so the new count is written straight into the profile. With 3 pictures,
    // counters of 0, 1 and 2 give pictures 1, 2 and 3, and a counter of 3 gives 1 again.
    uint32_t& counter = mq::GetCurrentProfile()->m_aMapCounters[map->m_iIndex];
    // A counter at or past the count (a damaged profile's 0xFFFFFFFF) starts the round again.
    n = counter < static_cast<uint32_t>(pictures) ? static_cast<int32_t>(counter) + 1 : 1;
    counter = static_cast<uint32_t>(n);
  }
  // n counts from 1 and stays within 1..pictures, while the list counts from 0.
  loading->m_pBackground->SetTextureName(map->m_LoadPics[n - 1].Get());
}
