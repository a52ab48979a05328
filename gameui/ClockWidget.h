// ClockWidget.h -- the play screen's day clock: the disk "clock_disk", the hand "pic_clock_hand"
// turned once a game day (unturned at 09:00) and the highlight "pic_clock_hl" that flashes as each
// four-hour part of the day begins. Its tooltip gives the clock time and the spell pages in power
// and in antitime at this part of the day. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/PulseFader.h"
#include "gameui/TooltipRequest.h"

class Frame_c;
class FramePicture_c;

struct ClockWidget_t {
  FramePicture_c* m_pDisk = nullptr;
  FramePicture_c* m_pHand = nullptr;
  FramePicture_c* m_pHighlight = nullptr;
  PulseFader_t m_Highlight;
};

// The hour of a game time in seconds (0..24) and the hand's angle at that hour.
float ClockHourOf(double gameSeconds);
float ClockHandAngle(float hour);

// Finds the objects (required), hides the highlight; no part of the day seen yet.
void ClockWidgetInit(ClockWidget_t* clock, Frame_c* frame);
// Hiding also hides the highlight and stops its pulse.
void ClockWidgetShow(ClockWidget_t* clock, bool visible);
// One frame at the game time (the client's clock): the hand's angle, a flash when a new part of
// the day begins (and at the first update), the highlight's pulse.
void ClockWidgetUpdate(ClockWidget_t* clock, double dt, double gameSeconds);
// "HH:MM" of the client's clock, then the pages in power and in antitime; kind 1 at the pointer,
// placement 0. Only while the disk or the hand is hovered.
bool ClockWidgetTooltip(ClockWidget_t* clock, UITooltipRequest_t* request);
// The tooltip's text at a game time.
String1024_c ClockTooltipText(double gameSeconds);
