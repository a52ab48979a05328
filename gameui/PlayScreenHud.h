// PlayScreenHud.h -- the play screen's head-up display: the frame of "play_screen.ui" with the
// spell belt, the six panel buttons, the day clock, the minimap frame and the on-screen navigator,
// built once for the program by the interface module and driven by the frame engine while it
// shows.
//
// The frame shows while the play screen shows its HUD and is not loading a map; the panels stand
// on their anchor zones while the play screen anchors them. Its widgets answer the pointer with
// the common tooltip. The frame list owns the frame: it goes with the other windows at the end.
// Main thread only.
#pragma once
#include <cstdint>

#include "gameui/ClockWidget.h"
#include "gameui/HudBelt.h"
#include "gameui/HudPanel.h"
#include "gameui/MinimapWidget.h"
#include "gameui/OnScreenNavigator.h"
#include "gameui/UIFrame.h"

class NPC_c;
class Player_c;

class UIPlayScreenHud_c : public UIFrame_i {
 public:
  static constexpr const char* kLayout = "play_screen.ui";

  UIPlayScreenHud_c();
  ~UIPlayScreenHud_c() override;

  // The belt of the active member (its slots reset when another member takes the screen, its drop
  // zones shown while the play screen would take the dragged thing on it), the clock at the
  // client's game time and the navigator.
  void Update(double dt) override;
  // The play screen's clicks (its OnClick and OnRightClick), the widgets' without a play screen.
  bool OnCommand(const char* objectName) override;
  bool OnRightCommand(const char* objectName) override;
  bool OnDoubleClick(const char* objectName) override;
  // The belt's slots and the minimap's zone; the belt's right click.
  bool WidgetClick(const char* objectName);
  bool WidgetRightClick(const char* objectName);
  // The play screen's keys (Escape); every key goes on to the game as well.
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;
  // After the frame's objects: the minimap with its markers (the frame draws only outside a map
  // load), its places and picture only while the minimap widget shows.
  void OnRenderEnd() override;
  // Drops on the HUD's objects (the belt's zones among them) go to the play screen's drag and drop.
  bool OnDrop(const char* dragged, const char* target) override;
  bool OnDropFallback(const char* dragged, const char* target) override;
  // A drag from a portrait's drag picture ("player_drag<n>") is the play screen's; so is its cancel.
  bool OnDragStart(const char* objectName) override;
  void OnDragCancel(const char* objectName) override;
  // The tooltip of what the pointer is over, for the common tooltip: the panels, the minimap, the
  // clock, the portraits and the belt are asked in turn; the first answer counts. Then the buttons
  // left of the belt: their text with the key of their action (pick up, pause, select all).
  bool GetTooltip(FrameTooltip_t* record) override;
  // The pick-up button shows while the active member has an item within the search range
  // ("cl_npc_item_search_range") and is not picking items up already; unchanged during a map load.
  void UpdatePickItemsButton(Player_c* player);
  // The play screen's state: shown or hidden, and the panels anchored or at home.
  void Sync(bool visible, bool anchored);

  HudBelt_t m_Belt;
  HudPanel_t m_aPanels[kHudPanels];
  ClockWidget_t m_Clock;
  MinimapWidget_t m_Minimap;
  UIOnScreenNavigator_c m_Navigator;
  // The buttons left of the belt (optional).
  FrameObject_c* m_pPickItems = nullptr;
  FrameObject_c* m_pPause = nullptr;
  FrameObject_c* m_pSelectAll = nullptr;
  bool m_bAnchored = false;
  bool m_bDropZonesShown = false;
  bool m_bSpellDropZones = false;  // the spell book asks for them
  const NPC_c* m_pLastActive = nullptr;  // compared, never followed
};

// The HUD of the play screen, or null while none is built.
UIPlayScreenHud_c* GetPlayScreenHud();
// Builds the HUD, hidden, when the media has its layout (replacing one that exists): the
// interface module's start. Or deletes it.
UIPlayScreenHud_c* PlayScreenHudCreate();
void PlayScreenHudDestroy();
// The spell belt's drop zones for a spell of the book: shown while the book asks for them (a
// castable spell hovered or dragged), besides while the play screen takes a dragged thing.
void PlayScreenHudSpellDropZones(bool visible);
// Once a frame: the HUD shows while a play screen shows its HUD and loads no map.
void PlayScreenHudSync();
// The HUD's object of the name is hidden (or shown): a script marks a window's button with
// "<button>_mark". False without the HUD or the object.
bool PlayScreenSetMark(const char* object, bool hidden);
// The button's mark ("<button>_mark", the name cut to 31 characters) is hidden, when there is one:
// its window was opened.
void PlayScreenClearMark(const char* button);
