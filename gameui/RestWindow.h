// RestWindow.h -- the rest window ("mqrest.ui"): game time passes to heal the party. It refuses to
// open in a town (within 50 of a "home_tag" point) or with a hostile living character within 25
// of a party member, proposes the time the party needs, shows the hour of waking and the map's
// danger, rolls for an ambush that shortens the rest, darkens the screen for 0.75 s while input is
// blocked, and then tells the server the hours rested (NET_MSG_REST, with the ambush flag).
//
// The layout must hold "rest_win_time", "btn_ok", "rest_win_slider" (its value in hours) and the
// clock's "pic_arrow_hour", "pic_arrow_min" and "pic_clock_disk". A window hidden while the screen
// darkens cancels the rest: the block goes, nothing is sent. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "gameui/UIFrame.h"

class FramePicture_c;
class SceneFx_c;
class FrameSlider_c;
class FrameText_c;

enum UIRestDenied_t : int32_t {
  REST_ALLOWED = 0,
  REST_DENIED_TOWN = 1,
  REST_DENIED_ENEMY = 2,
};

constexpr float kRestHomeRadius = 50.0f;
constexpr float kRestEnemyRadius = 25.0f;
constexpr double kRestDarkening = 0.75;  // seconds
constexpr int32_t kRestIconCopies = 6;
// The row of the party's portrait copies under the window's panel: centred across the screen,
// its top at this height, the copies apart by the gap (screen fractions).
constexpr float kRestIconRowTop = 0.73f;
constexpr float kRestIconGap = 0.01f;

// Over the living party members that are not dug in: a "home_tag" point within 50 of one gives
// REST_DENIED_TOWN; else a living hostile character (of the scene's "actor" objects, at most 128)
// within 25 of one gives REST_DENIED_ENEMY; else REST_ALLOWED.
int32_t RestCheck();
// The localisation key of the danger's text: 0 "rest_danger1", 1-25 "rest_danger2", 26-50
// "rest_danger3", 51-70 "rest_danger4", 71-90 "rest_danger5", below 0 "rest_danger6"; above 90
// none (empty).
const char* RestDangerKey(int32_t percent);
// The slider's next multiple of 4 hours above the value, or the one below it.
float RestSliderStep(float value, bool up);
// Whether a rest at the danger is ambushed, with the draw (RandomUnit, 0..1): always at 100, never
// at 0 or below, else when danger >= draw x 100.
bool RestAmbushed(int32_t danger, float draw);
// The hours rested: the slider's whole hours, or, ambushed, the whole part of value x (1 -
// danger / 100).
int32_t RestHours(float value, int32_t danger, bool ambushed);
// The background's opacity with that much of the darkening left: 128 rising to 255.
int32_t RestDarkeningOpacity(double remaining);
// "%2d:%2d;" with the hour and minute, then the danger's text.
String256_c RestTimeText(int32_t hour, int32_t minute, const char* danger);

class UIRestWindow_c : public UIFrame_i {
 public:
  explicit UIRestWindow_c(const char* layout);
  ~UIRestWindow_c() override;

  bool OnCommand(const char* objectName) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;

  // True: the rest check, then the window (allowed) or the refusal's box, whose answer closes the
  // play screen's panel; nothing while the box shows (false). False: box and window hidden.
  virtual bool Open(bool open);
  virtual void UpdateDisplay();
  // Hours above 0 start the darkening with input blocked; 0 closes the play screen's panel.
  virtual void StartRest(int32_t hours, bool ambushed);
  // The confirm button hides above 89.
  virtual void SetDanger(int32_t percent);
  virtual int32_t GetWakeHour();

  bool IsResting() const { return m_iHours > 0; }

  FrameText_c* m_pTime = nullptr;
  FrameObject_c* m_pOk = nullptr;
  FrameSlider_c* m_pSlider = nullptr;
  FramePicture_c* m_pHourHand = nullptr;
  FramePicture_c* m_pMinuteHand = nullptr;
  FramePicture_c* m_pDisk = nullptr;
  int32_t m_iStartHour = 0;
  int32_t m_iMinute = 0;
  int32_t m_iDanger = 0;
  double m_dRemaining = 0.0;
  int32_t m_iHours = 0;
  bool m_bAmbushed = false;
  bool m_bFinished = false;  // the rest ended: hiding leaves the screen dark
  GrowArray_T<SceneFx_c*, 8> m_HiddenEffects;  // held while the rest hides them
  // Copies of the play screen's portraits ("rest_icon1" ..), in the row's order, while shown.
  FramePicture_c* m_apIconCopies[kRestIconCopies] = {};
  int32_t m_iIconCopies = 0;

 private:
  void EndRest();
  void CancelRest();
  // Every scene effect ("hx_scenefx") attached to a party's player character hides while the
  // party rests, and shows again when the rest ends or is cancelled; the effects of the scene's
  // three kept templates (the selection and target rings) stay.
  void HidePartyEffects();
  void ShowPartyEffects();
  // For every party character with a portrait on the play screen (at most six), a copy of its
  // picture (texture, coordinates, colour, size) in this window's row; released on hiding.
  void CopyPartyIcons();
  void ReleaseIconCopies();
};

// The window, or null before the interface's start and on media without its layout.
UIRestWindow_c* GetRestWindow();
void RestWindowCreate();
// Opens the rest window over the play screen (its rest state) when the rest check allows it, or
// shows the refusal (without a pause: only the opened window pauses); false when nothing opened.
bool PlayScreenShowRest();

// What the rest asks of the game: a fade of the background fader to the opacity over the time,
// after the delay, running while the game is paused or not. The game's start fills it.
extern void (*g_pfnBackgroundFadeLater)(uint32_t opacity, double fadeTime, double delay, bool whilePaused);
