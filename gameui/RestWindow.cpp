// RestWindow.cpp -- the rest window: the rest check, the wake time and danger, the ambush roll, the
// darkening and the rest's end.
#include "gameui/RestWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "collision/BoundingVolumes.h"
#include "core/FileSystem.h"
#include "core/RandomLcg.h"
#include "gameui/BackgroundFader.h"
#include "gameui/GameControls.h"
#include "gameui/InputBlock.h"
#include "gameui/JournalWindow.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayersIcons.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "net/MapInfoTable.h"
#include "objects/PlaceTags.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"
#include "ui/FrameButtons.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

// Decides whether the party may rest, shows the wake time and danger, and plays the rest out. Open
// asks RestCheck first; the OK button rolls the ambush, and StartRest sets m_dRemaining, which
// Update counts down while it darkens the screen. At zero EndRest sends the rest to the server and
// closes the window, while hiding the window earlier goes through CancelRest. Both endings give
// back what StartRest took: the hidden party effects, the input block and the camera sequence
// flag.
void (*g_pfnBackgroundFadeLater)(uint32_t, double, double, bool) = nullptr;

namespace {
constexpr const char* kLayout = "mqrest.ui";
constexpr int32_t kMostActors = 128;
constexpr double kFadeBackDelay = 2.25;  // seconds before the screen fades back after a rest
constexpr float kTwoPi = 6.2831855f;
UIRestWindow_c* g_pRestWindow = nullptr;

bool Is(const char* name, const char* command) { return std::strcmp(name, command) == 0; }

// The party members a rest is for: living and not dug in.
bool Rests(const NPC_c* member) { return !member->m_bDugIn && member->IsLiving(); }

float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// False as well when the member has no character data or the world has no tile index, so missing
// data never blocks a rest.
bool EnemyNear(NPC_c* member) {
  const auto* own = dynamic_cast<const rpgCharacterInfo_c*>(member->m_pRpgData);
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  if (!own || !actors || !g_pSceneWorld || !g_pSceneWorld->GetTileIndex()) return false;
  SceneObject_c* found[kMostActors];
  const int32_t count = g_pSceneWorld->FindObjectsInSphere(
      BoundingSphere_t(*member->GetPosition(), kRestEnemyRadius), found, kMostActors, actors->m_uMask);
  for (int32_t i = 0; i < count; ++i) {
    // An "actor" object need not be a character.
    auto* other = dynamic_cast<NPC_c*>(found[i]);
    // The sphere is centred on the member, so the search can return the member itself; dead
    // enemies do not count.
    if (!other || other == member || !other->IsLiving()) continue;
    const auto* rpg = dynamic_cast<const rpgCharacterInfo_c*>(other->m_pRpgData);
    if (rpg && RpgIsEnemy(own, rpg)) return true;
  }
  return false;
}

// The play screen's open panel closed (the window with it).
void ClosePanel() {
  if (g_pfnPlayScreenClosePanel) g_pfnPlayScreenClosePanel();
}

void SetControlsSequence(bool on) { g_Controls.m_bCameraSequence = on ? 1 : 0; }

const MapInfo_t* CurrentMapInfo() {
  const char* map = g_GameClientHooks.m_pfnCurrentMapName ? g_GameClientHooks.m_pfnCurrentMapName() : "";
  if (!map || !map[0]) return nullptr;
  if (const MapInfo_t* info = FindMapInfo(map)) return info;
  // The table keys a map by its level script.
  char script[64];
  std::snprintf(script, sizeof(script), "%s.ls", map);
  return FindMapInfo(script);
}
}  // namespace

// The town loop finishes for the whole party before enemies are looked for, so a town refusal wins
// when both apply. Dead and dug-in members are skipped, and with nobody left to check the rest is
// allowed.
int32_t RestCheck() {
  for (int32_t i = 0; i < PartyCount(); ++i) {
    NPC_c* member = PartyMember(i);
    if (!Rests(member)) continue;
    const D3DXVECTOR4& at = *member->GetPosition();
    D3DXVECTOR4 home;
    // The distance is measured again, so a tag counts only up to and including kRestHomeRadius,
    // whatever the search returned.
    if (PlaceTagGetNear("home_tag", kRestHomeRadius, at, &home) && Distance(at, home) <= kRestHomeRadius)
      return REST_DENIED_TOWN;
  }
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (Rests(PartyMember(i)) && EnemyNear(PartyMember(i))) return REST_DENIED_ENEMY;
  return REST_ALLOWED;
}

// Each upper bound is inclusive: 25 gives "rest_danger2" and 26 "rest_danger3". Above 90 the key
// is empty, and UpdateDisplay then shows no danger text.
const char* RestDangerKey(int32_t p) {
  if (p < 0) return "rest_danger6";
  if (p == 0) return "rest_danger1";
  if (p <= 25) return "rest_danger2";
  if (p <= 50) return "rest_danger3";
  if (p <= 70) return "rest_danger4";
  if (p <= 90) return "rest_danger5";
  return "";
}

float RestSliderStep(float value, bool up) {
  // Steps to the next multiple of 4: 5 goes up to 8 or down to 4. The 0.1 makes an exact multiple
  // move a full step, so 8 goes down to 4 instead of staying. From 0 the step down gives -4, so
  // the caller has to clamp.
  return up ? (std::floor(value / 4.0f) + 1.0f) * 4.0f : std::floor((value - 0.1f) / 4.0f) * 4.0f;
}

bool RestAmbushed(int32_t danger, float draw) {
  if (danger == 100) return true;
  // With danger 30 a draw of 0.25 is an ambush and 0.5 is not. The test above 0 keeps a draw of
  // exactly 0 from ambushing a party where there is no danger.
  return danger > 0 && danger >= static_cast<double>(draw) * 100.0;
}

int32_t RestHours(float value, int32_t danger, bool ambushed) {
  if (!ambushed) return static_cast<int32_t>(value);
  // An ambush cuts the rest in proportion to the danger, rounding down: 8 hours at danger 25
  // become 6, and 5 hours at danger 50 become 2.
  return static_cast<int32_t>(value * (1.0 - danger / 100.0));
}

int32_t RestDarkeningOpacity(double remaining) {
  // Goes from 128 with the full time left, through 192 at half, to 256 at the end, which the clamp
  // brings to 255. The start matches the level OnShow fades to, so the darkening begins without a
  // jump.
  const int32_t opacity = static_cast<int32_t>((1.0 - remaining / kRestDarkening) * 128.0 + 128.0);
  return std::clamp(opacity, 128, 255);
}

String256_c RestTimeText(int32_t hour, int32_t minute, const char* danger) {
  char text[256];
  std::snprintf(text, sizeof(text), "%2d:%2d;%s", hour, minute, danger ? danger : "");
  return String256_c(text);
}

UIRestWindow_c::UIRestWindow_c(const char* layout) : UIFrame_i(layout) {
  // The other methods use these widgets without a null check, so the layout has to supply them
  // all.
  m_pTime = RequireWidget<FrameText_c>("rest_win_time");
  m_pOk = FindObject("btn_ok", true);
  m_pSlider = RequireWidget<FrameSlider_c>("rest_win_slider");
  m_pHourHand = RequireWidget<FramePicture_c>("pic_arrow_hour");
  m_pMinuteHand = RequireWidget<FramePicture_c>("pic_arrow_min");
  m_pDisk = RequireWidget<FramePicture_c>("pic_clock_disk");
}

UIRestWindow_c::~UIRestWindow_c() {
  if (g_pRestWindow == this) g_pRestWindow = nullptr;
  // A window destroyed during a rest still holds references on the effects it hid; this shows them
  // and lets them go.
  ShowPartyEffects();
}

// False only when the message box is already up. A refused rest also returns true, so a caller has
// to ask IsVisible to learn whether the window opened.
bool UIRestWindow_c::Open(bool open) {
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  if (!open) {
    if (box && box->IsVisible()) box->Show(false, false);
    Show(false, false);
    // OnHide reads this flag, so it is cleared only after the window has been hidden.
    m_bFinished = false;
    return true;
  }
  if (box && box->IsVisible()) return false;
  const int32_t reason = RestCheck();
  if (reason == REST_ALLOWED) {
    m_bFinished = false;
    Show(true, true);
    return true;
  }
  if (box)
    box->Show(LocalizeUIText("rest_denied_title").Get(),
              LocalizeUIText(reason == REST_DENIED_TOWN ? "rest_denied_city" : "rest_denied_enemy").Get(),
              [](int32_t) { ClosePanel(); });
  return true;
}

void UIRestWindow_c::OnShow() {
  UIFrame_i::OnShow();
  m_pSlider->SetValue(std::clamp(PartyRestTime(), m_pSlider->m_fMinimum, m_pSlider->m_fMaximum));
  // A map the table lacks keeps the danger it had.
  const MapInfo_t* map = CurrentMapInfo();
  SetDanger(map ? map->m_iHazard : m_iDanger);
  // The clock is read before UpdateDisplay, which works out the wake time and the hands from these
  // two fields.
  if (g_pGameClient) g_pGameClient->m_Clock.GetClockTime(&m_iStartHour, &m_iMinute);
  UpdateDisplay();
  CopyPartyIcons();
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->FadeTo(128, 0.5);
  BringToFront();
}

void UIRestWindow_c::OnHide() {
  // A finished rest is not cancelled here, because EndRest does its own cleanup; it also sets the
  // background itself, so the fade to 0 below is skipped then.
  if (IsResting() && !m_bFinished) CancelRest();
  ReleaseIconCopies();
  if (!m_bFinished)
    if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->FadeTo(0, 0.5);
  UIFrame_i::OnHide();
}

void UIRestWindow_c::SetDanger(int32_t percent) {
  m_iDanger = percent;
  // The OK button is there up to 89 and gone from 90 on, so no rest can be started from it at that
  // danger.
  m_pOk->SetFlag(FRAME_HIDDEN, percent > 89);
}

int32_t UIRestWindow_c::GetWakeHour() {
  int32_t hour = m_iStartHour + static_cast<int32_t>(m_pSlider->GetValue());
  // 22 plus 8 hours gives 30, shown as 6. One subtraction is enough as long as the slider's
  // maximum is no more than 24.
  if (hour > 23) hour -= 24;
  return hour;
}

void UIRestWindow_c::UpdateDisplay() {
  const char* key = RestDangerKey(m_iDanger);
  const String256_c danger = key[0] ? LocalizeUIText(key) : String256_c("");
  m_pTime->SetText(RestTimeText(GetWakeHour(), m_iMinute, danger.Get()).Get());
  // 15 becomes 3, a quarter turn; 12 stays 12, a full turn, which looks the same as 0.
  const int32_t hour = m_iStartHour > 12 ? m_iStartHour - 12 : m_iStartHour;
  m_pHourHand->SetAngle(kTwoPi * static_cast<float>(hour) / 12.0f);
  m_pMinuteHand->SetAngle(kTwoPi * static_cast<float>(m_iMinute) / 60.0f);
  // The disk turns once in 24 hours, against the hands: its angle is half a turn at midnight and 0
  // at noon.
  m_pDisk->SetAngle(kTwoPi / 2.0f - static_cast<float>(m_iStartHour) * kTwoPi / 24.0f);
}

bool UIRestWindow_c::OnCommand(const char* name) {
  const bool up = Is(name, "rest_win_btn_slider_right");
  if (up || Is(name, "rest_win_btn_slider_left")) {
    // A step can land outside the slider's range, so it is clamped here.
    m_pSlider->SetValue(std::clamp(RestSliderStep(m_pSlider->GetValue(), up), m_pSlider->m_fMinimum,
                                   m_pSlider->m_fMaximum));
    UpdateDisplay();
    return true;
  }
  if (Is(name, "rest_win_slider")) {
    UpdateDisplay();
    return true;
  }
  if (Is(name, "btn_ok")) {
    // A second press during the darkening is accepted but does nothing, so the ambush is rolled
    // once per rest.
    if (!IsResting()) {
      const bool ambushed = RestAmbushed(m_iDanger, RandomUnit());
      StartRest(RestHours(m_pSlider->GetValue(), m_iDanger, ambushed), ambushed);
    }
    return true;
  }
  if (Is(name, "btn_cancel") || Is(name, "btn_close")) {
    ClosePanel();
    return true;
  }
  return false;
}

void UIRestWindow_c::StartRest(int32_t hours, bool ambushed) {
  // Returning before anything is taken leaves no input block or hidden effects to undo.
  if (hours <= 0) {
    ClosePanel();
    // The panel hook may be unset, so the window hides itself if it is still showing.
    if (IsVisible()) Show(false, false);
    return;
  }
  m_iHours = hours;
  m_bAmbushed = ambushed;
  HidePartyEffects();
  SetInputBlock(true);
  m_dRemaining = kRestDarkening;
  SetControlsSequence(true);
}

void UIRestWindow_c::Update(double dt) {
  UIFrame_i::Update(dt);
  if (g_pGameClient) g_pGameClient->m_Clock.GetClockTime(&m_iStartHour, &m_iMinute);
  UpdateDisplay();
  if (!IsResting()) return;
  // The level is set before the time is taken off, so the first frame uses 128. The duration is 0
  // because each frame works out its own level.
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->FadeTo(RestDarkeningOpacity(m_dRemaining), 0.0);
  m_dRemaining -= dt;
  if (m_dRemaining <= 0.0) EndRest();
}

void UIRestWindow_c::HidePartyEffects() {
  // Releases what an earlier call still holds, so the list starts empty.
  ShowPartyEffects();
  const SceneObjectClass_c* effects = g_SceneObjectClasses.FindClass("hx_scenefx");
  if (!g_pSceneWorld || !effects) return;
  for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[effects->m_iIndex]; link; link = link->m_pNext) {
    // A "hx_scenefx" object need not be an effect.
    auto* effect = dynamic_cast<SceneFx_c*>(SceneObjectFromClassLink(link));
    SceneObject_c* attacher = effect ? effect->GetAttacher() : nullptr;
    auto* player = attacher ? dynamic_cast<Player_c*>(attacher) : nullptr;
    // Effects that are already hidden stay out of the list; otherwise ShowPartyEffects would
    // reveal them after the rest.
    if (!player || PartyIndexOf(player) < 0 || (effect->m_uFlags & SCENE_OBJECT_HIDDEN) ||
        FxTemplateIsKept(effect->GetTemplate()))
      continue;
    // The effect and its parts (mesh, particles, light, and the effects chained to it) hide.
    effect->SetVisible(false);
    effect->AddRef();  // held until shown again: it may leave the world meanwhile
    m_HiddenEffects.Push(effect);
  }
}

void UIRestWindow_c::ShowPartyEffects() {
  for (SceneFx_c* effect : m_HiddenEffects) {
    effect->SetVisible(true);
    // The release comes after the last use, since it may drop the final reference.
    effect->Release();
  }
  m_HiddenEffects.Empty();
}

void UIRestWindow_c::CopyPartyIcons() {
  ReleaseIconCopies();
  const UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const UIPlayersIcons_c& row = screen->m_PlayersIcons;
  for (int32_t place = 0; place < row.Count() && m_iIconCopies < kRestIconCopies; ++place) {
    const UIPlayerIcon_t* icon = row.IconAt(place);
    const FramePicture_c* portrait = icon ? icon->m_pPicture : nullptr;
    // Skipped portraits leave no gap: copies are named and placed by their own count, not by the
    // place in the row.
    if (!portrait || !icon->m_pCharacter || PartyIndexOf(icon->m_pCharacter) < 0) continue;
    auto* copy = new FramePicture_c;
    char name[32];
    std::snprintf(name, sizeof(name), "rest_icon%d", m_iIconCopies + 1);
    copy->SetName(name);
    copy->SetTexture(portrait->GetTexture());
    std::memcpy(copy->m_szTexture, portrait->m_szTexture, sizeof(copy->m_szTexture));
    // The texture coordinates are copied too, so the copy shows the same part of the texture as
    // the portrait.
    copy->m_fTu0 = portrait->m_fTu0;
    copy->m_fTv0 = portrait->m_fTv0;
    copy->m_fTu1 = portrait->m_fTu1;
    copy->m_fTv1 = portrait->m_fTv1;
    copy->SetColor(portrait->GetColor());
    copy->SetSize(portrait->m_fW, portrait->m_fH);
    // Drawn over the panel: the head of the list is drawn last.
    AddObject(copy, false);
    m_apIconCopies[m_iIconCopies++] = copy;
  }
  // The row centred across the screen, in the portraits' order.
  float width = 0.0f;
  for (int32_t i = 0; i < m_iIconCopies; ++i) width += m_apIconCopies[i]->m_fW + (i > 0 ? kRestIconGap : 0.0f);
  // The screen is 1 wide. Two copies 0.1 wide with a gap of 0.02 would take 0.22, so they would
  // start at 0.39 and 0.51.
  float x = 0.5f - width / 2.0f;
  for (int32_t i = 0; i < m_iIconCopies; ++i) {
    m_apIconCopies[i]->SetPosition(x, kRestIconRowTop);
    x += m_apIconCopies[i]->m_fW + kRestIconGap;
  }
}

void UIRestWindow_c::ReleaseIconCopies() {
  for (int32_t i = 0; i < m_iIconCopies; ++i) DeleteObject(std::exchange(m_apIconCopies[i], nullptr));
  m_iIconCopies = 0;
}

void UIRestWindow_c::EndRest() {
  // Spell delays are cleared for every party member with character data, including the dead and
  // dug-in ones RestCheck skips.
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (auto* rpg = dynamic_cast<rpgCharacterInfo_c*>(PartyMember(i)->m_pRpgData)) rpg->m_SpellDelays.SetAll(0.0f);
  if (g_pGameClient) {
    const NetMsgRest_t message = {NET_MSG_REST, m_iHours, m_bAmbushed};
    g_pGameClient->SendMessage(&message);
  }
  const int32_t hours = m_iHours;
  // Set before the panel closes: m_iHours and m_dRemaining are not reset yet, and without the flag
  // OnHide could treat the close as a cancelled rest and fade the background to 0.
  m_bFinished = true;
  ClosePanel();
  if (IsVisible()) Show(false, false);
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) {
    fader->FadeTo(255, 0.0);
    fader->BringToFront();
  }
  // The value passed grows with the hours rested: 1.0 for 8 hours, 3.0 for 24.
  if (g_pfnBackgroundFadeLater) g_pfnBackgroundFadeLater(0, hours / 8.0, kFadeBackDelay, true);
  // The count is checked first, so a block that has already been lifted is not released again.
  if (InputBlockCount() > 0) SetInputBlock(false);
  SetControlsSequence(false);
  // The party's effects come back under the dark screen.
  ShowPartyEffects();
  m_iHours = 0;
  m_dRemaining = 0.0;
}

// Nothing is sent to the server and spell delays stay as they are; the background is left to
// OnHide.
void UIRestWindow_c::CancelRest() {
  ShowPartyEffects();
  if (InputBlockCount() > 0) SetInputBlock(false);
  SetControlsSequence(false);
  m_iHours = 0;
  m_dRemaining = 0.0;
}

UIRestWindow_c* GetRestWindow() { return g_pRestWindow; }

void RestWindowCreate() {
  g_pRestWindow = nullptr;
  // Without the layout file there is no window, GetRestWindow returns null and PlayScreenShowRest
  // returns false.
  if (!FileExists(kLayout)) return;
  g_pRestWindow = new UIRestWindow_c(kLayout);
}

bool PlayScreenShowRest() {
  UIPlayScreen_c* screen = GetPlayScreen();
  UIRestWindow_c* window = GetRestWindow();
  // Open comes last because it acts: it may show the window or the refusal, which should happen
  // only from the game state.
  if (!screen || !window || screen->m_iWindowState != PLAYSCREEN_GAME || !window->Open(true)) return false;
  if (!window->IsVisible()) return true;  // the refusal shows
  // The state changes and the pause begins only once the window is really open, so a refusal
  // leaves the play screen in its game state.
  screen->m_iWindowState = PLAYSCREEN_REST;
  screen->m_iOpenWindow = PLAYSCREEN_WINDOW_REST;
  screen->PauseForWindow(PLAYSCREEN_WINDOW_REST, "ShowRest");
  return true;
}
