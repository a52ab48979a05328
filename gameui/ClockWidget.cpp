// ClockWidget.cpp -- the play screen's day clock.
#include "gameui/ClockWidget.h"

#include <cmath>

#include "gameui/HudObjects.h"
#include "gameui/Localize.h"
#include "net/GameClient.h"
#include "net/rpgTimeManager.h"
#include "spells/SpellTables.h"
#include "ui/FramePictures.h"

namespace {
// Turns game seconds into an hour of the day, which sets the hand's angle and picks one of six
// four-hour parts. A changed part starts a pulse, and each update steps it and writes it to the
// highlight's opacity. ClockWidgetInit has to run first, as the other widget calls do nothing
// while the disk is null. The last part seen is shared by the whole file, not held per clock.
constexpr double kDaySeconds = 86400.0;
constexpr float kTwoPi = 6.28318530718f;
constexpr int32_t kSpellPages = 16;
constexpr int32_t kPowerState = 2;
constexpr int32_t kAntitimeState = 3;
// The part of the day the clocks saw last, -1 before the first update.
int32_t g_iLastDayPart = -1;

void ApplyHighlight(ClockWidget_t* clock) {
  const float value = clock->m_Highlight.m_fValue;
  // The negation also hides the highlight for a NaN value.
  clock->m_pHighlight->SetFlag(FRAME_HIDDEN, !(value > 0.0f));
  if (value > 0.0f) clock->m_pHighlight->SetAlpha(static_cast<int>(value > 255.0f ? 255.0f : value));
}

double ClientTime() { return g_pGameClient ? g_pGameClient->m_Clock.m_dTime : 0.0; }

// " name" of every page in the state, after the list's localised head; empty when none is.
String1024_c PageList(int32_t dayPart, int32_t state, const char* head) {
  String1024_c list;
  for (int32_t page = 0; page < kSpellPages; ++page) {
    if (SpellPageState(page, dayPart) != state) continue;
    // The head goes in with the first match, so an empty list tells the caller that no page is in
    // the state.
    if (list.IsEmpty()) list.Assign(LocalizeUIText(head).Get());
    list.Append(" ");
    list.Append(SpellPageLitName(page));
  }
  return list;
}
}  // namespace

float ClockHourOf(double gameSeconds) {
  if (!std::isfinite(gameSeconds)) return 0.0f;
  // Floor keeps the fraction positive for times before zero: -3600 gives about 0.958, which is
  // 23:00.
  const double f = gameSeconds / kDaySeconds - std::floor(gameSeconds / kDaySeconds);
  const double hour = f * 24.0;
  return static_cast<float>(hour < 0.0 ? 0.0 : (hour > 24.0 ? 24.0 : hour));
}

// At 9 this is one full turn, which looks unturned; at 15 it is 30/24 of a turn, a quarter past
// that.
float ClockHandAngle(float hour) { return -((hour - 9.0f + 24.0f) / 24.0f) * kTwoPi; }

void ClockWidgetInit(ClockWidget_t* clock, Frame_c* frame) {
  *clock = ClockWidget_t{};
  clock->m_pDisk = HudFind<FramePicture_c>(frame, true, "clock_disk");
  clock->m_pHand = HudFind<FramePicture_c>(frame, true, "pic_clock_hand");
  clock->m_pHighlight = HudFind<FramePicture_c>(frame, true, "pic_clock_hl");
  clock->m_pHighlight->SetFlag(FRAME_HIDDEN, true);
  // No real part equals -1, so the next update starts a flash.
  g_iLastDayPart = -1;
}

void ClockWidgetShow(ClockWidget_t* clock, bool visible) {
  if (!clock->m_pDisk) return;
  clock->m_pDisk->SetFlag(FRAME_HIDDEN, !visible);
  clock->m_pHand->SetFlag(FRAME_HIDDEN, !visible);
  // Showing leaves the highlight alone, since the next update sets it from the pulse.
  if (!visible) {
    clock->m_pHighlight->SetFlag(FRAME_HIDDEN, true);
    clock->m_Highlight = PulseFader_t{};
  }
}

void ClockWidgetUpdate(ClockWidget_t* clock, double dt, double gameSeconds) {
  if (!clock->m_pDisk) return;
  const float hour = ClockHourOf(gameSeconds);
  clock->m_pHand->SetAngle(ClockHandAngle(hour));
  int32_t part = static_cast<int32_t>(hour / 4.0f);
  // 13.5 / 4 is cut to part 3. An hour of exactly 24, which ClockHourOf's range allows, would give
  // 6 and is held at 5.
  part = part > 5 ? 5 : part;
  // Any difference counts, so a clock set back into an earlier part flashes too.
  if (part != g_iLastDayPart) {
    g_iLastDayPart = part;
    PulseFaderStart(&clock->m_Highlight, 0.8, 255.0f);
  }
  PulseFaderStep(&clock->m_Highlight, dt);
  ApplyHighlight(clock);
}

String1024_c ClockTooltipText(double gameSeconds) {
  rpgTimeManager_c time;
  // A local manager carries the given time, so the text does not depend on the running clock.
  time.m_dTime = gameSeconds;
  int32_t hour = 0, minute = 0;
  time.GetClockTime(&hour, &minute);
  String1024_c text;
  text.Format("%02d:%02d", hour, minute);
  const int32_t part = time.GetDayPart();
  const String1024_c power = PageList(part, kPowerState, "power_hour");
  const String1024_c antitime = PageList(part, kAntitimeState, "antitime_hour");
  // Each list on a line of its colour; the text stops at 1023 characters.
  if (!power.IsEmpty()) text.Append("\n^#1E1EC8FF").Append(power.Get());
  if (!antitime.IsEmpty()) text.Append("\n^#781E14FF").Append(antitime.Get());
  return text;
}

bool ClockWidgetTooltip(ClockWidget_t* clock, UITooltipRequest_t* request) {
  if (!clock->m_pDisk || !(clock->m_pDisk->IsActive() || clock->m_pHand->IsActive())) return false;
  // Without a game client the text is made for time 0.
  TooltipRequestFill(request, 1, ClockTooltipText(ClientTime()).Get(), 0);
  return true;
}
