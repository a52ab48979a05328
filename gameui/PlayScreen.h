// PlayScreen.h -- the play screen: its window state, the notifier of screen messages, the window
// that is open over it and its head-up display.
//
// The play screen exists from PlayScreenCreate (the game's start of play) to PlayScreenDestroy;
// GetPlayScreen is null otherwise. Until its frames exist it keeps its state and messages and
// counts the windows it closes. Main thread only.
#pragma once
#include <cfloat>
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "net/GameNetLobbyMessages.h"
#include "gameui/GamePause.h"
#include "gameui/Journal.h"
#include "gameui/PlayScreenDrops.h"
#include "gameui/PlayersIcons.h"

// The play screen's window states that callers test.
enum UIPlayScreenState_t : int32_t {
  PLAYSCREEN_GAME = 0,
  PLAYSCREEN_EXIT_GAME = 1,
  PLAYSCREEN_OPTIONS = 2,
  PLAYSCREEN_BOOK = 3,
  PLAYSCREEN_INVENTORY = 4,
  PLAYSCREEN_TRADING = 5,
  PLAYSCREEN_GAME_OVER = 6,
  PLAYSCREEN_LOAD = 7,
  PLAYSCREEN_MENU = 8,
  PLAYSCREEN_SAVE = PLAYSCREEN_MENU,  // the save window of the in-game menu
  PLAYSCREEN_JOURNAL = 9,
  PLAYSCREEN_REST = 10,
  PLAYSCREEN_LOADING = 11,
  PLAYSCREEN_MAP = 12,
  PLAYSCREEN_NONE = 13,  // no state yet
};

// The windows that open over the play screen, each with its own closer.
enum UIPlayScreenWindow_t : int32_t {
  PLAYSCREEN_WINDOW_NONE = 0,
  PLAYSCREEN_WINDOW_EXIT_GAME,
  PLAYSCREEN_WINDOW_BOOK,
  PLAYSCREEN_WINDOW_INVENTORY,
  PLAYSCREEN_WINDOW_TRADING,
  PLAYSCREEN_WINDOW_JOURNAL,
  PLAYSCREEN_WINDOW_REST,
  PLAYSCREEN_WINDOW_MAP,
  PLAYSCREEN_WINDOW_COUNT,
};

// A message that has no end: it stays until it is removed.
constexpr float kNotifyerNoEnd = FLT_MAX;

struct UINotifyerMessage_t {
  String1024_c m_szText;
  float m_fEndTime;  // engine seconds, or kNotifyerNoEnd
  int32_t m_iFlag;
};

// The screen's notes: timed notes first in arrival order, then the permanent ones (end time
// kNotifyerNoEnd), at most 32; the first is the one shown.
class UINotifyer_c {
 public:
  static constexpr int32_t kMostNotes = 32;
  // A permanent note first withdraws the permanent ones of its kind (kind 2: of every kind). A
  // note beyond the 32 drops the oldest timed note, or, when all 32 are permanent, is itself
  // dropped with a warning.
  void Add(const char* text, int32_t flag, float endTime);
  // Removes the message; the notifier hides when none is left.
  void Remove(int32_t index);
  // With onlyPermanent every permanent note of the kind (2: of every kind), else the first note.
  void RemoveNotes(bool onlyPermanent, int32_t kind);
  void Clear();
  // The first note, when timed, goes once its end time has come; the notes waiting behind it keep
  // the time they have left. The notifier hides with the last. The notes window shows the first.
  void Update(double now);

  GrowArray_T<UINotifyerMessage_t, 8> m_Messages;
  bool m_bVisible = false;
  double m_dLastUpdate = -1.0;  // the engine time of the last update
};

// What the play screen asks of the game's own windows, which the game fills: the in-game menu
// shown or hidden, a window of the menu frame set opened from the in-game menu in its place (the
// options, the load list or the save list, by the state they bring: 2, 7 or 8), the load list
// closed with the in-game menu, and the game-over window.
struct UIPlayScreenLinks_s {
  void (*m_pfnShowExitGame)();
  void (*m_pfnHideExitGame)();
  void (*m_pfnOpenFromMenu)(int32_t state);
  void (*m_pfnCloseLoadList)();
  void (*m_pfnGameOverShow)(bool show);
};
extern UIPlayScreenLinks_s g_PlayScreenLinks;

class UIPlayScreen_c {
 public:
  // The window state machine: from the state to the target the window of the state closes and
  // the target's opens, by their own Show and Hide. A transition the screen does not make returns
  // false and changes nothing; a target whose window refuses to open returns false, the screen
  // then standing in play when a window was closed for it. Accepted: the state is the target, the
  // panels anchored for the book, the inventory, trading, the journal and a map loading, the map
  // change flag set for a map loading only, the minimap and clock shown except while it loads.
  bool SetPlayscreenState(int32_t target);
  // Escape pressed (key 1, down) while the input is not blocked: in play the in-game menu opens
  // (the picture of the game taken first, state 1); over the options and the save list nothing;
  // otherwise the open window closes by its closer and the screen goes home to play. The key is
  // never reported taken.
  bool OnKey(uint8_t key, bool down);
  // A click on the screen's object: while the input is blocked only the in-game menu and the panel
  // windows' states take clicks (in the others a click is swallowed); a portrait ("player_pic<n>")
  // is the controls' click on its character (while trading, only one near the partner); the HUD's
  // widgets get it next; "btn_menu" opens the in-game menu (not over it, the game over or a map loading);
  // "btn_pause" is the pause button; "btn_selectall" selects every party member; the panel
  // buttons open their window, closing the open one, or close their own (over the menus, the game
  // over and a map loading nothing opens, nor the map over the rest window). False for a name
  // the screen has no use for.
  bool OnClick(const char* name);
  // A right click: without an active character none; "clock_hand" the pause button; else the
  // HUD's widgets.
  bool OnRightClick(const char* name);
  // A double click on a portrait ("player_pic<n>") is the controls' double click on its character.
  bool OnDoubleClick(const char* name);
  // Closes the window the state names by its own closer, the state kept: the in-game menu, a
  // panel window, the game over, the load list (with the pause it leaves through), the hidden HUD
  // shown; nothing in play, over the options and the save list.
  void CloseWindowOfState();
  // Adds the text to the notifier for time seconds (kNotifyerNoEnd: until removed) and shows it.
  void ShowScreenMessage(const char* text, int32_t flag, float time);
  // The HUD shown or hidden, the portrait row with it.
  void SetHudVisible(bool on) {
    m_bHudVisible = on;
    if (m_PlayersIcons.IsHidden() == on) m_PlayersIcons.SetHidden(!on);
  }
  // A character's spell combination changed to the spell of the place: the active member's belt
  // shows its slots again, and so does the character's portrait spell icon when its current slot
  // holds that spell. The last spell index and the count of changes are kept.
  void UpdateSpellCombo(NPC_c* character, int32_t page, int32_t index);
  void AnchorHudPanels(bool on) { m_bHudAnchored = on; }
  // A 170 x 128 copy of the screen as it stands (the save screen sends it with the save); false,
  // and no thumbnail held, when it could not be taken.
  bool CaptureThumbnail();
  // Readies the screen for a window that covers it (the save, load and options windows).
  void PrepareFullWindow() { ++m_iFullWindows; }
  // Closes the open window by its own closer (HideExitGame, HideBook, ...): the head-up display
  // shows again; nothing when none is open.
  void HideOpenWindow();
  // A camera sequence begins. When none runs yet, the statistics window hides and the window the
  // screen's state names closes as the screen's own panels close it, the screen going home
  // (state 0, panels at home, no map change pending, minimap and clock shown); then the screen
  // hides, the messages frame shows, the pointer hides and the sequences' depth grows by one.
  void CloseOpenWindow();
  // Closes that window by its closer (HideBook, HideInventory, ...), open or not: the head-up
  // display shows again.
  void HideWindow(int32_t window);
  // The window's Show takes the pause and the input block with its own name as the reason, once;
  // HideWindow gives them back by the window's Hide name.
  void PauseForWindow(int32_t window, const char* reason);
  // The in-game menu's pause (taken by ShowExitGame, kept while the options, save and load
  // screens stand in its place) released with the reason as the screen goes back to the menu
  // (which takes it again) or to play; nothing when the menu holds none.
  void LeaveMenuPause(const char* reason);
  // A game ends under the in-game menu: its pause goes with the game's counts, its input block is
  // given back.
  void DropMenuPause();

  int32_t m_iWindowState = PLAYSCREEN_GAME;
  int32_t m_iOpenWindow = PLAYSCREEN_WINDOW_NONE;
  int32_t m_aiClosed[PLAYSCREEN_WINDOW_COUNT] = {};  // closes per window
  bool m_abPaused[PLAYSCREEN_WINDOW_COUNT] = {};    // the window's Show holds a pause
  bool m_bVisible = false;
  bool m_bHudVisible = false;
  bool m_bHudAnchored = false;
  int32_t m_iSpellCombo = -1;
  int32_t m_iSpellComboUpdates = 0;
  int32_t m_iFullWindows = 0;  // full windows readied
  bool m_bThumbnail = false;   // m_abThumbnail holds a capture
  uint8_t m_abThumbnail[kThumbnailSize] = {};
  bool m_bMapChange = false;  // a map change is under way
  bool m_bPauseTextShown = false;
  UINotifyer_c m_Notifyer;
  UIPlayersIcons_c m_PlayersIcons;  // the party's portraits
  UIJournal_c m_Journal;
  UIPlayScreenDragDrop_c m_DragDrop{this};  // the screen's drag kind 5
};

// The state set, the head-up panels home, the map change cleared, the minimap and clock shown.
void PlayScreenHome(UIPlayScreen_c* screen, int32_t state);

// Opens the journal over the play screen in play, with its pause, and clears the journal button's
// mark; false in any other state.
bool PlayScreenShowJournal();

// The pause button ("btn_pause") and the clock's right click: in play, while the input is not
// blocked, the game pauses, or runs again when it is paused; in any other state nothing. The click
// is always taken (true).
bool PlayScreenPauseButton(const char* reason);

// The play screen, or null while none exists.
UIPlayScreen_c* GetPlayScreen();
// Makes the play screen (replacing one that exists), showing the portraits of the party members in
// play and those that join or come back while it exists; or deletes it.
UIPlayScreen_c* PlayScreenCreate();
void PlayScreenDestroy();

// A note (kind 2) in the play screen's notifier (when one exists) for 3, 4 or 5 seconds by its
// priority 0, 1 or 2; any other priority is a fatal error ("Unknown note priority: %d").
void ShowNoteByPriority(const char* text, int32_t priority);
// The text (at most 1023 characters; null gives an empty one) in the screen's notifier with the
// kind (1 the pause and automatic pauses, 2 notes) for time seconds; 0 keeps it until withdrawn.
void ShowScreenMessage(const char* text, UIPlayScreen_c* screen, int32_t kind, double time);

// A camera sequence begins: the first closes the play screen's open window; the screen and the
// mouse pointer hide, the messages still show, and the floating-text set counts one more sequence
// holding the screen hidden. One ends: one less (never below none); at none the screen and the
// mouse pointer show again.
void PlayScreenCameraSequenceBegin();
void PlayScreenCameraSequenceEnd();
int32_t PlayScreenCameraSequenceDepth();

// The play screen's widgets and settings, recorded in the stand-ins' record.
void MinimapWidgetShow(bool on);
void ClockWidgetShow(bool on);
void ApplyPlayerCameraSettings();
