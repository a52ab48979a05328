// HudPanel.h -- a panel button of the play screen ("spellbook", "inventory", "journal", "rest",
// "menu", "map"): the button "btn_<name>" and its background "btn_<name>_bkg" (required), and
// the highlight "btn_<name>_hl", the anchor zone "btn_<name>_zone" and the mark "btn_<name>_mark"
// (optional). Anchored, the button stands on its zone and the others keep their offsets from it.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/TooltipRequest.h"

class Frame_c;
class FrameObject_c;
class FrameMesh_c;
class FramePicture_c;
class FrameZone_c;

struct HudPoint_t {
  float x = 0.0f, y = 0.0f;
};

struct HudPanel_t {
  String32_c m_szName;
  FramePicture_c* m_pButton = nullptr;
  FramePicture_c* m_pBackground = nullptr;
  FrameMesh_c* m_pHighlight = nullptr;
  FrameZone_c* m_pZone = nullptr;
  FrameMesh_c* m_pMark = nullptr;
  HudPoint_t m_HomeButton, m_HomeBackground, m_HomeHighlight, m_HomeMark;
  HudPoint_t m_BackgroundOffset, m_HighlightOffset, m_MarkOffset;  // from the button
  int32_t m_iCommand = -1;  // the key binding's game action
};

constexpr int32_t kHudPanels = 6;
// The panels in their order and the game actions of their keys.
struct HudPanelName_t {
  const char* m_pszName;
  int32_t m_iCommand;
};
extern const HudPanelName_t kHudPanelNames[kHudPanels];

// Finds the objects and records the home positions and the offsets from the button.
void HudPanelInit(HudPanel_t* panel, Frame_c* frame, const char* name, int32_t command);
// Button, background and highlight.
void HudPanelShow(HudPanel_t* panel, bool visible);
// The highlight shown (something new waits behind the button) or hidden, when there is one.
void HudPanelHighlight(HudPanel_t* panel, bool on);
// Anchored with a zone: on the zone; else (or without one) all at their home positions.
void HudPanelPlace(HudPanel_t* panel, bool anchored);
// While the button is hovered: its own tooltip text, then " [key]" of the command's key (not for
// "menu"); kind 4 at the pointer, placement 3.
bool HudPanelTooltip(HudPanel_t* panel, UITooltipRequest_t* request);
// While the button is shown and hovered: its own tooltip text, then " [key]" with the name of the
// first key bound to the game action (none for no binding or an action of -1), at the pointer.
bool HudButtonTooltip(FrameObject_c* button, int32_t action, UITooltipRequest_t* request);
