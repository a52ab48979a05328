// HudPanel.cpp -- the play screen's panel buttons.
#include "gameui/HudPanel.h"

#include <cstdio>

#include "characters/KeyBindings.h"
#include "gameui/HudObjects.h"
#include "gameui/SpellSlotWidget.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {
// Binds each panel button to its background, highlight and mark, and moves them as one group.
// HudPanelInit records where the objects stand and how far each lies from the button;
// HudPanelPlace later uses those records to set the group on its zone or back home. The tooltip
// methods join the button's own text with the key bound to its command.
constexpr int32_t kMenuCommand = 38;

HudPoint_t PositionOf(const FrameObject_c* object) {
  HudPoint_t point;
  if (object) object->GetPosition(&point.x, &point.y);
  return point;
}

HudPoint_t Less(HudPoint_t a, HudPoint_t b) { return {a.x - b.x, a.y - b.y}; }

void MoveTo(FrameObject_c* object, HudPoint_t point) {
  if (object) object->SetPosition(point.x, point.y);
}

void MoveMesh(FrameMesh_c* mesh, HudPoint_t point) {
  if (!mesh) return;
  // The position alone is not enough for a mesh, which is why meshes do not go through MoveTo.
  mesh->SetPosition(point.x, point.y);
  // The mesh's view follows its rectangle.
  mesh->ApplyProperties();
}
}  // namespace

// The name is the middle of every object name: "map" leads to "btn_map", "btn_map_bkg" and
// "btn_map_hl".
const HudPanelName_t kHudPanelNames[kHudPanels] = {
    {"spellbook", GA_SPELLBOOK}, {"inventory", GA_INVENTORY}, {"journal", GA_JOURNAL},
    {"rest", GA_REST},           {"menu", kMenuCommand},       {"map", GA_MAP},
};

void HudPanelInit(HudPanel_t* panel, Frame_c* frame, const char* name, int32_t command) {
  *panel = HudPanel_t{};
  panel->m_szName = name;
  panel->m_iCommand = command;
  panel->m_pButton = HudFind<FramePicture_c>(frame, true, "btn_%s", name);
  panel->m_pBackground = HudFind<FramePicture_c>(frame, true, "btn_%s_bkg", name);
  panel->m_pHighlight = HudFind<FrameMesh_c>(frame, false, "btn_%s_hl", name);
  panel->m_pZone = HudFind<FrameZone_c>(frame, false, "btn_%s_zone", name);
  panel->m_pMark = HudFind<FrameMesh_c>(frame, false, "btn_%s_mark", name);
  // Homes must be read before the first HudPanelPlace; read after an anchored move, they would
  // keep the zone's position as home.
  panel->m_HomeButton = PositionOf(panel->m_pButton);
  panel->m_HomeBackground = PositionOf(panel->m_pBackground);
  panel->m_HomeHighlight = PositionOf(panel->m_pHighlight);
  panel->m_HomeMark = PositionOf(panel->m_pMark);
  // With the button at (100, 50) and the background at (90, 45) the offset is (-10, -5), so a zone
  // at (300, 20) puts the background at (290, 15).
  panel->m_BackgroundOffset = Less(panel->m_HomeBackground, panel->m_HomeButton);
  panel->m_HighlightOffset = Less(panel->m_HomeHighlight, panel->m_HomeButton);
  panel->m_MarkOffset = Less(panel->m_HomeMark, panel->m_HomeButton);
}

void HudPanelShow(HudPanel_t* panel, bool visible) {
  if (panel->m_pButton) panel->m_pButton->SetFlag(FRAME_HIDDEN, !visible);
  if (panel->m_pBackground) panel->m_pBackground->SetFlag(FRAME_HIDDEN, !visible);
  // Showing the panel unhides the highlight too, so an earlier HudPanelHighlight(panel, false)
  // does not outlast this call. The mark is left as it is.
  if (panel->m_pHighlight) panel->m_pHighlight->SetFlag(FRAME_HIDDEN, !visible);
}

void HudPanelHighlight(HudPanel_t* panel, bool on) {
  if (panel->m_pHighlight) panel->m_pHighlight->SetFlag(FRAME_HIDDEN, !on);
}

void HudPanelPlace(HudPanel_t* panel, bool anchored) {
  // The zone is optional: a panel without one goes home even when anchored. Targets come from the
  // zone and the stored offsets, not from current positions, so repeated calls do not drift.
  if (anchored && panel->m_pZone) {
    const HudPoint_t at = PositionOf(panel->m_pZone);
    MoveTo(panel->m_pButton, at);
    MoveTo(panel->m_pBackground, {at.x + panel->m_BackgroundOffset.x, at.y + panel->m_BackgroundOffset.y});
    MoveMesh(panel->m_pHighlight, {at.x + panel->m_HighlightOffset.x, at.y + panel->m_HighlightOffset.y});
    MoveMesh(panel->m_pMark, {at.x + panel->m_MarkOffset.x, at.y + panel->m_MarkOffset.y});
    return;
  }
  MoveTo(panel->m_pButton, panel->m_HomeButton);
  MoveTo(panel->m_pBackground, panel->m_HomeBackground);
  MoveMesh(panel->m_pHighlight, panel->m_HomeHighlight);
  MoveMesh(panel->m_pMark, panel->m_HomeMark);
}

bool HudButtonTooltip(FrameObject_c* button, int32_t action, UITooltipRequest_t* request) {
  if (!button || !button->IsActive()) return false;
  const FrameObjectTooltip_t* own = button->GetTooltip();
  String1024_c text(own && own->m_pText ? own->m_pText : "");
  const String64_c key = HudActionKeyName(action);
  // An action without a key name leaves the text bare; "Map" with key "M" becomes "Map [M]".
  if (!key.IsEmpty()) {
    char part[96];
    std::snprintf(part, sizeof(part), " [%s]", key.Get());
    text.Append(part);
  }
  TooltipRequestFill(request, 4, text.Get(), 3);
  return true;
}

bool HudPanelTooltip(HudPanel_t* panel, UITooltipRequest_t* request) {
  // The menu's command is passed as -1, so 38 is never looked up as a key action.
  return HudButtonTooltip(panel->m_pButton, panel->m_iCommand == kMenuCommand ? -1 : panel->m_iCommand, request);
}
